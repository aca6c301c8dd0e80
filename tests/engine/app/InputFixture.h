#pragma once

#include "support/FakeInputHost.h"
#include "support/RecordingWidget.h"

#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{

// An input manager on a fake host with a recording root already taken over.
class InputFixture : public ::testing::Test
{
protected:
    InputFixture()
    {
        m_Input.SetRootWidget(m_Root);
        m_Input.Update();
        m_Log.clear();
    }

    void Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0)
    {
        m_Input.OnWindowMessage(message, wParam, lParam);
    }
    CFakeSystemIntegration& Shell() { return m_Host.m_Shell; }

    std::vector<std::string> m_Log;
    CFakeInputHost m_Host;
    app::CInputManager m_Input{m_Host};
    misc::CPtr<CRecordingWidget> m_Root = new CRecordingWidget(m_Log);
};

} // namespace vx::test
