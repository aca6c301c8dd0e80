/*
 * Checks the farm's built data against what the game code looks up in it by name. The package
 * tests ask the fixture's factories for pictures, clips, sounds and the level window's layout. The
 * level test instead registers the scene classes, merges the game's configuration, creates the
 * level from the game folder and walks through its scene. All but the cage test end by going
 * through the captured log, where a line at warning level or above fails the test, so a problem
 * that loading merely reports is caught too.
 */
#include "Game/AreaProduce.h"
#include "Game/UI/Balance.h"
#include "Game/houses/House.h"
#include "Game/objects/CoinObject.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Cage.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"
#include "SceneObjectKinds.h"

#include "game/GameFolderLevels.h"
#include "FarmPackFixture.h"

#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/TextFiles.h"
#include "vxartgen/FarmArt.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "vx/anim/Clip.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/Window.h"
#include "vx/res/PackagesHolder.h"
#include "vx/sound/SoundsFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace game::test
{
namespace
{

// The built game package with the farm's package loaded.
class FarmContentTest : public CFarmPackFixture
{
};

TEST_F(FarmContentTest, TheGamePackageHoldsEveryDrawnPictureTheLandingClipAndTheFarmSounds)
{
    // Without a registered package every lookup below would fail, so the test stops here with the
    // one real cause.
    ASSERT_TRUE(m_Registered);
    // The names come from the art generator's own list, so a picture added there is checked
    // without a change here.
    for (const vx::tools::art::SFarmPicture& picture : vx::tools::art::FarmPictures())
        EXPECT_TRUE(m_Factory.HasResource(vx::IdString(picture.name))) << picture.name;
    // The products' and animals' configuration names these.
    for (const char* id :
         {"scenes_game_products_egg", "scenes_game_depot_flour", "scenes_game_pets_chicken_small"})
        EXPECT_TRUE(m_Factory.HasResource(vx::IdString(id))) << id;

    // The landing's dust is one image object, no particles.
    vx::anim::CClip dust;
    ASSERT_TRUE(dust.Load(vx::IdString("landing_dust")));
    // An assertion and not an expectation, because the next line indexes the first object.
    ASSERT_EQ(dust.GetObjects().size(), 1u);
    EXPECT_EQ(dust.GetObjects()[0]->GetTypeName(), "image");

    for (const char* id : {"house_landing", "pet_landing", "fool_action", "action_upgrade"})
    {
        const vx::sound::CSoundType* sound = m_Sounds.GetSoundType(vx::IdString(id));
        ASSERT_NE(sound, nullptr) << id;
        // A sound type can be found by its id and still have no data behind it, so the size is
        // checked as well.
        EXPECT_GT(sound->m_FileData.size, 0u) << id;
    }
    // Read last, so that it covers everything loaded above.
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

// Two predators and four cage kinds make eight clips, with ids put together like
// "bear_semi_metal_cage_destroy". A new predator or cage kind needs its name in these lists.
TEST_F(FarmContentTest, EveryCageKindHasADestroyClipPerPredatorAndTheCagesAndPredatorsTheirSounds)
{
    ASSERT_TRUE(m_Registered);
    for (const char* predator : {"bear", "ferret"})
        for (const char* kind : {"wooden", "semi_metal", "metal", "titan"})
        {
            const std::string id = std::string(predator) + "_" + kind + "_cage_destroy";
            vx::anim::CClip clip;
            // A clip that fails to load does not stop the loop, so one run names all the clips
            // that are missing.
            EXPECT_TRUE(clip.Load(vx::IdString(id.c_str()))) << id;
            // A clip that loads but lasts no time would have nothing to play, so the duration must
            // be above 0.
            EXPECT_GT(clip.GetDuration(), 0) << id;
        }
    for (const char* id : {"cage_click", "cage_breaking", "cage_broke_enemy_flee", "dog_fight", "dog_bay",
                           "bear_scream", "ferret_scream"})
    {
        const vx::sound::CSoundType* sound = m_Sounds.GetSoundType(vx::IdString(id));
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_GT(sound->m_FileData.size, 0u) << id;
    }
}

// These are the same ids that CFakeLevelWindow declares in its own layout. Tests running on that
// window say something about the game only while both layouts agree, so a renamed widget has to
// change in both places.
TEST_F(FarmContentTest, TheLevelWindowsLayoutHasTheMenuButtonTheMoneyAndTheSixBuyButtons)
{
    const vx::misc::CPtr<vx::gui::CWindow> window = new vx::gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(vx::IdString("main_game_window"), window.Get()));
    // dynamic_cast gives null for a null pointer as well as for another type, so a missing widget
    // and one of the wrong kind fail the same check.
    for (const char* id : {"menu_button", "buy_chicken_button", "buy_pig_button", "buy_parrot_button",
                           "buy_monkey_button", "buy_dog_button", "buy_cat_button"})
        EXPECT_NE(dynamic_cast<vx::gui::CButtonWidget*>(window->FindDescendant(vx::IdString(id)).Get()),
                  nullptr)
            << id;
    EXPECT_NE(
        dynamic_cast<vx::gui::CLabelWidget*>(window->FindDescendant(vx::IdString("balance_label")).Get()),
        nullptr);
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

// The farm level the build put into the game folder, its scene's objects built by their registered classes.
TEST(FarmLevel, TheGameSceneHostsThePlaceholdersAndHoldsEveryPrototypeAsItsClass)
{
    // The classes must be registered before the level is created: the scene builds its objects
    // through them, and the casts below depend on it.
    RegisterSceneObjects();
    // The capture starts before the folder and the configuration are read, so their complaints
    // count too.
    vx::test::CLogCapture log;
    CGameFolderLevels folder;
    // The game's configuration, which the objects read their constants from.
    vx::test::CScopedApplicationInfo info("<settings/>");
    // This has to come before CreateLevel, since the objects take their constants from these
    // settings as they are built.
    EXPECT_TRUE(info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
    folder.Factory().LoadLevels();
    const std::unique_ptr<qe::CLevel> level = folder.Factory().CreateLevel("GameLevel", nullptr);
    ASSERT_NE(level, nullptr);
    qe::CScene* scene = level->GetScene(vx::IdString("GameScene"));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->ReadFlag(qe::CScene::FlagPlaceholderHost));
    EXPECT_FALSE(scene->ReadFlag(qe::CScene::FlagChildScene));
    EXPECT_EQ(scene->GetSize(), (std::array<int32_t, 2>{2732, 1536}));

    // Each row pairs a prototype's id with a cast to the class the game expects. A derived class
    // would pass as well, and several ids may share a class, as the bear and the ferret do with
    // CEnemy.
    const struct
    {
        const char* m_Id;
        std::function<bool(qe::CSceneObject*)> m_IsItsClass;
    } prototypes[] = {
        {"area_produce", [](qe::CSceneObject* o) { return dynamic_cast<CAreaProduce*>(o) != nullptr; }},
        {"landing_effect", [](qe::CSceneObject* o) { return dynamic_cast<qe::CClipObject*>(o) != nullptr; }},
        {"coin_fx", [](qe::CSceneObject* o) { return dynamic_cast<CCoinObject*>(o) != nullptr; }},
        {"balance", [](qe::CSceneObject* o) { return dynamic_cast<CBalance*>(o) != nullptr; }},
        {"depot", [](qe::CSceneObject* o) { return dynamic_cast<CDepot*>(o) != nullptr; }},
        {"car", [](qe::CSceneObject* o) { return dynamic_cast<CCar*>(o) != nullptr; }},
        {"well", [](qe::CSceneObject* o) { return dynamic_cast<CWell*>(o) != nullptr; }},
        {"airplane", [](qe::CSceneObject* o) { return dynamic_cast<CAirplane*>(o) != nullptr; }},
        {"mill", [](qe::CSceneObject* o) { return dynamic_cast<CHouse*>(o) != nullptr; }},
        {"chicken", [](qe::CSceneObject* o) { return dynamic_cast<CMortalProductionPet*>(o) != nullptr; }},
        {"cat", [](qe::CSceneObject* o) { return dynamic_cast<CCat*>(o) != nullptr; }},
        {"dog", [](qe::CSceneObject* o) { return dynamic_cast<CDog*>(o) != nullptr; }},
        {"bear", [](qe::CSceneObject* o) { return dynamic_cast<CEnemy*>(o) != nullptr; }},
        {"ferret", [](qe::CSceneObject* o) { return dynamic_cast<CEnemy*>(o) != nullptr; }},
        {"product", [](qe::CSceneObject* o) { return dynamic_cast<CProduct*>(o) != nullptr; }},
        {"cage", [](qe::CSceneObject* o) { return dynamic_cast<CCage*>(o) != nullptr; }},
    };
    for (const auto& prototype : prototypes)
    {
        qe::CSceneObject* object = scene->FindObject(vx::IdString(prototype.m_Id));
        // A missing prototype ends the test here, which also lets the landing_effect check after
        // the loop use its object without testing for null.
        ASSERT_NE(object, nullptr) << prototype.m_Id;
        EXPECT_TRUE(prototype.m_IsItsClass(object)) << prototype.m_Id;
    }
    // The landing's dust is a clip of its own, hidden until a landing clones it.
    EXPECT_TRUE(scene->FindObject(vx::IdString("landing_effect"))->HasAnyFlag(qe::CSceneObject::FlagHidden));

    // Three areas for each of the six house places, and the predators' landing places.
    const auto* zones = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("houses_zones")));
    // The group is used by every lookup in the loops below, so a missing group, or an object of
    // another class, ends the test.
    ASSERT_NE(zones, nullptr);
    for (int place = 1; place <= 6; ++place)
        for (const char* area : {"house_zone_0", "upgrade_button_0", "backstage_0"})
        {
            // The place number completes the id: "house_zone_0" and 1 give "house_zone_01". The
            // fixed zero suits one-digit places only. Six places with three areas make 18
            // children.
            const std::string id = area + std::to_string(place);
            EXPECT_NE(zones->FindChild(vx::IdString(id.c_str())), nullptr) << id;
        }
    const auto* landZones =
        dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("enemy_landzones")));
    ASSERT_NE(landZones, nullptr);
    // The count is exact, so adding or removing a landing place in the scene means changing it
    // here.
    EXPECT_EQ(landZones->GetChildren().size(), 3u);

    // The cage shows one picture at a time: each kind's bars and break pictures for each predator.
    const auto* cage = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("cage")));
    ASSERT_NE(cage, nullptr);
    for (const char* predator : {"bear", "ferret"})
        for (const char* kind : {"wooden", "semi_metal", "metal", "titan"})
            for (const char* suffix : {"", "_break"})
            {
                // An empty suffix gives the whole cage, "bear_wooden_cage", and the other its
                // broken picture, "bear_wooden_cage_break": 2 * 4 * 2 = 16 pictures in all.
                const std::string id = std::string(predator) + "_" + kind + "_cage" + suffix;
                const qe::CSceneObject* picture = cage->FindChild(vx::IdString(id.c_str()));
                ASSERT_NE(picture, nullptr) << id;
                // All the pictures sit in one group, so any left visible in the prototype would
                // show together with the one chosen for a cage.
                EXPECT_TRUE(picture->HasAnyFlag(qe::CSceneObject::FlagHidden)) << id;
            }
    // The dog and the predators: a picture per facing, the drop's pair and the dog's battle cloud.
    for (const char* id : {"dog", "bear", "ferret"})
    {
        // The cast also proves that the creature is a group, without which it could not have these
        // ten children.
        const auto* creature = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString(id)));
        ASSERT_NE(creature, nullptr) << id;
        for (const char* child : {"up", "down", "left", "right", "up_left", "up_right", "down_left", "down_right",
                                  "shadow", "pic"})
            EXPECT_NE(creature->FindChild(vx::IdString(child)), nullptr) << id << " " << child;
    }
    // The loop above has already established that the dog exists and is a group, so the cast's
    // result is used unchecked.
    EXPECT_NE(dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("dog")))
                  ->FindChild(vx::IdString("battle")),
              nullptr);

    // Every picture the objects name is in the packages the level loads.
    scene->Open();
    // The scene is opened and closed before the log is read, so complaints from either step fail
    // the test.
    scene->Close(true);
    for (const vx::test::CLogCapture::Line& line : log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
