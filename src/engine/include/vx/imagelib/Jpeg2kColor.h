#pragma once

struct opj_image;

namespace vx::imagelib
{

// Converts an sYCC image (4:4:4, 4:2:2 or 4:2:0) to RGB planes of component 0's size and marks it sRGB.
// Images of fewer than 3 components are marked gray; other samplings, or chroma planes smaller than their
// sampling implies, are reported on stderr and left unchanged.
void color_sycc_to_rgb(opj_image* image);

} // namespace vx::imagelib
