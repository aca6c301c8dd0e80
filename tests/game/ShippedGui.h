#pragma once

#include "GameWidgetKinds.h"

#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"

namespace game::test
{

// The engine's and the game's widget kinds registered and the main package's layouts and templates offered as
// the factory's asset "gui"; the factory becomes the current one.
inline vx::res::Result OfferShippedGui(vx::gui::CGuiFactory& gui)
{
    vx::gui::RegisterEngineWidgets();
    RegisterGameWidgets();
    g_GuiFactory = &gui;
    return vx::test::OfferGuiAsset(gui, "gui", vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/gui.xml"),
                                   vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/templates.xml"));
}

} // namespace game::test
