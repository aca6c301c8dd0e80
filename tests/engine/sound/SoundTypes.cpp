/*
 * Builds real sound types for tests by sending a block of bytes and a written descriptor record
 * through the factory's own loading call, then looking the type up by name. The constructor points
 * two globals at the given audio manager and the member factory, and the destructor nulls them, so
 * two such objects must not overlap in lifetime.
 */
#include "SoundTypes.h"

#include "vx/res/ResourceNames.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundAssetDesc.h"

#include "support/FactoryTestSupport.h"

#include <gtest/gtest.h>

namespace vx::sound
{
namespace
{

const uint8_t s_Bytes[16] = {1};

} // namespace

CSoundTypes::CSoundTypes(CBaseAudioManager& audio)
{
    g_AudioManager = &audio;
    g_SoundsFactory = &m_Factory;
}

CSoundTypes::~CSoundTypes()
{
    m_Factory.ReleaseAll();
    g_SoundsFactory = nullptr;
    g_AudioManager = nullptr;
}

CSoundType& CSoundTypes::Add(const char* name, const Attributes& attributes, const std::vector<uint8_t>* data)
{
    auto blocks = std::make_unique<res::CAssetData>();
    blocks->blocks[0] = data ? fs::CFileData{data->data(), static_cast<uint32_t>(data->size()), fs::FileDataView}
                             : fs::CFileData{s_Bytes, sizeof s_Bytes, fs::FileDataView};
    blocks->blockCount = 1;
    test::CFactoryRecord record(res::AssetTypeSound, name, "a.ogg", CSoundAssetDesc::RecordSize);
    CSoundAssetDesc desc;
    desc.OnDescAttribute("max_concurrent_sound_play", "8");
    // Applied after the default, so a given "max_concurrent_sound_play" replaces the 8 instead of
    // being overwritten by it.
    for (const auto& [key, value] : attributes)
        desc.OnDescAttribute(key, value);
    desc.WriteRecord(record.bytes.data());
    EXPECT_EQ(m_Factory.OnNewResource(record.View(), std::move(blocks)), res::ResOk);
    return *m_Factory.GetSoundType(IdString(name));
}

} // namespace vx::sound
