#include "game/GamePackFixture.h"

#include "support/ScopedGlobal.h"
#include "vxartgen/FarmArt.h"

#include "vx/anim/Clip.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/Window.h"
#include "vx/res/PackagesHolder.h"
#include "vx/sound/SoundsFactory.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// The built "game.pack" with "main_package" and the farm's package "game" loaded, sounds included.
class FarmContentTest : public CGamePackFixture
{
protected:
    FarmContentTest() : CGamePackFixture("en", 960, 540)
    {
        m_Game.SetPackages("game");
        m_Game.WaitForPackages();
    }
    ~FarmContentTest() override { m_Game.ReleasePackages(); }

    vx::sound::CSoundsFactory m_Sounds;
    const vx::test::CScopedGlobal<vx::sound::CSoundsFactory> m_SoundsGlobal{g_SoundsFactory, &m_Sounds};
    vx::res::CPackagesHolder m_Game;
};

TEST_F(FarmContentTest, TheGamePackageHoldsEveryDrawnPictureTheLandingClipAndTheFarmSounds)
{
    ASSERT_TRUE(m_Registered);
    for (const vx::tools::art::SFarmPicture& picture : vx::tools::art::FarmPictures())
        EXPECT_TRUE(m_Factory.HasResource(vx::IdString(picture.name))) << picture.name;
    // The products' and animals' configuration names these.
    for (const char* id : {"scenes_game_products_egg", "scenes_game_depot_flour", "scenes_game_pets_chicken_small"})
        EXPECT_TRUE(m_Factory.HasResource(vx::IdString(id))) << id;

    // The landing's dust is one image object, no particles.
    vx::anim::CClip dust;
    ASSERT_TRUE(dust.Load(vx::IdString("landing_dust")));
    ASSERT_EQ(dust.GetObjects().size(), 1u);
    EXPECT_EQ(dust.GetObjects()[0]->GetTypeName(), "image");

    for (const char* id : {"house_landing", "pet_landing", "fool_action"})
    {
        const vx::sound::CSoundType* sound = m_Sounds.GetSoundType(vx::IdString(id));
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_GT(sound->m_FileData.size, 0u) << id;
    }
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

TEST_F(FarmContentTest, TheLevelWindowsLayoutHasTheMenuButtonTheMoneyAndTheSixBuyButtons)
{
    const vx::misc::CPtr<vx::gui::CWindow> window = new vx::gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(vx::IdString("main_game_window"), window.Get()));
    for (const char* id : {"menu_button", "buy_chicken_button", "buy_pig_button", "buy_parrot_button",
                           "buy_monkey_button", "buy_dog_button", "buy_cat_button"})
        EXPECT_NE(dynamic_cast<vx::gui::CButtonWidget*>(window->FindDescendant(vx::IdString(id)).Get()), nullptr)
            << id;
    EXPECT_NE(dynamic_cast<vx::gui::CLabelWidget*>(window->FindDescendant(vx::IdString("balance_label")).Get()),
              nullptr);
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
