/*
 * Common ground for compiling level XML into a binary dump: it stages output in the writer, checks
 * that text fits its fixed-size image and reports what does not. A refusal names the file, the
 * path of the element and the reason, and comes back as false or null for the caller to pass on.
 */
#include "qe/dump/DumpCompiler.h"

#include "qe/QuestNames.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/LevelXmlNames.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

namespace qe
{

// Builds the path from the inside out, as in "group 'a'/item 'b'". The root, which has no parent,
// is left out, so the root alone gives an empty string.
std::string DescribeElement(const vx::core::CSettingsGroup& element)
{
    std::string description;
    for (const vx::core::CSettingsGroup* at = &element; at && at->Parent(); at = at->Parent())
    {
        std::string part(at->Name().Text());
        if (const vx::core::SettingsAttribute* id = at->FindAttribute(xml::Id))
            part += " '" + id->value.Text() + "'";
        description = description.empty() ? part : part + '/' + description;
    }
    return description;
}

std::string PathText(const vx::CPathString& path)
{
    return vx::misc::WideToUtf8(path.Text());
}

CDumpCompiler::CDumpCompiler(LevelIssueReport report) : m_Report(std::move(report))
{
    // A report function is needed in any case, since Refuse() calls it unchecked; the default
    // writes to the log.
    if (!m_Report)
        m_Report = [](const SLevelIssue& issue) {
            VX_LOG(QeLog, vx::misc::LogError, "%s: %s: %s", issue.file.c_str(), issue.element.c_str(),
                   issue.text.c_str());
        };
}

// The result is false each time, so that checks can return the call itself.
bool CDumpCompiler::Refuse(const vx::core::CSettingsGroup& element, const std::string& text)
{
    m_Report({m_File, DescribeElement(element), text});
    return false;
}

// Null means the request did not fit and has been reported already; the caller only has to stop.
uint8_t* CDumpCompiler::Stage(const vx::core::CSettingsGroup& element, size_t count, const char* piece)
{
    uint8_t* const out = m_Writer.Stage(count);
    if (!out)
        Refuse(element, std::string(piece) + " takes " + std::to_string(count) + " bytes, more than the " +
                            std::to_string(CDumpWriter::StageSize) + " of the writer's stage");
    return out;
}

// The maximum itself is still accepted.
bool CDumpCompiler::CheckLength(const vx::core::CSettingsGroup& element, const vx::IdString& key, size_t maximum)
{
    const size_t length = element.GetAttribute(key).size();
    if (length <= maximum)
        return true;
    return Refuse(element, "attribute '" + std::string(key.Text()) + "': " + std::to_string(length) +
                               " characters, more than the " + std::to_string(maximum) + " its image holds");
}

bool CDumpCompiler::WriteId(const vx::core::CSettingsGroup& element, const vx::IdString& key, uint8_t* out)
{
    return WriteText(element, "attribute '" + std::string(key.Text()) + "'", element.GetAttribute(key), out);
}

bool CDumpCompiler::WriteText(const vx::core::CSettingsGroup& element, std::string_view what, std::string_view text,
                              uint8_t* out)
{
    // Checked before anything is written, so a refused text leaves the output untouched.
    if (text.size() > layout::IdMaxLength)
        return Refuse(element, std::string(what) + ": " + std::to_string(text.size()) + " characters, more than the " +
                                   std::to_string(layout::IdMaxLength) + " its image holds");
    vx::IdString(text).WriteRecord(out);
    return true;
}

} // namespace qe
