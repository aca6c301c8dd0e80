#pragma once

#include "platform/gfx/ConstantTable.h"

#include <cstddef>
#include <memory>
#include <string>

namespace vx::platform::gfx
{

class Device;

struct CompiledShader
{
    std::string code; // the checked text
    std::unique_ptr<ConstantTable> constants;
    std::string error; // set when the compile fails
};

// The stand-in for the platform's shader compiler. It takes GLSL only: the first non-blank line is
// `#version`. The entry must be "main" (null means "main"); the profile only picks the stage ("ps_*" or
// "vs_*"). With a device that compiles text, the driver checks the stage too and its log becomes the
// error. False with the error text for anything refused.
bool CompileShader(const char* text, size_t length, const char* entry, const char* profile, Device* device,
                   CompiledShader* out);

} // namespace vx::platform::gfx
