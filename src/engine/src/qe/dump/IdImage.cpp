/*
 * Reads, compares and writes the text images of a dump, in which length, capacity, hash and text
 * sit at fixed offsets. A comparison checks the range first, then the length, and looks at the
 * text only once those agree.
 */
#include "qe/dump/IdImage.h"

#include "qe/dump/LevelLayout.h"
#include "vx/misc/LittleEndian.h"
#include "vx/res/IdRecord.h"

#include <algorithm>
#include <cstring>

namespace qe
{

bool IdImageEquals(const vx::misc::CByteView& bytes, uint64_t offset, const vx::IdString& id)
{
    if (!bytes.Contains(offset, layout::IdImageSize))
        return false;
    const uint16_t length = bytes.U16(offset + layout::ImageLengthOffset);
    if (length != id.Length() || length > layout::IdMaxLength)
        return false;
    const uint8_t* text = bytes.Data() + offset + layout::ImageTextOffset;
    uint16_t hash = bytes.U16(offset + layout::ImageHashOffset);
    // A stored 0 means no hash was recorded. Comparing it as it stands would reject an equal id,
    // so the hash is computed from the text.
    if (hash == 0)
        hash = vx::IdString::ComputeHash(text, length);
    return hash == id.Hash() && std::memcmp(text, id.CStr(), length) == 0;
}

vx::IdString ReadIdImage(const vx::misc::CByteView& bytes, uint64_t offset)
{
    vx::IdString id;
    vx::res::ReadIdRecord(bytes, offset, id);
    return id;
}

std::string_view ImageText(const vx::misc::CByteView& bytes, uint64_t offset)
{
    const uint16_t length = bytes.U16(offset + layout::ImageLengthOffset);
    const vx::misc::CByteView text = bytes.Part(offset + layout::ImageTextOffset, length);
    return std::string_view(reinterpret_cast<const char*>(text.Data()), text.Size());
}

void WritePackagesImage(uint8_t* out, std::string_view text)
{
    // Longer text is cut silently here; the level compiler refuses it beforehand.
    const size_t length = std::min<size_t>(text.size(), layout::PackagesMaxLength);
    // Clearing first leaves the hash at 0, which the walk accepts, and zeroes what follows the
    // text.
    std::memset(out, 0, layout::PackagesImageSize);
    vx::misc::WriteLeU16(out + layout::ImageLengthOffset, static_cast<uint32_t>(length));
    vx::misc::WriteLeU16(out + layout::ImageCapacityOffset, layout::PackagesImageCapacity);
    std::memcpy(out + layout::ImageTextOffset, text.data(), length);
}

} // namespace qe
