#pragma once

#include "Common/UI/Window.h"
#include "Game/UI/GameWindow.h"

#include "../../Common/UI/UiFixture.h"

#include "vx/gui/InputKeys.h"

#include <gtest/gtest.h>

namespace game::test
{

// A UI fixture whose tests play a level window as the player reaches it.
class CLevelWindowFixture : public CUiFixture
{
protected:
    // The shown level window's start dialog closed as it opens (the head-up display slides in), then frames
    // until the opening drop has ended and the dialog's hide effect is over: only then do the window's
    // buttons act.
    void PlayUntilStarted(CWindow& parent, CGameWindow& window)
    {
        for (int frame = 0; frame < 600 && !window.GetLevelView().IsStarted(); ++frame)
        {
            if (const vx::misc::CPtr<vx::gui::CWindow> dialog = window.GetModal())
                dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
            Frame(parent, 16);
        }
        for (int frame = 0; frame < 60; ++frame)
            Frame(parent, 16);
        EXPECT_TRUE(window.GetLevelView().IsStarted());
    }
    // The level window shown over the parent and played until it has started.
    void StartLevel(CWindow& parent, CGameWindow& window)
    {
        parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(&window));
        PlayUntilStarted(parent, window);
    }
};

} // namespace game::test
