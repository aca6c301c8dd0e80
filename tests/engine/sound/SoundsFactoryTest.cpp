/*
 * Checks how the sounds factory fills a sound type from its descriptor record and how its cache
 * counts, trims and releases what it holds. The fixture loads sounds under chosen names and
 * claimed sizes, and the tests then look at which ones are left. The limits pinned here are 1000
 * sounds and one gibibyte of data; a missed lookup or TrimCache applies them, loading alone does
 * not.
 */
#include "vx/sound/SoundsFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/ResTestSupport.h"
#include "vx/res/ResourceNames.h"
#include "vx/sound/SoundAssetDesc.h"

#include <gtest/gtest.h>

namespace vx::sound
{
namespace
{

const uint8_t s_Bytes[16] = {};

class SoundsFactoryTest : public testing::Test
{
protected:
    // A view block claiming `size` bytes: sizes reach gigabytes without memory behind them.
    res::Result Load(const std::string& id, uint32_t size = 10)
    {
        auto data = std::make_unique<res::CAssetData>();
        // The default size of 10 lies within the 16 real bytes; a larger claim works only while
        // nothing reads the block.
        data->blocks[0] = {s_Bytes, size, fs::FileDataView};
        data->blockCount = 1;
        test::CFactoryRecord record(res::AssetTypeSound, id.c_str(), "a.ogg", CSoundAssetDesc::RecordSize);
        CSoundAssetDesc desc;
        desc.OnDescAttribute("type", "MUSIC");
        desc.OnDescAttribute("volume", "55.5");
        desc.OnDescAttribute("max_concurrent_sound_play", "3");
        desc.WriteRecord(record.bytes.data());
        return factory.OnNewResource(record.View(), std::move(data));
    }
    // Names run from s0 in load order, so s0 is the oldest entry and s1 the next.
    void LoadMany(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Load("s" + std::to_string(i)), res::ResOk);
    }
    bool Has(const std::string& id) const { return factory.HasResource(IdString(id.c_str())); }

    // Members are destroyed in reverse order, so the factory goes first, while both managers still
    // exist.
    test::CInstalledManager manager;
    test::CRecordingAudioManager audio;
    CSoundsFactory factory;
};

TEST_F(SoundsFactoryTest, TheSoundTypeTakesTheDescriptorsParameters)
{
    ASSERT_EQ(Load("theme"), res::ResOk);
    const CSoundType* type = factory.GetSoundType(IdString("theme"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetGroup(), 2);
    EXPECT_EQ(type->GetVolume(), 55.5f);
    // The record sets neither a repeat count nor a delay, so 1 and 0 are defaults.
    EXPECT_EQ(type->GetRepeatCount(), 1);
    EXPECT_EQ(type->m_MaxConcurrentPlays, 3);
    EXPECT_EQ(type->m_ConcurrentPlayDelay, 0.0f);
    // The same pointer comes back: the view is kept, not copied.
    EXPECT_EQ(type->m_FileData.data, s_Bytes);
}

TEST_F(SoundsFactoryTest, AMissTrimsTheLeastRecentlyUsedPastAThousand)
{
    // Exactly 1000 is within the limit, so the first miss drops nothing; the 1001st sound makes
    // the second miss drop s0 alone.
    LoadMany(1000);
    EXPECT_EQ(factory.GetSoundType(IdString("absent")), nullptr);
    EXPECT_EQ(factory.GetLoadedCount(), 1000u);

    ASSERT_EQ(Load("s1000"), res::ResOk);
    EXPECT_EQ(factory.GetSoundType(IdString("absent")), nullptr);
    EXPECT_EQ(factory.GetLoadedCount(), 1000u);
    EXPECT_FALSE(Has("s0"));
    EXPECT_TRUE(Has("s1"));
}

TEST_F(SoundsFactoryTest, AFetchedSoundOutlivesAnUnfetchedOne)
{
    LoadMany(1001);
    // The hit makes s0 recently used, leaving s1 as the oldest when the trim has one sound too
    // many.
    ASSERT_NE(factory.GetSoundType(IdString("s0")), nullptr);
    factory.TrimCache();
    EXPECT_TRUE(Has("s0"));
    EXPECT_FALSE(Has("s1"));
}

TEST_F(SoundsFactoryTest, DataPastOneGibibyteIsTrimmed)
{
    // Two blocks of 512 MiB add up to exactly one gibibyte, which is still allowed.
    ASSERT_EQ(Load("a", 0x20000000), res::ResOk);
    ASSERT_EQ(Load("b", 0x20000000), res::ResOk);
    factory.TrimCache();
    EXPECT_TRUE(Has("a"));
    ASSERT_EQ(Load("c", 0xFFFFFFFF), res::ResOk);
    EXPECT_EQ(factory.GetTotalDataSize(), 0x40000000ull + 0xFFFFFFFFull); // no 32-bit wrap
    // Dropping a and b leaves 0xFFFFFFFF bytes, still over the limit, so c has to go as well.
    factory.TrimCache();
    EXPECT_FALSE(Has("a"));
    EXPECT_FALSE(Has("b"));
    EXPECT_FALSE(Has("c"));
    EXPECT_EQ(factory.GetTotalDataSize(), 0u);
}

TEST_F(SoundsFactoryTest, ReleasingStopsLiveInstancesBeforeTheDataGoes)
{
    ASSERT_EQ(Load("boom"), res::ResOk);
    bool dataPresentAtStop = false;
    // Sampled inside the stop call, the only moment that shows the order of stopping and freeing.
    audio.m_OnStopAllOfType = [&](CSoundType& type) { dataPresentAtStop = type.m_FileData.data != nullptr; };
    ASSERT_EQ(factory.ReleaseResource(IdString("boom")), res::ResOk);
    EXPECT_EQ(audio.m_StopAllOfTypeCount, 1);
    EXPECT_TRUE(dataPresentAtStop);
    EXPECT_EQ(factory.ReleaseResource(IdString("boom")), res::ResNotFound);
}

TEST_F(SoundsFactoryTest, AnEmptyNameGivesNullWithoutTrimming)
{
    // One sound over the limit, so a trim would show as a count of 1000.
    LoadMany(1001);
    EXPECT_EQ(factory.GetSoundType(IdString()), nullptr);
    EXPECT_EQ(factory.GetLoadedCount(), 1001u);
}

TEST_F(SoundsFactoryTest, AShortRecordIsRefused)
{
    auto data = std::make_unique<res::CAssetData>();
    EXPECT_EQ(factory.OnNewResource(test::CFactoryRecord(res::AssetTypeSound, "short", "a.ogg").View(),
                                    std::move(data)),
              res::ResNotFound);
    EXPECT_FALSE(Has("short"));
}

TEST_F(SoundsFactoryTest, ReleaseAllEmptiesTheCache)
{
    LoadMany(3);
    EXPECT_EQ(factory.ReleaseAll(), res::ResOk);
    EXPECT_EQ(factory.GetLoadedCount(), 0u);
    EXPECT_EQ(factory.GetTotalDataSize(), 0u);
}

} // namespace
} // namespace vx::sound
