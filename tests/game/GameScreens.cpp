/*
 * Sets up the clock, time groups and kind registries that game screens rely on.
 */
#include "GameScreens.h"

#include "GameWidgetKinds.h"
#include "Misc/GameTimeGroup.h"
#include "SceneObjectKinds.h"

#include "game/Common/UI/UiFixture.h"

#include "qe/actions/Action.h"
#include "vx/gui/EngineWidgets.h"

namespace game::test
{

void PrepareGameScreens(vx::test::CScopedTimeSystem& time)
{
    SkipClockStart(time);
    g_GameTimeGroup = time.Time().CreateGroup("game");
    // Called only for its effect: asking for the group makes it exist.
    qe::actions::ActionsGroup(time.Time());
    vx::gui::RegisterEngineWidgets();
    RegisterGameWidgets();
    RegisterSceneObjects();
}

} // namespace game::test
