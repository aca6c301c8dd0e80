#pragma once

#include "vx/core/SettingsArena.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/PathString.h"
#include "vx/misc/XmlReader.h"

#include <cstddef>
#include <memory>

namespace vx::core
{

// The root of a settings tree: each loaded document's root element becomes one child. Elements become
// groups named by their tag, attributes their (key, value) pairs; a "named_object" element makes no group
// but records its children under its "name" in the nearest enclosing group. Text content is not kept.
// The groups a load makes live in the tree's arena, freed in one sweep when the root and every group kept
// from the tree are gone. The file layer loads trees from files (vx/fs/SettingsXml.h).
class CSettings : public CSettingsGroup
{
public:
    CSettings() = default;

    // Parses a document held in memory. Logs and answers false when it cannot be parsed; groups built
    // before the failure stay in the tree. The path names the document in the log lines.
    bool LoadXmlText(const char* text, size_t size, const CPathString& path);

    static bool OnXmlElement(void* context, misc::XmlElement* stack, int depth);
    static bool OnXmlAttribute(void* context, misc::XmlElement* stack, int depth, misc::XmlSlice name,
                               misc::XmlSlice value, bool utf8);

    // The log lines of a load, shared with the file loaders: the start (detail) and the failure (error,
    // answering false).
    static void LogLoading(const CPathString& path);
    static bool LoadFailed(const CPathString& path);

    // Null until the first load.
    const std::shared_ptr<CSettingsArena>& GetArena() const { return m_Arena; }

private:
    std::shared_ptr<CSettingsArena> m_Arena;
};

} // namespace vx::core
