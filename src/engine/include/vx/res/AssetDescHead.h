#pragma once

#include "vx/misc/String.h"
#include "vx/misc/ByteView.h"
#include "vx/res/IdRecord.h"

#include <cstdint>

namespace vx::res
{

// The common head of every descriptor record in a package, 496 bytes, little-endian. The slot fields
// (table reference, profile link, owned flag) are memory-image leftovers: ignored on read, written as 0.
struct SAssetDescHead
{
    static constexpr uint32_t ReservedOffset = 0;
    static constexpr uint32_t IdOffset = 4;
    static constexpr uint32_t TypeOffset = 100;
    static constexpr uint32_t FirstFileOffset = 196;
    static constexpr uint32_t SecondFileOffset = 292;
    static constexpr uint32_t ProfileLinkOffset = 388;
    static constexpr uint32_t PackageIdOffset = 392;
    static constexpr uint32_t FlagsOffset = 488;
    static constexpr uint32_t OwnedOffset = 492;
    static constexpr uint32_t Size = 496;

    static_assert(TypeOffset == IdOffset + IdRecordSize && FirstFileOffset == TypeOffset + IdRecordSize);
    static_assert(SecondFileOffset == FirstFileOffset + IdRecordSize);
    static_assert(ProfileLinkOffset == SecondFileOffset + IdRecordSize &&
                  PackageIdOffset == ProfileLinkOffset + 4);
    static_assert(FlagsOffset == PackageIdOffset + IdRecordSize && OwnedOffset == FlagsOffset + 4);
    static_assert(Size == OwnedOffset + 4);

    IdString id;
    IdString type;
    IdString firstFile;
    IdString secondFile;
    IdString packageId;
    uint32_t flags = 0;

    // False when the head does not lie inside the view or one of its identifier records is malformed.
    bool Read(const misc::CByteView& record);
    // Writes Size bytes at out.
    void Write(uint8_t* out) const;

    bool operator==(const SAssetDescHead&) const = default;
};

} // namespace vx::res
