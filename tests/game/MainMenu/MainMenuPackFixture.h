#pragma once

#include "game/GamePackFixture.h"

#include "support/ScopedApplicationInfo.h"
#include "support/gui/FakeGuiHost.h"

#include <cstdint>

namespace game::test
{

// The built game pack on headless OpenGL of the size under the game's configuration (the buttons' tween
// effects), the game's widget kinds registered, a GUI host of the design's virtual screen and no more-games
// link: what the main menu needs to be built from its layout, without the branch logos.
class CMainMenuPackFixture : public CGamePackFixture
{
public:
    static constexpr float kDesignWidth = 2732.0f;
    static constexpr float kDesignHeight = 1536.0f;

protected:
    CMainMenuPackFixture(const char* language, uint32_t width, uint32_t height);

    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    vx::test::CFakeGuiHost m_Host;
};

} // namespace game::test
