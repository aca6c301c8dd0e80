/*
 * Builds the GL programs used for drawing and keeps their uniforms current. Get looks a program up
 * by vertex shader id, pixel shader id and a packed key of the texture stage states; on a miss it
 * takes the shaders given, or compiles fixed ones in their place, and links them. Link also
 * records the program's uniforms and their initial values, which UploadUniforms later combines
 * with the values set on the shaders. Forget must run before a shader goes away, since cached
 * programs refer to it by id. A current GL context is needed throughout.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/gfx/GlPrograms.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/GlObjects.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vx::platform::gfx
{
namespace
{

// D3D pixel centres lie on integers, GL's on halves: shift by half a pixel, then map the target to NDC
// without a flip, so row 0 of every target is row 0 of its memory.
constexpr const char* s_FixedVertexSource = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inDiffuse;
layout(location = 2) in vec2 inTexCoord;
uniform vec2 vx_TargetSize;
out vec4 vColor;
out vec2 tex;
void main()
{
    gl_Position = vec4((inPosition.xy + 0.5) / vx_TargetSize * 2.0 - 1.0, 0.0, 1.0);
    vColor = inDiffuse;
    tex = inTexCoord;
}
)";

// The order is a contract: FixedStageKey packs by position in this list, and FixedFragmentSource
// reads colour from fields 0 to 2 and alpha from fields 3 to 5.
constexpr TextureStageState s_KeyFields[] = {
    TextureStageState::ColorOp, TextureStageState::ColorArg1, TextureStageState::ColorArg2,
    TextureStageState::AlphaOp, TextureStageState::AlphaArg1, TextureStageState::AlphaArg2,
};
// Six fields of 4 bits take 24 bits a stage, so a 64-bit key has room for two stages (48 bits) and
// a third would not fit.
constexpr uint32_t s_FieldBits = 4;
constexpr uint32_t s_StageBits = s_FieldBits * 6;

// Unpacks what FixedStageKey packed. Stage 1, field 3 lies at bit 1 * 24 + 3 * 4 = 36.
uint32_t Field(uint64_t key, uint32_t stage, uint32_t field)
{
    return static_cast<uint32_t>(key >> (stage * s_StageBits + field * s_FieldBits)) & 15;
}

// Gives the GLSL variable for an argument. Values other than Texture and Diffuse read the result
// of the previous stage, which is the vertex colour in stage 0.
std::string Argument(uint32_t arg)
{
    switch (static_cast<TextureArg>(arg))
    {
    case TextureArg::Texture:
        return "t";
    case TextureArg::Diffuse:
        return "vColor";
    default:
        return "current";
    }
}

// Writes one operation as GLSL text. Anything but the two selections multiplies: \"t\", \"vColor\"
// and \".rgb\" give t.rgb * vColor.rgb.
std::string Operation(uint32_t op, const std::string& a, const std::string& b, const char* swizzle)
{
    switch (static_cast<TextureOp>(op))
    {
    case TextureOp::SelectArg1:
        return a + swizzle;
    case TextureOp::SelectArg2:
        return b + swizzle;
    default:
        return a + swizzle + " * " + b + swizzle;
    }
}

// The fixed fragment stage for one set of stage operations. A stage whose colour operation is disabled
// ends the cascade; a stage without a texture samples the device's opaque white texture.
std::string FixedFragmentSource(uint64_t key)
{
    std::string source =
        "#version 330 core\nin vec4 vColor;\nin vec2 tex;\nuniform sampler2D sam0;\n"
        "uniform sampler2D sam1;\nout vec4 fragColor;\nvoid main()\n{\n    vec4 current = vColor;\n";
    for (uint32_t stage = 0; stage < StageCount; ++stage)
    {
        const uint32_t colorOp = Field(key, stage, 0);
        if (colorOp == static_cast<uint32_t>(TextureOp::Disable))
        {
            // If stage 0 is disabled, the shader just outputs the interpolated vertex colour.
            break;
        }
        const uint32_t alphaOp = Field(key, stage, 3);
        const std::string alpha =
            alphaOp == static_cast<uint32_t>(TextureOp::Disable)
                ? "current.a"
                : Operation(alphaOp, Argument(Field(key, stage, 4)), Argument(Field(key, stage, 5)), ".a");
        // The braces in the generated code give each stage its own variable t.
        source += "    {\n        vec4 t = texture(sam" + std::to_string(stage) + ", tex);\n";
        // Colour and alpha go into a single assignment, so both expressions read the value of
        // current from before this stage.
        source += "        current = vec4(" +
                  Operation(colorOp, Argument(Field(key, stage, 1)), Argument(Field(key, stage, 2)), ".rgb") +
                  ", " + alpha + ");\n    }\n";
    }
    return source + "    fragColor = current;\n}\n";
}

// Decides whether a uniform's values live in ints or floats; a bool is set and read as an integer.
bool IsIntType(GLenum type)
{
    return type == GL_INT || type == GL_INT_VEC2 || type == GL_INT_VEC3 || type == GL_INT_VEC4 ||
           type == GL_BOOL;
}

// Counts the scalars in one array element, which turns a value's length into a number of elements.
int Components(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
        return 4;
    case GL_FLOAT_MAT3:
        return 9;
    case GL_FLOAT_MAT4:
        return 16;
    default:
        return 1;
    }
}

bool IsSampler(GLenum type)
{
    return type == GL_SAMPLER_2D;
}

void UploadSlot(const GlProgram::Slot& slot, const Shader::Uniform& value)
{
    const int components = Components(slot.type);
    if (IsIntType(slot.type))
    {
        // Uploads only whole elements that both sides have: for a vec4 array of 4 with 10 values
        // supplied, the count is min(4, 10 / 4) = 2 and the last two values are ignored. The
        // glUniform calls act on the current program, so it must be the one the slot came from.
        const GLsizei count =
            std::min<GLsizei>(slot.size, static_cast<GLsizei>(value.ints.size() / components));
        if (count == 0)
        {
            return;
        }
        const GLint* data = value.ints.data();
        switch (components)
        {
        case 1:
            glUniform1iv(slot.location, count, data);
            break;
        case 2:
            glUniform2iv(slot.location, count, data);
            break;
        case 3:
            glUniform3iv(slot.location, count, data);
            break;
        default:
            glUniform4iv(slot.location, count, data);
            break;
        }
        return;
    }
    const GLsizei count =
        std::min<GLsizei>(slot.size, static_cast<GLsizei>(value.floats.size() / components));
    if (count == 0)
    {
        return;
    }
    const GLfloat* data = value.floats.data();
    switch (slot.type)
    {
    case GL_FLOAT:
        glUniform1fv(slot.location, count, data);
        break;
    case GL_FLOAT_VEC2:
        glUniform2fv(slot.location, count, data);
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(slot.location, count, data);
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(slot.location, count, data);
        break;
    case GL_FLOAT_MAT3:
        // Matrix values are kept row by row, whereas GL stores columns; GL_TRUE has GL transpose
        // them.
        glUniformMatrix3fv(slot.location, count, GL_TRUE, data);
        break; // row-major
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(slot.location, count, GL_TRUE, data);
        break;
    default:
        break;
    }
}

// Reads what the program holds right after linking (initialisers, else zeros), element by element.
Shader::Uniform ReadSlot(GLuint program, const std::string& name, const GlProgram::Slot& slot)
{
    Shader::Uniform value;
    const int components = Components(slot.type);
    for (GLint i = 0; i < slot.size; ++i)
    {
        // GL returns one element per query, so array elements are addressed by name, such as
        // weights[0] and weights[1].
        const std::string element = slot.size > 1 ? name + "[" + std::to_string(i) + "]" : name;
        const GLint location = glGetUniformLocation(program, element.c_str());
        if (IsIntType(slot.type))
        {
            std::vector<GLint> data(components);
            glGetUniformiv(program, location, data.data());
            value.ints.insert(value.ints.end(), data.begin(), data.end());
        }
        else
        {
            std::vector<GLfloat> data(components);
            glGetUniformfv(program, location, data.data());
            if (slot.type == GL_FLOAT_MAT3 || slot.type == GL_FLOAT_MAT4)
            {
                const int n = slot.type == GL_FLOAT_MAT3 ? 3 : 4; // back to row-major
                // Undoes GL's column order, so that uploading a default with the transpose flag
                // restores the same matrix. For a mat3, row 0 column 1 is rows[1], taken from
                // data[3].
                std::vector<GLfloat> rows(components);
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c)
                        rows[r * n + c] = data[c * n + r];
                data = rows;
            }
            value.floats.insert(value.floats.end(), data.begin(), data.end());
        }
    }
    return value;
}

} // namespace

// Keeps a reference to the device's counter, which must outlive this object.
GlPrograms::GlPrograms(uint32_t& liveNames) : m_LiveNames(liveNames) {}

// Failed links and compiles stay in the maps under name 0, which GL's delete calls ignore. The
// context must still be current.
GlPrograms::~GlPrograms()
{
    for (auto& [key, program] : m_Programs)
    {
        glDeleteProgram(program.name);
    }
    for (auto& [key, name] : m_FixedFragments)
    {
        glDeleteShader(name);
    }
    glDeleteShader(m_FixedVertex);
}

uint64_t GlPrograms::FixedStageKey(const Device& device)
{
    uint64_t key = 0;
    for (uint32_t stage = 0; stage < StageCount; ++stage)
    {
        for (uint32_t field = 0; field < std::size(s_KeyFields); ++field)
        {
            // The mask keeps a large state value from spilling into the neighbouring field.
            const uint64_t value = device.GetStageStateValue(stage, s_KeyFields[field]) & 15;
            key |= value << (stage * s_StageBits + field * s_FieldBits);
        }
    }
    return key;
}

// Returns a shader name that the caller owns and counts, or 0 on failure. The error text is
// written only on failure, and a null error skips it.
uint32_t GlPrograms::CompileStage(uint32_t stage, const std::string& source, std::string* error)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
    {
        return shader;
    }
    if (error)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The buffer has at least one character even if GL reports no log. The length GL gives
        // includes the terminator, so the text is then cut at the first zero byte.
        error->assign(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, error->data());
        error->resize(error->find('\0') == std::string::npos ? error->size() : error->find('\0'));
    }
    glDeleteShader(shader);
    return 0;
}

uint32_t GlPrograms::FixedFragment(uint64_t key)
{
    auto it = m_FixedFragments.find(key);
    if (it == m_FixedFragments.end())
    {
        std::string error;
        const uint32_t name = CompileStage(GL_FRAGMENT_SHADER, FixedFragmentSource(key), &error);
        if (!name)
        {
            std::fprintf(stderr, "Fixed fragment stage does not compile: %s\n", error.c_str());
        }
        // A failed compile is stored as 0 too, so the same key is not compiled again and its
        // message is printed once.
        it = m_FixedFragments.emplace(key, name).first;
    }
    return it->second;
}

GlProgram GlPrograms::Link(uint32_t vertexName, uint32_t fragmentName)
{
    GlProgram program;
    // A stage that did not compile leaves nothing to link, and Get then reports no program.
    if (!vertexName || !fragmentName)
    {
        return program;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertexName);
    glAttachShader(name, fragmentName);
    // Attribute locations take effect only at link time, so they are set before it. They match the
    // vertex layout of GlDevice::CreateFixedObjects, so shaders using these names need no layout
    // qualifiers.
    glBindAttribLocation(name, 0, "inPosition");
    glBindAttribLocation(name, 1, "inDiffuse");
    glBindAttribLocation(name, 2, "inTexCoord");
    glLinkProgram(name);
    // Once linked, the program no longer needs its shaders; detaching lets GL free a shader as
    // soon as it is deleted.
    glDetachShader(name, vertexName);
    glDetachShader(name, fragmentName);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char log[1024] = {};
        glGetProgramInfoLog(name, sizeof(log), nullptr, log);
        std::fprintf(stderr, "Program does not link: %s\n", log);
        glDeleteProgram(name);
        return program;
    }
    program.name = name;
    ++m_LiveNames;
    // The sampler assignments below act on the current program. It stays current afterwards, so
    // the caller must select the program it wants to draw with.
    glUseProgram(name);
    program.targetSize = glGetUniformLocation(name, "vx_TargetSize");
    // Samplers are tied to the stage units once, here. A name the program does not use has
    // location -1, which GL ignores.
    glUniform1i(glGetUniformLocation(name, "sam0"), 0);
    glUniform1i(glGetUniformLocation(name, "sam1"), 1);
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char buffer[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, static_cast<GLuint>(i), sizeof(buffer), nullptr, &size, &type, buffer);
        std::string uniform = buffer;
        // GL lists an array under its first element, so lights[0] is cut to lights, the name used
        // for lookup.
        if (const size_t bracket = uniform.find('['); bracket != std::string::npos)
        {
            uniform.resize(bracket);
        }
        // Samplers were set above, and names starting with vx_ are left to the device, so neither
        // can be changed through shader uniforms.
        if (IsSampler(type) || uniform.rfind("vx_", 0) == 0)
        {
            continue;
        }
        const GlProgram::Slot slot{glGetUniformLocation(name, uniform.c_str()), type, size};
        program.slots.emplace(uniform, slot);
        // Must be read before any upload, while the program still holds its initial values.
        program.defaults.emplace(uniform, ReadSlot(name, uniform, slot));
    }
    return program;
}

GlProgram* GlPrograms::Get(const Shader* vertex, const Shader* pixel, uint64_t fixedStageKey)
{
    // Id 0 stands for a fixed stage. With a pixel shader the stage key is dropped, so changes to
    // the stage states do not create duplicates of the same program.
    const Key key{vertex ? vertex->Id() : 0, pixel ? pixel->Id() : 0, pixel ? 0 : fixedStageKey};
    auto it = m_Programs.find(key);
    if (it == m_Programs.end())
    {
        if (!m_FixedVertex)
        {
            m_FixedVertex = CompileStage(GL_VERTEX_SHADER, s_FixedVertexSource, nullptr);
        }
        const uint32_t vertexName = vertex ? vertex->BackendAs<GlShader>().name : m_FixedVertex;
        const uint32_t fragmentName =
            pixel ? pixel->BackendAs<GlShader>().name : FixedFragment(fixedStageKey);
        // A failed link is cached as well and yields null on later calls. The returned pointer
        // refers to this entry, so it must not be used after Forget erases it.
        it = m_Programs.emplace(key, Link(vertexName, fragmentName)).first;
    }
    return it->second.name ? &it->second : nullptr;
}

void GlPrograms::UploadUniforms(GlProgram& program, const Shader* vertex, const Shader* pixel)
{
    const Shader* shaders[2] = {vertex, pixel};
    for (int i = 0; i < 2; ++i)
    {
        const Shader* shader = shaders[i];
        // Versions are tracked per program and per stage, because a shader shared by two programs
        // has to be uploaded to each.
        if (!shader || program.uploaded[i] == shader->UniformVersion())
        {
            continue;
        }
        // When the shader's defaults are newer than the last upload, the slots first go back to
        // their linked values, and the values now set on the shader are then written over them.
        if (shader->DefaultsVersion() > program.uploaded[i])
        {
            for (const auto& [name, slot] : program.slots)
            {
                UploadSlot(slot, program.defaults[name]);
            }
        }
        for (const auto& [name, value] : shader->Uniforms())
        {
            // The linker drops uniforms that do not affect the output; values set for such names
            // have no slot and are skipped.
            if (auto slot = program.slots.find(name); slot != program.slots.end())
            {
                UploadSlot(slot->second, value);
            }
        }
        program.uploaded[i] = shader->UniformVersion();
    }
}

// One shader can be part of several programs, so the whole map is searched. The count drops only
// for entries that linked, as Link raised it only for those.
void GlPrograms::Forget(uint32_t shaderId)
{
    for (auto it = m_Programs.begin(); it != m_Programs.end();)
    {
        if (std::get<0>(it->first) == shaderId || std::get<1>(it->first) == shaderId)
        {
            if (it->second.name)
            {
                glDeleteProgram(it->second.name);
                --m_LiveNames;
            }
            it = m_Programs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace vx::platform::gfx
