#pragma once

#include "Core/RunningLevel.h"
#include "SceneObjectKinds.h"

#include "engine/qe/SceneFixture.h"

#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedGlobal.h"

#include "qe/Level.h"
#include "qe/actions/ActionList.h"
#include "vx/anim/ClipsFactory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game::test
{

// The running level the game objects hand their actions to: a runner on the level's clock.
class CActionRunnerLevel final : public IRunningLevel
{
public:
    explicit CActionRunnerLevel(vx::core::CTimeGroup& clock) : m_Clock(clock) { MakeRunning(); }

    void SetPaused(bool /*pause*/) override {}
    void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                     void* data) override
    {
        m_Actions.Run(action, function, data, true);
    }
    vx::core::CTimeGroup* GetLevelClock() const override { return &m_Clock; }

    qe::actions::CActionList m_Actions;

private:
    vx::core::CTimeGroup& m_Clock;
};

// A scene of the game's object classes on a running level, with a recording audio manager. Frames run as
// the game runs them: the level's actions, then the scene's update, then time.
class CGameObjectFixture : public qe::test::CSceneFixture
{
protected:
    CGameObjectFixture() { RegisterSceneObjects(); }

    qe::CScene& Load(const std::string& objects)
    {
        m_Runner.reset();
        qe::CScene& scene = MakeScene(objects);
        scene.Open();
        m_Runner.emplace(m_Level->GetClock());
        m_Scene = &scene;
        // The game clock starts 20 ms behind the system's: the first step catches up.
        m_Clock.Advance(20);
        m_Time.Advance();
        return scene;
    }

    // Frames of the step's length until the ms have passed.
    void Run(int32_t ms, int32_t step = 1)
    {
        for (int32_t done = 0; done < ms; done += step)
        {
            m_Clock.Advance(step);
            m_Time.Advance();
            m_Runner->m_Actions.Update();
            m_Scene->Update();
        }
    }

    bool InScene(const qe::CSceneObject* object) const
    {
        for (const auto& live : m_Scene->GetObjects())
            if (live.get() == object)
                return true;
        return false;
    }

    vx::test::CRecordingAudioManager m_Audio{m_Time};
    // The scene's clips come from a factory of the fixture's: opening a scene with a clip makes no factory
    // that outlives the test.
    vx::test::CResourceManagerScope m_Resources;
    vx::anim::CClipsFactory m_Clips;
    vx::test::CScopedGlobal<vx::anim::CClipsFactory> m_ClipsGlobal{g_ClipsFactory, &m_Clips};
    std::optional<CActionRunnerLevel> m_Runner;
    qe::CScene* m_Scene = nullptr;
};

} // namespace game::test
