#pragma once

#include <string>

namespace vx::graphics
{

// What a shader is compiled from: the GLSL text of each stage (empty: no program for that stage), the
// entries (empty: "main") and the profiles (empty: "vs_3_0" and "ps_3_0").
class CShaderSource
{
public:
    CShaderSource(std::string vertexSource, std::string fragmentSource, std::string vertexEntry,
                  std::string vertexProfile, std::string fragmentEntry, std::string fragmentProfile)
        : m_VertexSource(std::move(vertexSource)), m_FragmentSource(std::move(fragmentSource)),
          m_VertexEntry(std::move(vertexEntry)), m_VertexProfile(std::move(vertexProfile)),
          m_FragmentEntry(std::move(fragmentEntry)), m_FragmentProfile(std::move(fragmentProfile))
    {
    }

    std::string m_VertexSource;
    std::string m_FragmentSource;
    std::string m_VertexEntry;
    std::string m_VertexProfile;
    std::string m_FragmentEntry;
    std::string m_FragmentProfile;
};

// Six empty strings: the source of the default shaders, which compile nothing.
extern const CShaderSource g_EmptyShaderSource;

} // namespace vx::graphics
