/*
 * Swaps in application information built from in-memory XML and puts the previous instance back at
 * the end.
 */
#include "support/ScopedApplicationInfo.h"

#include <string>

namespace vx::test
{

CScopedApplicationInfo::CScopedApplicationInfo(std::string_view gameXml)
    : m_Info(fs::CApplicationInfo::SSources{}), m_Previous(fs::CApplicationInfo::ReplaceInstance(&m_Info))
{
    Merge(gameXml);
    // Runs once, after the first merge; a later Merge changes the tree without reading the
    // settings again here.
    m_Info.ReadSettings();
}

CScopedApplicationInfo::~CScopedApplicationInfo()
{
    fs::CApplicationInfo::ReplaceInstance(m_Previous);
}

bool CScopedApplicationInfo::Merge(std::string_view document)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + std::string(document);
    return m_Info.MergeSettingsText(text, CPathString(u"test document"));
}

} // namespace vx::test
