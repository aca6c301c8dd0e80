#pragma once

#include "vx/core/Color.h"
#include "vx/misc/String.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vx::graphics
{

// The emitter of one particle-system asset: a fixed 384-byte record, also the prebuilt form packages
// store. Angles in radians, times in milliseconds, speeds in units per second.
struct CParticleEmitterDesc
{
    static constexpr uint32_t RecordSize = 384;
    static constexpr uint32_t IdOffset = 0;
    static constexpr uint32_t TexIdOffset = 288;
    // The reserved float of records made from XML.
    static constexpr float ReservedDefault = 0.0001f;

    IdString id;
    float pos[2] = {};
    float direction = 0;
    float spread = 0;
    float startSpeedMax = 0;
    float startSpeedMin = 0;
    float radAccMax = 0;
    float radAccMin = 0;
    float tangAccMax = 0;
    float tangAccMin = 0;
    float gravMax = 0;
    float gravMin = 0;
    float windMax = 0;
    float windMin = 0;
    float lifeTimeMax = 0;
    float lifeTimeMin = 0;
    int32_t maxLifeParticles = 0;
    float emission = 0;
    float reserved = ReservedDefault;
    float systemLifeTime = 0;
    uint32_t flags = 0;
    float windDirection = 0;
    int32_t emitterType = 0; // 0 rectangle, 1 ellipse, else a point
    float emitterSize[2] = {};
    float emitterAngle = 0;
    float spin[5] = {};
    float size[5] = {};
    core::CColor startColor;
    core::CColor midColor;
    core::CColor endColor;
    core::CColor varColor;
    core::CColor baseVarColor;
    float windX = 0; // computed when a system loads the record; 0 when stored
    float windY = 0;
    IdString texId;

    // A prebuilt record: false when fewer than RecordSize bytes are given, a float field is NaN or infinite,
    // or an id record is malformed. The ids are read through the checked identifier reader, the rest copied
    // as it is.
    bool Read(const uint8_t* bytes, size_t size);
    // RecordSize bytes, ids zero-filled behind their text with their hashes.
    void Write(uint8_t* out) const;
};

static_assert(std::is_standard_layout_v<CParticleEmitterDesc> &&
              std::is_trivially_copyable_v<CParticleEmitterDesc>);
static_assert(sizeof(CParticleEmitterDesc) == CParticleEmitterDesc::RecordSize);
static_assert(offsetof(CParticleEmitterDesc, pos) == 96 && offsetof(CParticleEmitterDesc, spread) == 108);
static_assert(offsetof(CParticleEmitterDesc, maxLifeParticles) == 160);
static_assert(offsetof(CParticleEmitterDesc, flags) == 176 &&
              offsetof(CParticleEmitterDesc, emitterType) == 184);
static_assert(offsetof(CParticleEmitterDesc, emitterSize) == 188 &&
              offsetof(CParticleEmitterDesc, spin) == 200);
static_assert(offsetof(CParticleEmitterDesc, size) == 220 &&
              offsetof(CParticleEmitterDesc, startColor) == 240);
static_assert(offsetof(CParticleEmitterDesc, baseVarColor) == 272 &&
              offsetof(CParticleEmitterDesc, windX) == 280);
static_assert(offsetof(CParticleEmitterDesc, texId) == CParticleEmitterDesc::TexIdOffset);

} // namespace vx::graphics
