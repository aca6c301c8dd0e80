/*
 * Converts a particle emitter description to and from a fixed-size little-endian record. Most
 * fields are copied as raw memory, while the two ids go through their own record functions. Read
 * works on a temporary and assigns it only after the floats and ids have been accepted, so a
 * failed read leaves the object unchanged.
 */
#include "vx/graphics/ParticleEmitterDesc.h"

#include "vx/misc/ByteView.h"
#include "vx/res/IdRecord.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vx::graphics
{
namespace
{

// The float fields as runs of adjacent floats.
struct SFloatRun
{
    size_t offset;
    uint32_t count;
};

constexpr SFloatRun s_FloatRuns[] = {
    {offsetof(CParticleEmitterDesc, pos), 16},         // pos to lifeTimeMin
    {offsetof(CParticleEmitterDesc, emission), 3},     // emission, reserved, systemLifeTime
    {offsetof(CParticleEmitterDesc, windDirection), 1},
    {offsetof(CParticleEmitterDesc, emitterSize), 13}, // emitterSize, emitterAngle, spin, size
    {offsetof(CParticleEmitterDesc, windX), 2},
};
// These checks tie run lengths to the member layout: 16 floats from pos put lifeTimeMin 15 * 4 =
// 60 bytes after it. A field inserted in between stops the build instead of slipping past the
// check.
static_assert(offsetof(CParticleEmitterDesc, lifeTimeMin) == offsetof(CParticleEmitterDesc, pos) + 15 * 4);
static_assert(offsetof(CParticleEmitterDesc, systemLifeTime) == offsetof(CParticleEmitterDesc, emission) + 2 * 4);
static_assert(offsetof(CParticleEmitterDesc, size) + 4 * 4 == offsetof(CParticleEmitterDesc, emitterSize) + 12 * 4);

bool FloatsAreFinite(const misc::CByteView& view)
{
    for (const SFloatRun& run : s_FloatRuns)
    {
        for (uint32_t i = 0; i < run.count; ++i)
        {
            // NaN and infinity are refused. The offsets are those of the struct, so the record
            // must share its layout.
            if (!std::isfinite(view.F32(run.offset + 4 * i)))
                return false;
        }
    }
    return true;
}

} // namespace

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

bool CParticleEmitterDesc::Read(const uint8_t* bytes, size_t size)
{
    // Longer input is accepted, and only the first RecordSize bytes are copied.
    if (size < RecordSize)
        return false;
    CParticleEmitterDesc read;
    std::memcpy(static_cast<void*>(&read), bytes, RecordSize);
    const misc::CByteView view(bytes, size);
    if (!FloatsAreFinite(view) || !res::ReadIdRecord(view, IdOffset, read.id) ||
        !res::ReadIdRecord(view, TexIdOffset, read.texId))
        return false;
    *this = read;
    return true;
}

void CParticleEmitterDesc::Write(uint8_t* out) const
{
    // The raw copy comes first because it also covers the id fields, which are then overwritten in
    // record form. `out` needs room for RecordSize bytes.
    std::memcpy(out, static_cast<const void*>(this), RecordSize);
    res::WriteIdRecord(id, out + IdOffset);
    res::WriteIdRecord(texId, out + TexIdOffset);
}

} // namespace vx::graphics
