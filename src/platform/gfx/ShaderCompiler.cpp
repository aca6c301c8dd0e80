/*
 * Validates GLSL text passed through an HLSL-style compile call and hands it back unchanged as the
 * compiled code. The cheap checks on text, entry and profile come first, then the constant table
 * is parsed, and last the device, if given, checks the source.
 */
#include "platform/gfx/ShaderCompiler.h"

#include "platform/gfx/Device.h"

#include <cstring>
#include <string_view>

namespace vx::platform::gfx
{
namespace
{

constexpr const char* s_NotGlsl = "HLSL shaders are not supported on this platform (GLSL expected)";

bool StartsWithVersion(std::string_view text)
{
    // Only white space may come before the directive; a leading comment makes the text count as
    // not GLSL.
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text.substr(first).rfind("#version", 0) == 0;
}

} // namespace

bool CompileShader(const char* text, size_t length, const char* entry, const char* profile, Device* device,
                   CompiledShader* out)
{
    *out = CompiledShader{};
    // Null text becomes an empty source, which the version check then rejects.
    const std::string_view source(text ? text : "", text ? length : 0);
    if (!StartsWithVersion(source))
    {
        out->error = s_NotGlsl;
        return false;
    }
    if (entry && std::strcmp(entry, "main") != 0)
    {
        out->error = std::string("entry '") + entry + "' is not supported (GLSL entries are \"main\")";
        return false;
    }
    const std::string_view stage(profile ? profile : "");
    // Only the prefix counts, so "ps_2_0" and "ps_3_0" are treated alike.
    const bool pixel = stage.rfind("ps_", 0) == 0;
    if (!pixel && stage.rfind("vs_", 0) != 0)
    {
        out->error = std::string("profile '") + std::string(stage) + "' is not supported";
        return false;
    }
    out->constants = ConstantTable::Parse(source, &out->error);
    if (!out->constants)
    {
        return false;
    }
    if (device && !device->CheckShaderCode(source, pixel, &out->error))
    {
        // A failed result carries only the error, without constants or code.
        out->constants.reset();
        return false;
    }
    out->code.assign(source);
    return true;
}

} // namespace vx::platform::gfx
