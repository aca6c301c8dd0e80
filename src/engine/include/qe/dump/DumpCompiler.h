#pragma once

#include "qe/dump/DumpWriter.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qe
{

// Where a source of a level is refused or questioned: the file, the element (kinds and ids from the
// document's root down) and what is wrong.
struct SLevelIssue
{
    std::string file;
    std::string element;
    std::string text;
};
using LevelIssueReport = std::function<void(const SLevelIssue& issue)>;

// "kind 'id'" (or the kind alone without an id) for each element from the document's root element down,
// joined by '/'.
std::string DescribeElement(const vx::core::CSettingsGroup& element);
// The path as UTF-8 text.
std::string PathText(const vx::CPathString& path);

// What the compilers of a level's XML sources share: the writer they stage pieces in, and the refusals of
// the element being compiled, reported once each.
class CDumpCompiler
{
protected:
    // Without a report, refusals are logged (category "qe", level 3) as "<file>: <element>: <text>".
    explicit CDumpCompiler(LevelIssueReport report);

    bool Refuse(const vx::core::CSettingsGroup& element, const std::string& text);
    // A piece of count bytes in the stage, or null after refusing it.
    uint8_t* Stage(const vx::core::CSettingsGroup& element, size_t count, const char* piece);
    // A text of the attribute longer than maximum is refused.
    bool CheckLength(const vx::core::CSettingsGroup& element, const vx::IdString& key, size_t maximum);
    // The attribute's identifier image (empty when it is absent).
    bool WriteId(const vx::core::CSettingsGroup& element, const vx::IdString& key, uint8_t* out);
    // The identifier image of a text that what names in a refusal.
    bool WriteText(const vx::core::CSettingsGroup& element, std::string_view what, std::string_view text,
                   uint8_t* out);

    LevelIssueReport m_Report;
    CDumpWriter m_Writer;
    std::string m_File; // the source being compiled
};

} // namespace qe
