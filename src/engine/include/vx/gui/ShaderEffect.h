#pragma once

#include "vx/gui/PassEffect.h"
#include "vx/misc/String.h"

namespace vx::gui
{

// Draws its widget through a shader asset, on a render pass with default settings.
class CShaderEffect final : public CPassEffect
{
public:
    explicit CShaderEffect(const IdString& shaderId);

    CEffect* Clone() const override { return new CShaderEffect(*this); }

private:
    CShaderEffect(const CShaderEffect& other) = default;
};

} // namespace vx::gui
