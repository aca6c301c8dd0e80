#pragma once

#include "vx/misc/String.h"
#include "vx/res/IdRecord.h"

#include <cstdint>

// The level dump: a flat little-endian layout read in place. Offsets are bytes from the start of the record
// named; the level section is followed, in a prebuilt file, by the script section at offset L.
namespace qe::layout
{

// An identifier image is the stored form of a vx::IdString: u16 length, u16 capacity 88, u16 hash (0: not
// computed), u16 zero, 88 bytes of text NUL-padded. A package-list image is the same with capacity 248.
inline constexpr uint32_t IdImageSize = 96;
inline constexpr uint32_t IdImageCapacity = 88;
inline constexpr uint32_t IdMaxLength = IdImageCapacity - 1;
inline constexpr uint32_t PackagesImageSize = 256;
inline constexpr uint32_t PackagesImageCapacity = 248;
inline constexpr uint32_t PackagesMaxLength = PackagesImageCapacity - 1;
inline constexpr uint32_t ImageLengthOffset = 0;
inline constexpr uint32_t ImageCapacityOffset = 2;
inline constexpr uint32_t ImageHashOffset = 4;
inline constexpr uint32_t ImageTextOffset = 8;
using PackageList = vx::String<char, PackagesImageCapacity>;
static_assert(IdImageSize == vx::res::IdRecordSize && IdImageCapacity == vx::res::IdCapacity);
static_assert(PackageList::RecordSize == PackagesImageSize);
static_assert(ImageTextOffset + IdImageCapacity == IdImageSize);
static_assert(ImageTextOffset + PackagesImageCapacity == PackagesImageSize);

// The format version is the magic's fourth byte.
inline constexpr uint32_t FormatVersion = 2;
inline constexpr uint32_t LevelMagic = 0x02545351;  // 'Q' 'S' 'T' 2
inline constexpr uint32_t ScriptMagic = 0x02435351; // 'Q' 'S' 'C' 2
static_assert(LevelMagic >> 24 == FormatVersion && ScriptMagic >> 24 == FormatVersion);

// The level section: magic, L (the section's length, this header included), the level record.
namespace section
{
inline constexpr uint32_t Magic = 0;
inline constexpr uint32_t Length = 4;
inline constexpr uint32_t HeaderSize = 8;
inline constexpr uint32_t ScriptMagicSize = 4;
} // namespace section

namespace level
{
inline constexpr uint32_t Id = 0;
inline constexpr uint32_t Packages = 96;
inline constexpr uint32_t SceneCount = 352;
inline constexpr uint32_t Size = 356; // from the record's start to the end of its last scene
inline constexpr uint32_t HeaderSize = 360;
static_assert(Packages == Id + IdImageSize && SceneCount == Packages + PackagesImageSize);
static_assert(HeaderSize == Size + 4);
} // namespace level

namespace scene
{
inline constexpr uint32_t Id = 0;
inline constexpr uint32_t Packages = 96;
inline constexpr uint32_t Guid = 352;
inline constexpr uint32_t Flags = 360;
inline constexpr uint32_t Width = 364;
inline constexpr uint32_t Height = 368;
inline constexpr uint32_t WorkArea = 372; // four i32
inline constexpr uint32_t ObjectCount = 388;
inline constexpr uint32_t Size = 392; // from the record's start to the end of its last object
inline constexpr uint32_t HeaderSize = 396;
static_assert(Packages == Id + IdImageSize && Guid == Packages + PackagesImageSize);
static_assert(Flags == Guid + 8 && WorkArea == Height + 4 && ObjectCount == WorkArea + 16);
static_assert(HeaderSize == Size + 4);
} // namespace scene

// An object record: the head, its properties, its label area, then the data of its type.
namespace object
{
inline constexpr uint32_t Id = 0;
inline constexpr uint32_t Class = 96; // "ctype"; empty for the base class
inline constexpr uint32_t Flags = 192;
inline constexpr uint32_t Guid = 196; // unaligned
inline constexpr uint32_t LabelSize = 204;
inline constexpr uint32_t Type = 208;
inline constexpr uint32_t PropertyCount = 212;
inline constexpr uint32_t HeadSize = 216;
inline constexpr uint32_t LabelAlignment = 4;
static_assert(Class == Id + IdImageSize && Flags == Class + IdImageSize);
static_assert(LabelSize == Guid + 8 && HeadSize == PropertyCount + 4);
} // namespace object

namespace property
{
inline constexpr uint32_t Key = 0;
inline constexpr uint32_t Value = 96;
inline constexpr uint32_t Size = 192;
static_assert(Size == Value + IdImageSize);
} // namespace property

namespace image
{
inline constexpr uint32_t ImageId = 0;
inline constexpr uint32_t Color = 96; // four i16: red, green, blue, alpha
inline constexpr uint32_t Offset = 104;
inline constexpr uint32_t Size = 112;
inline constexpr uint32_t Angle = 120; // radians
inline constexpr uint32_t FlipH = 124;
inline constexpr uint32_t FlipV = 128;
inline constexpr uint32_t DataSize = 132;
static_assert(Color == ImageId + IdImageSize && DataSize == FlipV + 4);
} // namespace image

namespace clip
{
inline constexpr uint32_t ClipId = 0;
inline constexpr uint32_t Color = 96;
inline constexpr uint32_t Offset = 104;
inline constexpr uint32_t Size = 112;
inline constexpr uint32_t Angle = 120;
inline constexpr uint32_t UseAlpha = 124;
inline constexpr uint32_t Animated = 128;
inline constexpr uint32_t FlipH = 132;
inline constexpr uint32_t FlipV = 136;
inline constexpr uint32_t DataSize = 140;
static_assert(Color == ClipId + IdImageSize && DataSize == FlipV + 4);
} // namespace clip

namespace video
{
inline constexpr uint32_t VideoId = 0;
inline constexpr uint32_t Color = 96;
inline constexpr uint32_t Offset = 104;
inline constexpr uint32_t Size = 112;
inline constexpr uint32_t AutoPlay = 120;
inline constexpr uint32_t Loop = 124;
inline constexpr uint32_t Angle = 128;
inline constexpr uint32_t FlipH = 132;
inline constexpr uint32_t FlipV = 136;
inline constexpr uint32_t DataSize = 140;
static_assert(Color == VideoId + IdImageSize && DataSize == FlipV + 4);
} // namespace video

namespace area
{
inline constexpr uint32_t Offset = 0;
inline constexpr uint32_t Size = 8;
inline constexpr uint32_t Angle = 16;
inline constexpr uint32_t PointCount = 20;
inline constexpr uint32_t HeadSize = 24; // then the points
inline constexpr uint32_t PointSize = 8; // two floats
} // namespace area

namespace group
{
inline constexpr uint32_t Size = 0; // from this word to the end of the last child record
inline constexpr uint32_t ChildCount = 4;
inline constexpr uint32_t HeadSize = 8; // then the child records
inline constexpr uint32_t MaxDepth = 64; // groups inside groups, the top-level group counted
} // namespace group

// The type word of an object record.
enum class RecordType : uint32_t
{
    Group = 1,
    Area = 2,
    Image = 3,
    Clip = 4,
    Video = 5,
};

} // namespace qe::layout
