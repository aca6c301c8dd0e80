/*
 * Builds the application under test on recording fakes and gives tests a way to send it messages
 * and count the calls it made.
 */
#pragma once

#include "support/CountingAudioManager.h"
#include "support/FakeSystemIntegration.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAppGraphics.h"
#include "support/RecordingAppResources.h"

#include "vx/app/Application.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::test
{

// An application on fakes: recording graphics and resources, a counting audio manager installed before
// construction, and a fake shell.
class ApplicationFixture : public ::testing::Test
{
protected:
    ApplicationFixture()
    {
        UsePrivateDataHome();
        // The application takes this audio manager over and deletes it on shutdown, so the fixture
        // never frees it.
        g_AudioManager = new CCountingAudioManager(m_Calls);
        auto graphics = std::make_unique<CRecordingAppGraphics>(m_Calls);
        auto resources = std::make_unique<CRecordingAppResources>(m_Calls);
        m_Graphics = graphics.get();
        m_App = std::make_unique<app::CApplication>("Windows", std::move(graphics), std::move(resources));
        m_App->m_SystemIntegration = &m_Shell;
        // Records the requested sleep instead of waiting.
        m_App->SetInactiveSleeper([this](uint32_t ms) { m_Sleeps.push_back(ms); });
        // Drops the calls made by construction.
        m_Calls.clear();
    }

    graphics::CRenderer& Renderer() { return m_App->GetRenderer(); }
    // Hands a message to the application as the window procedure would.
    int32_t Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0)
    {
        // OnWindowMessage takes no arguments: the message and its result both travel through the
        // shell's record.
        app::CWindowMessage& record = m_Shell.SetMessage(message, wParam, lParam);
        m_App->OnWindowMessage();
        return record.m_Result;
    }
    size_t CountCalls(const std::string& call) const
    {
        return static_cast<size_t>(std::count(m_Calls.begin(), m_Calls.end(), call));
    }

    CLogCapture m_Log;
    CCallLog m_Calls;
    CFakeSystemIntegration m_Shell;
    // Owned by m_App, so it dangles once m_App is reset.
    CRecordingAppGraphics* m_Graphics = nullptr;
    std::vector<uint32_t> m_Sleeps;
    // Declared last to be destroyed first: its shutdown still writes to the log, the call list and
    // the shell.
    std::unique_ptr<app::CApplication> m_App;
};

} // namespace vx::test
