#pragma once

#include "qe/dump/LevelCompiler.h"
#include "qe/dump/ScriptCompiler.h"
#include "qe/scripts/CommandParameters.h"
#include "vx/core/Settings.h"
#include "vx/misc/PathString.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::fs
{
class CFileAccessProviders;
}

namespace vx::tools::level
{

struct SCheckIssue
{
    bool error = false;
    qe::SLevelIssue where;
};

// The checks of a level's sources: what the compiler refuses (errors), and traps that compile but do not
// do what they seem to: mask markers out of order or unbalanced, colours with an octal, empty or fifth
// number, "size" and "work_area" numbers with a leading zero, scene guids that repeat, are empty, are too
// long or hold other characters, and no scene or several scenes hosting the placeholders. In the scripts:
// block guids that repeat, are empty, too long or hold other characters; inputs and members naming no block
// of the scene; an "object" naming no object of it; blocks deeper than one "column" (never compiled); a
// commands container of more than one command (only the first compiles); an "event" other than "open" and
// "close". In the commands, held against what the registered commands read: names no command has; parameter
// counts a command ignores; a text that is no number where a number is read, and two parameters whose values
// fit only the other way round (attributes are stored sorted by name); paths, objects and scenes naming
// nothing.
class CLevelCheck
{
public:
    explicit CLevelCheck(const fs::CFileAccessProviders& providers) : m_Providers(providers) {}

    void Check(const CPathString& levelPath);

    const std::vector<SCheckIssue>& GetIssues() const { return m_Issues; }
    size_t CountErrors() const;
    size_t CountWarnings() const { return m_Issues.size() - CountErrors(); }
    // "<file>: <element>: error|warning: <text>", one line each.
    std::string Report() const;

private:
    void Add(bool error, const core::CSettingsGroup& element, const std::string& text);
    void CheckScene(const core::CSettingsGroup& scene);
    void CheckObjects(const core::CSettingsGroup& list);
    void CheckMaskOrder(const core::CSettingsGroup& list);
    void CheckColor(const core::CSettingsGroup& element);
    void CheckLeadingZeros(const core::CSettingsGroup& element, const IdString& key, const char* prefix);
    // guids: those of the same kind of element seen so far, with their ids.
    void CheckGuid(const core::CSettingsGroup& element, const char* kind,
                   std::vector<std::pair<uint64_t, std::string>>& guids);
    void CheckScripts(const core::CSettingsGroup& scene);
    void CheckBlock(const core::CSettingsGroup& block, const std::vector<std::string>& objects,
                    const std::vector<uint64_t>& blocks);
    void CheckCommand(const core::CSettingsGroup& command);
    void CheckParameters(const core::CSettingsGroup& command,
                         std::span<const qe::scripts::ParameterKind> form,
                         const std::vector<qe::CScriptCompiler::Parameter>& parameters);
    // What is missing for the value of a naming kind to name something; empty when it does.
    std::string FindMissing(qe::scripts::ParameterKind kind, std::string_view value) const;

    // A scene of the level: its id and, when its file was read, its element there.
    struct SSceneSource
    {
        std::string id;
        std::string file;
        std::unique_ptr<core::CSettings> document;
        const core::CSettingsGroup* scene = nullptr;
    };
    const SSceneSource* FindScene(std::string_view id) const;

    const fs::CFileAccessProviders& m_Providers;
    std::vector<SCheckIssue> m_Issues;
    std::string m_File;
    std::vector<std::pair<uint64_t, std::string>> m_SceneGuids; // guid, scene id
    std::vector<std::string> m_PlaceholderHosts;
    std::vector<SSceneSource> m_Scenes;
    const SSceneSource* m_CheckedScene = nullptr;
};

} // namespace vx::tools::level
