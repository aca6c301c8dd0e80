#pragma once

#include "support/ManualClock.h"
#include "support/RecordingAudioManager.h"
#include "support/ResTestSupport.h"
#include "support/TestRendering.h"

#include "vx/core/TimeSystem.h"

namespace qe
{
class CLevelData;
}

namespace vx::fuzz
{

// Plays a level of some data as the game does: built for an owner (its script made from the data's
// script section), started, run for a few frames of the time step, the level's update and its scenes
// drawn on the recording device, with one click in the middle of the first scene between them.
class CLevelRun
{
public:
    // The clock every level data of the run is made with.
    core::CTimeSystem& Time() { return m_Time; }
    void Play(const qe::CLevelData& data);

private:
    test::CInstalledManager m_Manager;
    test::CManualClock m_Clock{1000};
    core::CTimeSystem m_Time{m_Clock};
    test::CRecordingAudioManager m_Audio{m_Time};
    test::CTestRendering m_Rendering{platform::gfx::Backend::Recording};
};

} // namespace vx::fuzz
