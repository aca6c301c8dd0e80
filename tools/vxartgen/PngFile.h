#pragma once

#include <cairo.h>

#include <string>

namespace vx::tools::art
{

// Writes a cairo image surface as PNG with straight alpha (RGB24 surfaces as RGB, ARGB32 as RGBA). No time,
// text or gamma chunks and a fixed compression level and filter, so equal pixels give equal bytes.
// Empty on success, otherwise why it failed.
std::string WritePng(cairo_surface_t* surface, const std::string& path);

} // namespace vx::tools::art
