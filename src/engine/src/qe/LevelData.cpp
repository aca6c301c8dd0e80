/*
 * Keeps the level and script sections of one level as byte views and creates levels from them.
 * Load chooses by file name: a prebuilt dump is read and checked in place, while XML is compiled
 * into sections of the same kind in memory. The views own nothing; they point into m_File or into
 * the compiled vectors, so Release resets buffers and views together.
 */
#include "qe/LevelData.h"

#include "qe/Level.h"
#include "qe/ObjectRegistry.h"
#include "qe/QuestNames.h"
#include "qe/actions/Action.h"
#include "qe/dump/LevelCompiler.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/LevelRecord.h"
#include "qe/dump/ScriptCompiler.h"
#include "qe/dump/ScriptDumpWalk.h"
#include "vx/core/Settings.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/ReleaseFileData.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/Log.h"
#include "vx/res/XmlBinding.h"

namespace qe
{

namespace
{

// The version byte of a section's magic.
int VersionOf(const vx::misc::CByteView& section)
{
    return section.U8(3);
}

} // namespace

CLevelData::CLevelData(const vx::fs::CFileAccessProviders& providers, vx::core::CTimeSystem& timeSystem)
    : m_Providers(providers), m_TimeSystem(timeSystem)
{
    actions::ActionsGroup(m_TimeSystem);
}

CLevelData::~CLevelData()
{
    Release();
}

void CLevelData::Release()
{
    if (m_File.data)
        vx::fs::ReleaseFileData(&m_File);
    m_CompiledLevel.clear();
    m_CompiledScript.clear();
    m_Level = {};
    m_Script = {};
    m_Loaded = false;
}

// Whatever was loaded before is dropped first. Both loaders set m_Loaded before they are done, so
// the Release on failure is what clears it again, along with any section already accepted.
bool CLevelData::Load(const vx::CPathString& path)
{
    Release();
    const bool prebuilt = vx::res::HasBinDumpPrefix(vx::misc::GetFileName(path.Text()).Text());
    if (prebuilt ? LoadPrebuilt(path) : LoadXml(path))
        return true;
    VX_LOG(QeLog, vx::misc::LogError, "Can not load level data for path '%s'", PathText(path).c_str());
    Release();
    return false;
}

bool CLevelData::LoadPrebuilt(const vx::CPathString& path)
{
    if (!m_Providers.ReadFile(path, m_File))
        return false;
    m_Loaded = true;
    const vx::misc::CByteView file(m_File.data, m_File.size);
    if (file.Size() < 4 || file.U32(layout::section::Magic) != layout::LevelMagic)
    {
        vx::misc::ReportMessage(vx::misc::LogInfo, "Error",
                                "quest level bindump is corrupted or has incompatible version. Supported version "
                                "%i, version in bindump %i.\n",
                                int(layout::FormatVersion), VersionOf(file));
        return false;
    }
    // The script section's own check speaks first; a length that leaves no room for it is the walk's.
    const uint32_t length = file.U32(layout::section::Length);
    if (file.Contains(length, layout::section::ScriptMagicSize) &&
        !LoadScript(file.From(length), false, vx::CPathString()))
    {
        VX_LOG(QeLog, vx::misc::LogError, "Can not load script for level");
        return false;
    }
    if (!WalkLevelDump(file, true))
        return false;
    // The view spans the whole file, script section included; GetPrebuiltDump relies on this.
    m_Level = file;
    return true;
}

bool CLevelData::LoadXml(const vx::CPathString& path)
{
    m_Loaded = true;
    vx::core::CSettings document;
    if (!vx::fs::LoadSettingsXml(document, path, m_Providers))
        return false;
    CLevelCompiler compiler(m_Providers);
    if (!compiler.Compile(document, path, m_CompiledLevel))
        return false;
    // The view has to be set before the script is compiled, since the error message below reads
    // the level id through it.
    m_Level = vx::misc::CByteView(m_CompiledLevel.data(), m_CompiledLevel.size());
    if (!WalkLevelDump(m_Level, false))
        return false;
    if (!CompileScript(document, CLevelCompiler::FolderOf(path)))
    {
        VX_LOG(QeLog, vx::misc::LogError, "Can not load script for level '%s'", GetLevelId().CStr());
        return false;
    }
    return true;
}

bool CLevelData::CompileScript(const vx::core::CSettingsGroup& document, const vx::CPathString& folder)
{
    CScriptCompiler compiler(m_Providers);
    std::vector<uint8_t> compiled;
    if (!compiler.Compile(document, folder, compiled))
        return false;
    const vx::misc::CByteView section(compiled.data(), compiled.size());
    if (!WalkScriptDump(section))
        return false;
    // Moving a vector hands over its heap buffer, so the section taken above still points at valid
    // bytes. A copy would leave m_Script pointing into the local vector, which is freed on return.
    m_CompiledScript = std::move(compiled);
    m_Script = section;
    return true;
}

// XML text is parsed and compiled into m_CompiledScript; a binary section is only viewed, so its
// bytes must stay alive as long as m_Script is used. The folder matters for XML alone.
bool CLevelData::LoadScript(const vx::misc::CByteView& source, bool fromXml, const vx::CPathString& folder)
{
    if (fromXml)
    {
        vx::core::CSettings document;
        return document.LoadXmlText(reinterpret_cast<const char*>(source.Data()), source.Size(), folder) &&
               CompileScript(document, folder);
    }
    if (source.Size() < layout::section::ScriptMagicSize || source.U32(0) != layout::ScriptMagic)
    {
        vx::misc::ReportMessage(vx::misc::LogInfo, "Error",
                                "quest level script bindump is corrupted or has incompatible version. Supported "
                                "version %i, version in bindump %i.\n",
                                int(layout::FormatVersion), VersionOf(source));
        return false;
    }
    // m_Script is set only after the walk has accepted the section, so a refused one leaves the
    // previous view as it was.
    if (!WalkScriptDump(source))
        return false;
    m_Script = source;
    return true;
}

std::unique_ptr<CLevel> CLevelData::CreateLevel(CSavableState* owner) const
{
    // A static initializer runs once per process, so the mask classes are registered on the first
    // call, before the scenes of this level look up their class names.
    static const bool s_MasksRegistered = (RegisterMaskObjects(), true);
    (void)s_MasksRegistered;
    // An empty view means that no level is loaded.
    if (m_Level.Size() == 0)
        return nullptr;
    auto level = std::make_unique<CLevel>(owner, m_TimeSystem);
    level->Load(CLevelRecord::OfSection(m_Level), owner, *this);
    return level;
}

std::vector<uint8_t> CLevelData::GetPrebuiltDump() const
{
    // For a prebuilt file this copy is already the complete dump. For compiled XML the two
    // sections lie in separate buffers and are joined here, level first, which puts the script
    // right behind the level section as in a file.
    std::vector<uint8_t> dump(m_Level.Data(), m_Level.Data() + m_Level.Size());
    if (!m_File.data) // compiled: the script section is apart
        dump.insert(dump.end(), m_Script.Data(), m_Script.Data() + m_Script.Size());
    return dump;
}

vx::IdString CLevelData::GetLevelId() const
{
    // Reads the record in place, so a level section must have been set.
    return CLevelRecord::OfSection(m_Level).GetId();
}

} // namespace qe
