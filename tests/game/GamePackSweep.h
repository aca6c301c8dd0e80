#pragma once

#include "GamePackFixture.h"
#include "NumberSweep.h"

#include "support/ScopedApplicationInfo.h"

namespace vx::gui
{
class CBaseWidget;
}

namespace game::test
{

// The built "game.pack" on the recording device with the game's configuration and widget kinds, for sweeping
// the numbers of its data through the widgets that show them.
class CGamePackSweep : public CGamePackFixture
{
protected:
    CGamePackSweep();

    // A frame, a click at the widget's centre, and a frame that is drawn.
    void Exercise(vx::gui::CBaseWidget& widget);

    // The game's configuration: the buttons' tween effects read it.
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    CNumberSweep m_Sweep{m_Log};
};

} // namespace game::test
