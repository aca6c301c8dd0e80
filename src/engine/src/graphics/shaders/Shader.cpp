/*
 * Prepares shader texts from memory or from a built-in source and passes them to Compile, where
 * null stands for a missing stage or a default name. Both load paths go through BeginLoad first.
 */
#include "vx/graphics/shaders/Shader.h"

#include "vx/graphics/shaders/ShaderSource.h"

#include <string>

namespace vx::graphics
{
namespace
{

const char* NullWhenEmpty(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

const CShaderSource& CShader::GetDefaultTexturedSource() const
{
    return g_EmptyShaderSource;
}

const CShaderSource& CShader::GetDefaultSimpleSource() const
{
    return g_EmptyShaderSource;
}

bool CShader::BeginLoad()
{
    // A shader that is not custom gets one attempt: the flag is set before compiling, so a failed
    // load also blocks the next one. Custom shaders may load again.
    if (m_Loaded && !m_IsCustom)
    {
        return false;
    }
    m_Loaded = true;
    return true;
}

bool CShader::LoadFromMemory(const char* vertexText, size_t vertexLength, const char* fragmentText,
                             size_t fragmentLength, const char* vertexEntry, const char* vertexProfile,
                             const char* fragmentEntry, const char* fragmentProfile)
{
    if (!BeginLoad())
    {
        return false;
    }
    if (!vertexText && !fragmentText)
    {
        return false;
    }
    // The texts come with a length and may lack a closing null, which Compile needs; the copies
    // supply it. A text of length 0 becomes null and its stage is skipped.
    const std::string vertex = vertexText ? std::string(vertexText, vertexLength) : std::string();
    const std::string fragment = fragmentText ? std::string(fragmentText, fragmentLength) : std::string();
    return Compile(NullWhenEmpty(vertex), NullWhenEmpty(fragment), vertexEntry, vertexProfile, fragmentEntry,
                   fragmentProfile);
}

bool CShader::LoadBuiltIn(const CShaderSource& source)
{
    if (!BeginLoad())
    {
        return false;
    }
    if (source.m_VertexSource.empty() && source.m_FragmentSource.empty())
    {
        return false;
    }
    return Compile(NullWhenEmpty(source.m_VertexSource), NullWhenEmpty(source.m_FragmentSource),
                   NullWhenEmpty(source.m_VertexEntry), NullWhenEmpty(source.m_VertexProfile),
                   NullWhenEmpty(source.m_FragmentEntry), NullWhenEmpty(source.m_FragmentProfile));
}

} // namespace vx::graphics
