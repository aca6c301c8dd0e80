#pragma once

#include "Pcm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx::tools::sound
{

struct SOggEncoding
{
    int32_t serial = 1;
    std::string title;     // the one comment, "TITLE=<title>"
    float quality = 0.3f;  // VBR quality, -0.1 to 1.0
};

// May change one of the three header packets (index 0 to 2) before it is written.
using HeaderEdit = std::function<void(int index, std::vector<uint8_t>& packet)>;

// Ogg Vorbis bytes of the samples, one logical stream. The same samples and settings always give the same
// bytes. Empty when the encoder refuses the format (`error` says why).
std::vector<uint8_t> EncodeOggVorbis(const SPcm& pcm, const SOggEncoding& encoding, std::string& error,
                                     const HeaderEdit& edit = {});

} // namespace vx::tools::sound
