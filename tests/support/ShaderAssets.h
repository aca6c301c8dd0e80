#pragma once

#include "vx/res/ResultCodes.h"

#include <string>

namespace vx::graphics
{
class CShadersFactory;
}

namespace vx::test
{

// A pixel-only shader asset (block 0 empty, block 1 the text) handed to the factory as a package would.
res::Result OfferPixelShader(graphics::CShadersFactory& factory, const char* id, const std::string& text,
                             const char* version = "ps_3_0");

} // namespace vx::test
