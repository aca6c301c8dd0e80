#pragma once

#include "game/GamePackFixture.h"

#include "support/ScopedGlobal.h"

#include "vx/res/PackagesHolder.h"
#include "vx/sound/SoundsFactory.h"

namespace game::test
{

// The built "game.pack" with "main_package" and the farm's package "game" loaded, sounds included.
class CFarmPackFixture : public CGamePackFixture
{
protected:
    CFarmPackFixture() : CGamePackFixture("en", 960, 540)
    {
        m_Game.SetPackages("game");
        m_Game.WaitForPackages();
    }
    ~CFarmPackFixture() override { m_Game.ReleasePackages(); }

    vx::sound::CSoundsFactory m_Sounds;
    const vx::test::CScopedGlobal<vx::sound::CSoundsFactory> m_SoundsGlobal{g_SoundsFactory, &m_Sounds};
    vx::res::CPackagesHolder m_Game;
};

} // namespace game::test
