#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
class CTimeSystem;
} // namespace vx::core

namespace vx::fs
{
class CFileAccessProviders;
}

namespace qe
{

class CLevel;
class CSavableState;

// One level as found on disk: its level section and its script section, either read whole from a prebuilt
// dump ("_b_*.xml", kept as the providers gave it and never written) or compiled from "level.xml" and its
// scene files. Levels made from it read its bytes in place and must not outlive it.
class CLevelData
{
public:
    // Makes sure the time system has the group "qe_actions".
    CLevelData(const vx::fs::CFileAccessProviders& providers, vx::core::CTimeSystem& timeSystem);
    ~CLevelData();
    CLevelData(const CLevelData&) = delete;
    CLevelData& operator=(const CLevelData&) = delete;

    // A file name beginning with "_b_" is a prebuilt dump, anything else the level's XML source. Both pass
    // the level walk before they are kept. False, logging why and "Can not load level data for path '%s'",
    // when the level can not be used.
    bool Load(const vx::CPathString& path);
    // The script section, which must pass the script walk. Prebuilt form: the bytes at L to the end of the
    // file, beginning with the script magic; the section is used in place. XML form: source is the text of
    // "level.xml" in folder (up to and including its last separator), whose scene files' scripts compile into
    // a section of its own. False, having logged why, when the level can not be used.
    bool LoadScript(const vx::misc::CByteView& source, bool fromXml, const vx::CPathString& folder);

    // A new level of this data for the owner; null without data.
    std::unique_ptr<CLevel> CreateLevel(CSavableState* owner) const;

    bool IsLoaded() const { return m_Loaded; }
    // The level section: a prebuilt file whole (the script section follows at L), or the compiled section.
    const vx::misc::CByteView& GetLevelSection() const { return m_Level; }
    const vx::misc::CByteView& GetScriptSection() const { return m_Script; }
    vx::IdString GetLevelId() const;
    // The bytes of a prebuilt dump of this level: the level section, then the script section at L.
    std::vector<uint8_t> GetPrebuiltDump() const;

private:
    bool LoadPrebuilt(const vx::CPathString& path);
    bool LoadXml(const vx::CPathString& path);
    // The scripts of the parsed "level.xml" of folder and its scene files, into a section of its own.
    bool CompileScript(const vx::core::CSettingsGroup& document, const vx::CPathString& folder);
    void Release();

    const vx::fs::CFileAccessProviders& m_Providers;
    vx::core::CTimeSystem& m_TimeSystem;
    vx::fs::CFileData m_File; // a prebuilt dump as read
    std::vector<uint8_t> m_CompiledLevel;
    std::vector<uint8_t> m_CompiledScript;
    vx::misc::CByteView m_Level;
    vx::misc::CByteView m_Script;
    bool m_Loaded = false;
};

} // namespace qe
