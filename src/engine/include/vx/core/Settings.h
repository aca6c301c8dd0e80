#pragma once

#include "vx/core/SettingsGroup.h"
#include "vx/misc/PathString.h"
#include "vx/misc/XmlReader.h"

#include <cstddef>

namespace vx::fs
{
class CFileAccessProviders;
} // namespace vx::fs

namespace vx::core
{

// The root of a settings tree: each loaded document's root element becomes one child. Elements become
// groups named by their tag, attributes their (key, value) pairs; a "named_object" element makes no group
// but records its children under its "name" in the nearest enclosing group. Text content is not kept.
class CSettings : public CSettingsGroup
{
public:
    CSettings() = default;

    // Maps the file through the file manager. Logs and answers false when it cannot be read or parsed;
    // groups built before a parse failure stay in the tree.
    bool LoadXmlFile(const CPathString& path);
    // Reads the file through the file-access providers: a relative path is looked for in the common data
    // folder before the working directory.
    bool LoadXml(const CPathString& path);
    bool LoadXml(const CPathString& path, const fs::CFileAccessProviders& providers);

    // The parse shared by the loaders; the path names the document in the log lines.
    bool LoadXmlText(const char* text, size_t size, const CPathString& path);

    static bool OnXmlElement(void* context, misc::XmlElement* stack, int depth);
    static bool OnXmlAttribute(void* context, misc::XmlElement* stack, int depth, misc::XmlSlice name,
                               misc::XmlSlice value, bool utf8);

private:
    static void LogLoading(const CPathString& path);
    static bool LoadFailed(const CPathString& path);
};

} // namespace vx::core
