#pragma once

#include "vx/misc/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace vx::test
{

// Records every line a log writes while it is alive (the process-wide log unless told otherwise).
class CLogCapture final : public misc::ILogObserver
{
public:
    struct Line
    {
        std::string category;
        int level;
        std::string text;
    };

    explicit CLogCapture(misc::CLog& log = misc::CLog::Instance());
    ~CLogCapture() override;
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Lines whose category and level match and whose text equals text exactly.
    size_t Count(const std::string& category, int level, const std::string& text) const;
    // Lines whose text contains part, any category and level.
    size_t CountContaining(const std::string& part) const;
    // Failed assertions (category "assert") of exactly this expression text.
    size_t CountAssertions(const std::string& expression) const;
    // Lines of this level and above.
    size_t CountAtLeast(int level) const;
    void Clear();

    void OnLogLine(const char* category, int level, std::string_view text) override;

private:
    misc::CLog& m_Log;
    mutable std::mutex m_Mutex;
    std::vector<Line> m_Lines;
};

} // namespace vx::test
