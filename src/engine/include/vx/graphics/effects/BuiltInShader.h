#pragma once

#include "vx/misc/String.h"

#include <memory>

namespace vx::graphics
{

class CShader;
class CShaderSource;

// The shaders factory's custom shader of that id, compiled from the source on first use; empty without
// a factory or when it does not compile. usesTexScale: the renderer writes its "tex_scale".
std::shared_ptr<CShader> LoadBuiltInShader(const IdString& id, const CShaderSource& source,
                                           bool usesTexScale = false);

} // namespace vx::graphics
