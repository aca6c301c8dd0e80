#pragma once

#include "support/CallLog.h"
#include "support/FakeSystemIntegration.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/RecordingAppGraphics.h"
#include "support/RecordingAppResources.h"

#include "vx/app/Application.h"

#include <memory>
#include <vector>

namespace game::test
{

// What goes before a fake application: its audio manager, which it deletes, and the data folders it opens
// the log in. Gives back the calls.
inline vx::test::CCallLog& PrepareFakeApplication(vx::test::CCallLog& calls)
{
    vx::test::UsePrivateDataHome();
    new vx::test::CRecordingAudioManager();
    return calls;
}

// The engine's application on fakes, so that the cursor manager and the video mode have an application to
// talk to; it records every video mode it is asked for.
class CFakeGameApplication final : public vx::app::CApplication
{
public:
    struct SVideoMode
    {
        bool m_Fullscreen;
        bool m_Is32BitColor;
        int m_Width;
        int m_Height;
        bool operator==(const SVideoMode&) const = default;
    };

    explicit CFakeGameApplication(vx::test::CCallLog& calls)
        : CApplication("Windows", std::make_unique<vx::test::CRecordingAppGraphics>(calls),
                       std::make_unique<vx::test::CRecordingAppResources>(calls))
    {
        m_SystemIntegration = &m_Shell;
    }
    ~CFakeGameApplication() override
    {
        Shutdown();
        m_SystemIntegration = nullptr;
    }

    void OnBeforeVideoModeChange(bool fullscreen, bool is32BitColor, int width, int height) override
    {
        m_VideoModes.push_back({fullscreen, is32BitColor, width, height});
    }

    vx::test::CFakeSystemIntegration m_Shell;
    std::vector<SVideoMode> m_VideoModes;
};

} // namespace game::test
