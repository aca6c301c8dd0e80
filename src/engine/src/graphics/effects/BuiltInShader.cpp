#include "vx/graphics/effects/BuiltInShader.h"

#include "vx/res/factories/ShadersFactory.h"

namespace vx::graphics
{

std::shared_ptr<CShader> LoadBuiltInShader(const IdString& id, const CShaderSource& source)
{
    return g_ShadersFactory ? g_ShadersFactory->LoadCustomShader(id, source) : nullptr;
}

} // namespace vx::graphics
