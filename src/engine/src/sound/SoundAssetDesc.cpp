/*
 * Carries the settings of a sound asset between XML attributes and a fixed-size binary record.
 * OnDescAttribute() takes the attributes one at a time, WriteRecord() stores the result, and the
 * record constructor reads it back. Reading and writing share the same offsets, and floats travel
 * as their 32-bit patterns, so a layout change has to be made on both sides.
 */
#include "vx/sound/SoundAssetDesc.h"

#include "vx/res/AssetRecordView.h"
#include "vx/res/DecimalText.h"
#include "vx/res/XmlBinding.h"
#include "vx/sound/SoundGroups.h"

#include <bit>
#include <cstdlib>
#include <string>

namespace vx::sound
{
namespace
{

float ParseFloat(std::string_view value)
{
    // A string_view need not end in a null character, which strtof requires, hence the copy. Text
    // without a number gives 0.
    return std::strtof(std::string(value).c_str(), nullptr);
}

// Kept in 8 bits; `outside` is set for a value the bits can not hold.
uint8_t ParseU8(std::string_view value, bool& outside)
{
    const int32_t number = res::ParseDecimalInt32(value);
    // The flag is only raised here, so one bad value marks the whole description until Reset().
    // The low bits are stored all the same: 300 becomes 44.
    outside = outside || number < 0 || number > 255;
    return static_cast<uint8_t>(number);
}

} // namespace

// The record must hold at least RecordSize bytes; CSoundsFactory checks this before it constructs
// one.
CSoundAssetDesc::CSoundAssetDesc(const res::CAssetRecordView& record)
    : res::CXmlAssetDesc(record), m_Group(record.Bytes().U8(GroupOffset)),
      m_Volume(std::bit_cast<float>(record.Bytes().U32(VolumeOffset))),
      m_RepeatCount(record.Bytes().U8(RepeatCountOffset)),
      m_MaxConcurrentPlays(record.Bytes().U8(MaxConcurrentOffset)),
      m_ConcurrentPlayDelay(std::bit_cast<float>(record.Bytes().U32(DelayOffset)))
{
}

// Returns true for unknown names as well, so they are passed over without an error.
bool CSoundAssetDesc::OnDescAttribute(std::string_view name, std::string_view value)
{
    if (name == "file")
    {
        SetFirstFile(res::ReadIdAttribute(value));
    }
    else if (name == "type")
    {
        std::string lower(res::ReadIdAttribute(value).Text());
        for (char& c : lower)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // Group names are matched byte for byte, hence the lower case. An unknown name logs an
        // error and gives group 0, while m_TypeName keeps the text.
        m_Group = GetSoundGroupId(lower);
        m_TypeName = std::move(lower);
    }
    else if (name == "volume")
    {
        m_Volume = ParseFloat(value);
    }
    else if (name == "concurrent_sound_play_delay")
    {
        m_ConcurrentPlayDelay = ParseFloat(value);
    }
    else if (name == "repeat_count")
    {
        m_RepeatCount = ParseU8(value, m_OutsideEightBits);
    }
    else if (name == "max_concurrent_sound_play")
    {
        m_MaxConcurrentPlays = ParseU8(value, m_OutsideEightBits);
        m_MaxConcurrentGiven = true;
    }
    return true;
}

void CSoundAssetDesc::Reset()
{
    // Values come from a fresh object, so Reset() stays in step with the default constructor.
    const CSoundAssetDesc defaults;
    m_Group = defaults.m_Group;
    m_Volume = defaults.m_Volume;
    m_RepeatCount = defaults.m_RepeatCount;
    m_MaxConcurrentPlays = defaults.m_MaxConcurrentPlays;
    m_ConcurrentPlayDelay = defaults.m_ConcurrentPlayDelay;
    m_MaxConcurrentGiven = false;
    m_OutsideEightBits = false;
    m_TypeName.clear();
    res::CXmlAssetDesc::Reset();
}

bool CSoundAssetDesc::Equals(const res::CXmlAssetDesc& other) const
{
    const auto& sound = static_cast<const CSoundAssetDesc&>(other);
    // The types are compared first, and && stops there, so fields are not read through the cast
    // for another type. m_TypeName and the two flags take no part.
    return GetType() == other.GetType() && m_Group == sound.m_Group && m_Volume == sound.m_Volume &&
           m_RepeatCount == sound.m_RepeatCount && m_MaxConcurrentPlays == sound.m_MaxConcurrentPlays &&
           m_ConcurrentPlayDelay == sound.m_ConcurrentPlayDelay;
}

void CSoundAssetDesc::WriteRecord(uint8_t* out) const
{
    res::CXmlAssetDesc::WriteRecord(out);
    // Zeroes all bytes after the head, so gaps between the fields do not carry stray memory into
    // the record.
    std::fill(out + res::SAssetDescHead::Size, out + RecordSize, uint8_t{0});
    out[GroupOffset] = m_Group;
    misc::WriteLeU32(out + VolumeOffset, std::bit_cast<uint32_t>(m_Volume));
    out[RepeatCountOffset] = m_RepeatCount;
    out[MaxConcurrentOffset] = m_MaxConcurrentPlays;
    misc::WriteLeU32(out + DelayOffset, std::bit_cast<uint32_t>(m_ConcurrentPlayDelay));
}

} // namespace vx::sound
