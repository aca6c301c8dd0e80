#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vx::tools::art
{

// Soft discs on transparency: a radial gradient from the centre to the rim.
struct SGlowStop
{
    double offset; // 0 at the centre, 1 at the rim
    uint32_t rgb;
    double alpha;
};

// "sun_glow": a warm disc, fully bright at its centre and fading to nothing at its rim, for additive
// drawing over the sun.
constexpr int GlowSize = 256;
// "pollen": a small pale yellow dot with a bright core, the particle of drifting pollen.
constexpr int PollenSize = 16;

std::string WriteGlowDisc(int size, std::initializer_list<SGlowStop> stops, const std::string& pngPath);
std::string WriteGlow(const std::string& pngPath);
std::string WritePollen(const std::string& pngPath);

} // namespace vx::tools::art
