#pragma once

#include "support/LogCapture.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace game::test
{

// A number of a data text by its place: an attribute whose whole value is one, or one of the numbers of a
// value made of numbers apart by spaces ("0 0 360 64").
struct SNumberSite
{
    size_t m_Begin = 0;
    size_t m_Size = 0;
    std::string m_Key;
    // The attribute's whole value.
    size_t m_ValueBegin = 0;
    size_t m_ValueSize = 0;
};

// Every number of every name="value" of the text.
std::vector<SNumberSite> FindNumbers(const std::string& text);
// The line of the text an offset lies on, counted from 1.
size_t LineOf(const std::string& text, size_t offset);

// Each number of a data text set in turn to each extreme a damaged or hostile file may hold, each variant
// run by the caller through the real loading path. A variant must end within the bound, and one whose
// number is not finite must log a warning or an error, unless the number is not read as one.
class CNumberSweep
{
public:
    static constexpr const char* Extremes[] = {"nan",   "inf",        "-inf",        "1e20",
                                               "-1e20", "4294967295", "-2147483649", "3e9"};
    // A variant runs in milliseconds; one that takes this long loops on its number.
    static constexpr std::chrono::seconds Bound{2};

    using Run = std::function<void(const std::string& mutated, const SNumberSite& site)>;
    // Whether the number at the site is read as a number by the caller's loads.
    using SiteFilter = std::function<bool(const SNumberSite& site)>;

    explicit CNumberSweep(vx::test::CLogCapture& log) : m_Log(log) {}

    // Runs every variant of the text named file (for the failure messages); the number of variants run.
    // The log is cleared before each.
    size_t Sweep(const std::string& file, const std::string& text, const Run& run,
                 const SiteFilter& readAsNumber = {});

private:
    // Whether the variant logged a warning or an error, or the same value of the same key was reported
    // before in this process, by any sweep (the settings tree reports each bad value of an element's key
    // once per run).
    bool Logged(const std::string& key, const std::string& value);

    vx::test::CLogCapture& m_Log;
};

} // namespace game::test
