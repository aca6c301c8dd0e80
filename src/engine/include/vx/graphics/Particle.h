#pragma once

#include "vx/core/Vector2.h"

#include <array>
#include <cstdint>

namespace vx::graphics
{

// One live particle of a particle system. Rates are per millisecond; a particle is young while its age is
// below half its life (integer halves).
struct CParticle
{
    using Color = std::array<uint8_t, 4>; // red, green, blue, alpha

    float spin = 0.0f; // radians
    float spinRateYoung = 0.0f;
    float spinRateOld = 0.0f;
    float size = 0.0f; // times the texture's frame
    float sizeRateYoung = 0.0f;
    float sizeRateOld = 0.0f;
    float gravity = 0.0f; // units per second squared
    float wind = 0.0f;
    float radial = 0.0f;
    float tangential = 0.0f;
    uint32_t age = 0;  // ms; saturates
    uint16_t life = 0; // ms, at least 2
    Color startColor{};
    Color midColor{};
    Color endColor{};
    core::CVector2 position;
    core::CVector2 velocity; // units per second
    int16_t birthX = 0;
    int16_t birthY = 0;

    bool IsYoung() const { return age < uint32_t{life} / 2; }
};

} // namespace vx::graphics
