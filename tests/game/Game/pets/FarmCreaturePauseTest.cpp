// Pausing the level holds its creatures and their live sounds: a hungry chicken's complaint and a breaking
// cage play through the engine's own audio manager (on fake sources), whose types sit in the level's group
// "sound", so the level's pause reaches them through the group.

#include "CreaturesFarm.h"
#include "PredatorFarm.h"

#include "Game/LevelView.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/ProductionPet.h"
#include "Game/service/Cage.h"

#include "support/FactoryTestSupport.h"
#include "support/FakeSoundSourcePool.h"
#include "support/ScopedGlobal.h"

#include "vx/res/ResourceNames.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundAssetDesc.h"
#include "vx/sound/SoundsFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace game::test
{
namespace
{

// The engine's audio manager in place of the harness's recording one, with a sound type of group "sound" for
// each name (the sound data is 16 bytes the fake sources never decode).
class CLevelAudio
{
public:
    CLevelAudio(CFarmHarness& harness, std::initializer_list<const char*> sounds) : m_Audio(harness.Time().Time(), &m_Pool)
    {
        for (const char* name : sounds)
        {
            auto blocks = std::make_unique<vx::res::CAssetData>();
            blocks->blocks[0] = vx::fs::CFileData{s_Bytes, sizeof s_Bytes, vx::fs::FileDataView};
            blocks->blockCount = 1;
            vx::test::CFactoryRecord record(vx::res::AssetTypeSound, name, "a.ogg",
                                            vx::sound::CSoundAssetDesc::RecordSize);
            vx::sound::CSoundAssetDesc desc;
            desc.OnDescAttribute("max_concurrent_sound_play", "4");
            desc.OnDescAttribute("type", "sound");
            desc.WriteRecord(record.bytes.data());
            EXPECT_EQ(m_Sounds.OnNewResource(record.View(), std::move(blocks)), vx::res::ResOk) << name;
        }
    }
    ~CLevelAudio()
    {
        m_Audio.StopAll(0.0f);
        m_Sounds.ReleaseAll();
    }

    // Pauses the level twice and resumes it once: the sounds stay paused; the second resume plays them.
    void ExpectHeldUntilTheLastResume(CLevelView& view, std::initializer_list<int32_t> ids)
    {
        for (const int32_t id : ids)
        {
            ASSERT_TRUE(m_Audio.HasSound(id)) << id;
            EXPECT_FALSE(m_Audio.IsSoundPaused(id)) << id;
        }
        view.SetPaused(true);
        view.SetPaused(true);
        view.SetPaused(false);
        for (const int32_t id : ids)
            EXPECT_TRUE(m_Audio.IsSoundPaused(id)) << id;
        view.SetPaused(false);
        for (const int32_t id : ids)
            EXPECT_FALSE(m_Audio.IsSoundPaused(id)) << id;
    }

    vx::test::CFakeSoundSourcePool m_Pool;
    vx::sound::CBaseAudioManager m_Audio;

private:
    static constexpr uint8_t s_Bytes[16] = {1};
    vx::sound::CSoundsFactory m_Sounds;
    const vx::test::CScopedGlobal<vx::sound::CSoundsFactory> m_SoundsGlobal{g_SoundsFactory, &m_Sounds};
    const vx::test::CScopedGlobal<vx::sound::CBaseAudioManager> m_AudioGlobal{g_AudioManager, &m_Audio};
};

TEST(FarmCreaturePause, AHungryChickenStandsAndItsComplaintStaysPausedUntilTheLastResume)
{
    CCreaturesFarm farm;
    CLevelAudio audio(farm.Harness(), {"chicken_hungry", "chicken_voice", "chicken_die", "pet_flyout"});
    auto* const chicken = farm.Land<CProductionPet>(0, 1366, 900);
    ASSERT_NE(chicken, nullptr);
    // 70 of fullness at 0.004 a ms: hungry after 17500 ms without grass.
    farm.Run(17600);
    ASSERT_NE(chicken->m_HungrySoundId, -1);
    const int32_t complaint = chicken->m_HungrySoundId;

    farm.View().SetPaused(true);
    const vx::core::CVector2 held = chicken->GetPosition();
    farm.Run(2000);
    EXPECT_EQ(chicken->GetPosition().X, held.X);
    EXPECT_EQ(chicken->GetPosition().Y, held.Y);
    EXPECT_TRUE(audio.m_Audio.IsSoundPaused(complaint));
    farm.View().SetPaused(false);

    audio.ExpectHeldUntilTheLastResume(farm.View(), {complaint});
}

TEST(FarmCreaturePause, ABreakingCageStaysPausedUntilTheLastResumeAndBreaksNoFurtherMeanwhile)
{
    CPredatorFarm farm;
    CLevelAudio audio(farm.m_Harness, {"cage_breaking", "cage_click", "cage_broke_enemy_flee"});
    CEnemy& bear = farm.SpawnAt(CEnemy::TypeBear, 1, vx::core::CVector2{1000, 800});
    bear.CageFully();
    ASSERT_NE(bear.m_Cage, nullptr);
    // The fixture's wooden cage holds for 4000 ms, then breaks over 2000.
    farm.Advance(4100);
    ASSERT_EQ(bear.m_Cage->m_State, CCage::CageBreaking);
    audio.ExpectHeldUntilTheLastResume(farm.m_View, {bear.m_Cage->m_BreakSoundId});

    // While the level is paused the cage does not break: its clock stands.
    farm.m_View.SetPaused(true);
    for (int frame = 0; frame < 200; ++frame)
        farm.m_Harness.Step(16);
    EXPECT_EQ(bear.m_Cage->m_State, CCage::CageBreaking);
    EXPECT_EQ(bear.m_State, CEnemy::StateBreakingFree);
    farm.m_View.SetPaused(false);
}

} // namespace
} // namespace game::test
