/*
 * Checks a sound's descriptor from its defaults through text attributes to its binary record.
 * Attributes arrive as name and value strings through OnDescAttribute, WriteRecord stores the
 * result, and a second descriptor built from the record's view must equal the first. Reset has to
 * lead back to the default state.
 */
#include "vx/sound/SoundAssetDesc.h"

#include "support/FactoryTestSupport.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::sound
{
namespace
{

TEST(SoundAssetDescTest, DefaultsNeverPlay)
{
    const CSoundAssetDesc desc(res::AssetTypeSound, IdString("s"), IdString("p"));
    EXPECT_EQ(desc.GetGroup(), 0);
    EXPECT_EQ(desc.GetVolume(), 100.0f);
    EXPECT_EQ(desc.GetRepeatCount(), 1);
    EXPECT_EQ(desc.GetMaxConcurrentPlays(), 0);
    EXPECT_EQ(desc.GetConcurrentPlayDelay(), 0.0f);
    EXPECT_EQ(desc.GetDescSize(), 512u);
}

TEST(SoundAssetDescTest, AGroupNameInCapitalsSelectsTheSameGroup)
{
    CSoundAssetDesc lower;
    CSoundAssetDesc upper;
    lower.OnDescAttribute("type", "sound");
    upper.OnDescAttribute("type", "SOUND");
    EXPECT_EQ(lower.GetGroup(), 1);
    EXPECT_EQ(upper.GetGroup(), 1);
}

TEST(SoundAssetDescTest, AWrittenRecordReadsBackEqual)
{
    CSoundAssetDesc desc(res::AssetTypeSound, IdString("s"), IdString("p"));
    // The volume's trailing x is ignored. 42.25 and 150.5 are exact in binary, so the float checks
    // further down can use plain equality.
    const std::pair<const char*, const char*> attributes[] = {{"file", "a.ogg"},
                                                              {"type", "voice"},
                                                              {"volume", "42.25x"},
                                                              {"repeat_count", "255"},
                                                              {"max_concurrent_sound_play", "2"},
                                                              {"concurrent_sound_play_delay", "150.5"}};
    for (const auto& [name, value] : attributes)
        desc.OnDescAttribute(name, value);

    // WriteRecord gets a bare pointer and no length, so the record is made with RecordSize
    // beforehand.
    test::CFactoryRecord record(res::AssetTypeSound, "s", "a.ogg", CSoundAssetDesc::RecordSize);
    desc.WriteRecord(record.bytes.data());
    const CSoundAssetDesc read(record.View());
    EXPECT_TRUE(read.Equals(desc));
    EXPECT_EQ(read.GetVolume(), 42.25f);
    EXPECT_EQ(read.GetConcurrentPlayDelay(), 150.5f);
    EXPECT_EQ(read.GetRepeatCount(), 255);
    EXPECT_EQ(read.GetGroup(), 3);
}

TEST(SoundAssetDescTest, ResetRestoresTheDefaults)
{
    CSoundAssetDesc desc;
    desc.OnDescAttribute("file", "a.ogg");
    // Both attributes differ from the defaults, so a Reset that missed either would fail one of
    // the checks.
    desc.OnDescAttribute("volume", "3");
    desc.Reset();
    EXPECT_TRUE(desc.Equals(CSoundAssetDesc()));
    EXPECT_TRUE(desc.GetFirstFile().IsEmpty());
}

} // namespace
} // namespace vx::sound
