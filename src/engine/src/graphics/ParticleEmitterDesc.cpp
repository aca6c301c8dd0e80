#include "vx/graphics/ParticleEmitterDesc.h"

#include "vx/misc/ByteView.h"
#include "vx/res/IdRecord.h"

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
    const misc::CByteView view(bytes, size);
    if (!res::ReadIdRecord(view, IdOffset, read.id) || !res::ReadIdRecord(view, TexIdOffset, read.texId))
        return false;
    *this = read;
    return true;
}

void CParticleEmitterDesc::Write(uint8_t* out) const
{
    std::memcpy(out, static_cast<const void*>(this), RecordSize);
    res::WriteIdRecord(id, out + IdOffset);
    res::WriteIdRecord(texId, out + TexIdOffset);
}

} // namespace vx::graphics
