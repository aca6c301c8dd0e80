#pragma once

#include <string>

namespace vx::tools::art
{

// "sun_glow": a soft warm disc on transparency, fully bright at its centre and fading to nothing at
// its rim, for additive drawing over the sun.
constexpr int GlowSize = 256;

std::string WriteGlow(const std::string& pngPath);

} // namespace vx::tools::art
