// The creatures' content as the game ships it: every sound the animals, the predators, the cages and the
// airplane name is a sound of the built "game" package in the level's group "sound", and the scene's
// prototypes carry the pictures the classes look up by name.

#include "Misc/GameConstants.h"
#include "SceneObjectKinds.h"

#include "game/GameFolderLevels.h"
#include "../FarmPackFixture.h"

#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/TextFiles.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "vx/anim/Clip.h"
#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/res/PackagesHolder.h"
#include "vx/sound/SoundGroups.h"
#include "vx/sound/SoundType.h"
#include "vx/sound/SoundsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::test
{
namespace
{

// The sound ids the creatures' configuration names: every "..._sound" attribute of the animals in "pets" and
// of the predators in "config".
std::set<std::string> ConfiguredSounds()
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    EXPECT_TRUE(info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/pets.xml")));
    EXPECT_TRUE(info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
    const vx::core::CSettingsGroup& settings = vx::fs::CApplicationInfo::Instance().GetSettings();
    std::vector<const vx::core::CSettingsGroup*> creatures;
    if (const vx::core::CSettingsGroup* pets = settings.FindChild(vx::IdString("pets"), false))
        for (const auto& pet : pets->Children())
            creatures.push_back(pet.get());
    if (const vx::core::CSettingsGroup* config = settings.FindChild(vx::IdString("config"), false))
        for (const char* predator : {"bear", "ferret"})
            creatures.push_back(config->FindChild(vx::IdString(predator), false));
    std::set<std::string> sounds;
    for (const vx::core::CSettingsGroup* creature : creatures)
    {
        EXPECT_NE(creature, nullptr);
        if (!creature)
            continue;
        for (const vx::core::SettingsAttribute& attribute : creature->Attributes())
        {
            const std::string_view key = attribute.key.Text();
            if (key.size() > 6 && key.substr(key.size() - 6) == "_sound")
                sounds.insert(attribute.value.Text());
        }
    }
    return sounds;
}

// The built game package with the farm's package loaded.
class FarmCreatures : public CFarmPackFixture
{
};

TEST_F(FarmCreatures, EveryCreatureSoundIsInTheBuiltPackageInTheLevelsSoundGroup)
{
    ASSERT_TRUE(m_Registered);
    std::set<std::string> sounds = ConfiguredSounds();
    // Every animal names its calls; the cat's and the dog's landings and the predators' screams among them.
    for (const char* configured : {"chicken_hungry", "pig_hungry", "pig_die", "dog_fight", "bear_scream",
                                   "ferret_scream", "pet_landing"})
        EXPECT_EQ(sounds.count(configured), 1u) << configured;
    // The sounds the classes take from the game's constants: landings, the cages and the airplane's arrival.
    const CGameConstants& constants = CGameConstants::Instance();
    for (const vx::IdString* id : {&constants.m_PetLandingSound, &constants.m_CageClickSound,
                                   &constants.m_CageBreakingSound, &constants.m_CageBrokeEnemyFleeSound,
                                   &constants.m_HelicopterFlyInSound, &constants.m_ProductLandingSound})
        sounds.insert(std::string(id->Text()));

    const uint8_t group = vx::sound::GetSoundGroupId("sound");
    for (const std::string& id : sounds)
    {
        const vx::sound::CSoundType* sound = m_Sounds.GetSoundType(vx::IdString(id.c_str()));
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_GT(sound->m_FileData.size, 0u) << id;
        EXPECT_EQ(sound->GetGroup(), group) << id;
    }
}

TEST_F(FarmCreatures, TheImmortalityGlowAndThePigsPicturesAreInTheBuiltPackage)
{
    ASSERT_TRUE(m_Registered);
    for (const char* id : {"farm_pig", "farm_truffle", "scenes_game_pets_pig", "scenes_game_products_truffle",
                           "scenes_game_depot_truffle"})
        EXPECT_TRUE(m_Factory.HasResource(vx::IdString(id))) << id;
    // The glow is a clip of pictures only: no particles.
    vx::anim::CClip glow;
    ASSERT_TRUE(glow.Load(vx::IdString("immortal_glow")));
    ASSERT_FALSE(glow.GetObjects().empty());
    for (const auto& object : glow.GetObjects())
        EXPECT_EQ(object->GetTypeName(), "image");
    EXPECT_GT(glow.GetDuration(), 0);
}

// The farm level the build put into the game folder: the creatures' prototypes and the airplane's objects.
TEST(FarmCreaturesScene, ThePrototypesHoldThePicturesTheirClassesLookUpByName)
{
    RegisterSceneObjects();
    vx::test::CLogCapture log;
    CGameFolderLevels folder;
    vx::test::CScopedApplicationInfo info("<settings/>");
    EXPECT_TRUE(info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
    folder.Factory().LoadLevels();
    const std::unique_ptr<qe::CLevel> level = folder.Factory().CreateLevel("GameLevel", nullptr);
    ASSERT_NE(level, nullptr);
    qe::CScene* scene = level->GetScene(vx::IdString("GameScene"));
    ASSERT_NE(scene, nullptr);

    const std::vector<std::string> walking = {"up",      "down",     "left",      "right",  "up_left",
                                              "up_right", "down_left", "down_right", "shadow", "pic"};
    const std::vector<std::string> producing = {"death", "eat_left", "eat_right"};
    const struct
    {
        const char* m_Id;
        std::vector<std::string> m_Extra;
    } animals[] = {
        {"chicken", producing}, {"pig", producing}, {"cat", {}},
        {"dog", {"battle"}},    {"bear", {}},       {"ferret", {}},
    };
    for (const auto& animal : animals)
    {
        const auto* group = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString(animal.m_Id)));
        ASSERT_NE(group, nullptr) << animal.m_Id;
        EXPECT_TRUE(group->HasAnyFlag(qe::CSceneObject::FlagHidden)) << animal.m_Id;
        std::vector<std::string> children = walking;
        children.insert(children.end(), animal.m_Extra.begin(), animal.m_Extra.end());
        for (const std::string& child : children)
            EXPECT_NE(group->FindChild(vx::IdString(child.c_str())), nullptr) << animal.m_Id << " " << child;
    }

    const auto* product = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("product")));
    ASSERT_NE(product, nullptr);
    EXPECT_NE(product->FindChild(vx::IdString("truffle")), nullptr);
    const auto* glow = dynamic_cast<qe::CClipObject*>(scene->FindObject(vx::IdString("immortal_glow")));
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->HasAnyFlag(qe::CSceneObject::FlagHidden));

    const auto* airplane = dynamic_cast<qe::CGroupObject*>(scene->FindObject(vx::IdString("airplane")));
    ASSERT_NE(airplane, nullptr);
    for (const char* picture : {"airplane_01", "airplane_02", "airplane_03"})
        EXPECT_NE(airplane->FindChild(vx::IdString(picture)), nullptr) << picture;
    for (const char* id : {"airplane_button", "plane_label", "progress_plane", "enemy_landzones"})
        EXPECT_NE(scene->FindObject(vx::IdString(id)), nullptr) << id;
}

} // namespace
} // namespace game::test
