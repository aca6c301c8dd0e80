/*
 * Gets a built-in shader from the global factory and, when asked, marks it as using the texture
 * scale. Without a factory the result is null.
 */
#include "vx/graphics/effects/BuiltInShader.h"

#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/shaders/Shader.h"

namespace vx::graphics
{

std::shared_ptr<CShader> LoadBuiltInShader(const IdString& id, const CShaderSource& source, bool usesTexScale)
{
    std::shared_ptr<CShader> shader =
        g_ShadersFactory ? g_ShadersFactory->LoadCustomShader(id, source) : nullptr;
    if (shader && usesTexScale)
        shader->m_UsesTexScale = true;
    return shader;
}

} // namespace vx::graphics
