#pragma once

#include "vx/misc/ByteView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CLevel;
class CLevelData;
} // namespace qe

namespace qe::scripts
{

class CSceneScript;

// The script of a level: one scene script per scene record, the count of block commands alive, and the
// start and frame steps of every block. It tells the level's owner whenever the last command ends.
class CLevelScript
{
public:
    // Builds the record's scene scripts (a record naming no scene of the level is skipped, logged), then
    // gives every block its listeners and every group and cycle its members.
    CLevelScript(CLevel& level, const vx::misc::CByteView& record);
    ~CLevelScript();
    CLevelScript(const CLevelScript&) = delete;
    CLevelScript& operator=(const CLevelScript&) = delete;

    // Every block's Start: scene scripts in order, each scene's blocks in array order.
    void Start();
    // Starts first when not started yet; then every block's Update in the same order.
    void Update();

    // Clicks are refused while it is above 0.
    int32_t GetRunningCommandCount() const { return m_RunningCommands; }
    void RaiseCommandCount() { ++m_RunningCommands; }
    // Calls the owner's UpdateState when the count drops from 1 to 0.
    void LowerCommandCount();

    CLevel& GetLevel() const { return m_Level; }
    bool IsStarted() const { return m_Started; }
    int32_t GetBlockCount() const { return m_BlockCount; }
    const std::vector<std::unique_ptr<CSceneScript>>& GetSceneScripts() const { return m_SceneScripts; }

private:
    CLevel& m_Level;
    std::vector<std::unique_ptr<CSceneScript>> m_SceneScripts;
    int32_t m_BlockCount;
    int32_t m_RunningCommands = 0;
    bool m_Started = false;
};

// The script of the level from its data's script section: the first level record with the level's id;
// null when there is none and the level runs without a script.
std::unique_ptr<CLevelScript> CreateLevelScript(const CLevelData& data, CLevel& level);

} // namespace qe::scripts
