#pragma once

#include "platform/gfx/Shader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace vx::platform::gfx
{

class Device;

// One linked program: the fixed vertex stage or a vertex shader, with the fixed fragment stage for one set
// of stage operations or a pixel shader.
struct GlProgram
{
    struct Slot
    {
        int32_t location = -1;
        uint32_t type = 0; // GL uniform type
        int32_t size = 0;  // array elements
    };

    uint32_t name = 0;
    int32_t targetSize = -1;
    std::map<std::string, Slot, std::less<>> slots;  // every active non-sampler uniform
    std::map<std::string, Shader::Uniform> defaults; // values right after linking
    uint32_t uploaded[2] = {0, 0};                   // uniform versions of the vertex and pixel shader
};

// Compiles and links programs on first use and keeps them until one of their shaders goes.
class GlPrograms
{
public:
    explicit GlPrograms(uint32_t& liveNames);
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    // The key of the fixed fragment stage for the device's current stage operations.
    static uint64_t FixedStageKey(const Device& device);

    // Null when linking fails (logged once per program on stderr).
    GlProgram* Get(const Shader* vertex, const Shader* pixel, uint64_t fixedStageKey);
    // Uploads the shaders' latched uniforms when they changed since this program last had them.
    void UploadUniforms(GlProgram& program, const Shader* vertex, const Shader* pixel);
    void Forget(uint32_t shaderId);

    // Compiles one stage; 0 with the log in `error` when it fails.
    static uint32_t CompileStage(uint32_t stage, const std::string& source, std::string* error);

private:
    using Key = std::tuple<uint32_t, uint32_t, uint64_t>;

    uint32_t FixedFragment(uint64_t key);
    GlProgram Link(uint32_t vertexName, uint32_t fragmentName);

    uint32_t& m_LiveNames;
    uint32_t m_FixedVertex = 0;
    std::map<uint64_t, uint32_t> m_FixedFragments;
    std::map<Key, GlProgram> m_Programs;
};

} // namespace vx::platform::gfx
