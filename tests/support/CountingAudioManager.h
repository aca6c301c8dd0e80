#pragma once

#include "support/CallLog.h"
#include "support/RecordingAudioManager.h"

namespace vx::test
{

// The recording audio manager, whose update, pauses and destruction also join the application's call log.
class CCountingAudioManager final : public test::CRecordingAudioManager
{
public:
    explicit CCountingAudioManager(CCallLog& calls) : m_Calls(calls) {}
    ~CCountingAudioManager() override { m_Calls.push_back("~AudioManager"); }

    void Update() override
    {
        m_Calls.push_back("AudioUpdate");
        CRecordingAudioManager::Update();
    }
    void PauseAll(bool pause) override
    {
        m_Calls.push_back(pause ? "PauseAll(true)" : "PauseAll(false)");
        CRecordingAudioManager::PauseAll(pause);
    }

private:
    CCallLog& m_Calls;
};

} // namespace vx::test
