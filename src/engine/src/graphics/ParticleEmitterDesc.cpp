#include "vx/graphics/ParticleEmitterDesc.h"

#include <bit>
#include <cstring>

namespace vx::graphics
{

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

bool CParticleEmitterDesc::Read(const uint8_t* bytes, size_t size)
{
    if (size < RecordSize)
        return false;
    CParticleEmitterDesc read;
    std::memcpy(static_cast<void*>(&read), bytes, RecordSize);
    if (!read.id.ReadRecord(bytes + IdOffset, IdString::RecordSize) ||
        !read.texId.ReadRecord(bytes + TexIdOffset, IdString::RecordSize))
        return false;
    *this = read;
    return true;
}

void CParticleEmitterDesc::Write(uint8_t* out) const
{
    std::memcpy(out, static_cast<const void*>(this), RecordSize);
    id.WriteRecord(out + IdOffset);
    texId.WriteRecord(out + TexIdOffset);
}

} // namespace vx::graphics
