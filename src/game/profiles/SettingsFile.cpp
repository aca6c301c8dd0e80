/*
 * Reads small XML settings files into a settings tree and writes them back as a single element
 * with attributes. Writing first builds the whole text in memory, so that CLastSave can compare it
 * with the last one before touching the disk.
 */
#include "profiles/SettingsFile.h"

#include "vx/misc/Log.h"
#include "vx/fs/FileManager.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlWriter.h"

namespace game
{

ESettingsFile LoadSettingsFile(const vx::CPathString& path, vx::core::CSettings& settings)
{
    // Checked first so that a missing file is told apart from one that cannot be read.
    if (!vx::fs::CFileManager::Instance().isPathExists(path))
    {
        vx::misc::CLog::Instance().Message("game", vx::misc::LogInfo, "No settings file %s yet",
                                           vx::misc::ToUtf8(path.Text()).c_str());
        return SettingsFileMissing;
    }
    return vx::fs::LoadSettingsXmlFile(settings, path) ? SettingsFileLoaded : SettingsFileFailed;
}

namespace
{

std::string SettingsFileText(const char* element, const SettingsAttributes& attributes)
{
    vx::misc::CXmlWriter writer;
    {
        // The block ends root's life before the chunks are collected below.
        vx::misc::CXmlWriter::CElement root(writer, element);
        for (const auto& [name, value] : attributes)
            root.WriteAttribute(name, value.c_str());
    }
    std::string text;
    for (const std::span<const char> chunk : writer.GetChunks())
        text.append(chunk.data(), chunk.size());
    return text;
}

} // namespace

bool SaveSettingsFile(const vx::CPathString& path, const char* element, const SettingsAttributes& attributes,
                      CLastSave& last)
{
    return last.Save(path, SettingsFileText(element, attributes), "xmlwriter");
}

const vx::core::CSettingsGroup& FirstElement(const vx::core::CSettings& settings)
{
    // The reference points into the settings tree, so the tree must outlive it.
    return settings.Children().empty() ? vx::core::g_EmptySettingsGroup : *settings.Children().front();
}

} // namespace game
