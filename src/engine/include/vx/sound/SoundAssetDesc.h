#pragma once

#include "vx/res/XmlAssetDesc.h"

#include <cstdint>
#include <string>

namespace vx::sound
{

// The descriptor of a "Sound" asset: the common head ("file", the encoded sound) and the playing
// parameters. Record of 512 bytes, little-endian.
class CSoundAssetDesc final : public res::CXmlAssetDesc
{
public:
    static constexpr uint32_t GroupOffset = 496;         // u8
    static constexpr uint32_t VolumeOffset = 500;        // f32
    static constexpr uint32_t RepeatCountOffset = 504;   // u8
    static constexpr uint32_t MaxConcurrentOffset = 505; // u8
    static constexpr uint32_t DelayOffset = 508;         // f32
    static constexpr uint32_t RecordSize = 512;

    // Defaults: group 0, volume 100, repeat count 1, no concurrent play (0: never started), delay 0.
    using res::CXmlAssetDesc::CXmlAssetDesc;
    CSoundAssetDesc() = default;

    // A package record; the caller has checked that the view holds RecordSize bytes.
    explicit CSoundAssetDesc(const res::CAssetRecordView& record);

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    void Reset() override;
    bool Equals(const res::CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;

    uint8_t GetGroup() const { return m_Group; }
    float GetVolume() const { return m_Volume; }
    uint8_t GetRepeatCount() const { return m_RepeatCount; }
    uint8_t GetMaxConcurrentPlays() const { return m_MaxConcurrentPlays; }
    float GetConcurrentPlayDelay() const { return m_ConcurrentPlayDelay; }
    // Whether the XML named "max_concurrent_sound_play" (the package builder warns without it).
    bool HasMaxConcurrentPlays() const { return m_MaxConcurrentGiven; }
    // Whether the XML gave "repeat_count" or "max_concurrent_sound_play" outside 0..255 (kept in 8 bits).
    bool HasValueOutside8Bits() const { return m_OutsideEightBits; }
    // The "type" as the XML gave it, in lower case (the package builder checks it); empty without one.
    const std::string& GetTypeName() const { return m_TypeName; }

private:
    uint8_t m_Group = 0;
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    uint8_t m_MaxConcurrentPlays = 0;
    float m_ConcurrentPlayDelay = 0.0f;
    bool m_MaxConcurrentGiven = false;
    bool m_OutsideEightBits = false;
    std::string m_TypeName;
};

} // namespace vx::sound
