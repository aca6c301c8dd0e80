/*
 * Readies a shader for drawing: its device objects are created, it is set on the renderer, and the
 * callback sends its constants only when needed.
 */
#include "vx/graphics/effects/ConstantsUpload.h"

#include "vx/graphics/Renderer.h"

namespace vx::graphics
{

void CConstantsUpload::Apply(CRenderer& renderer, const std::shared_ptr<CShader>& shader,
                             const std::function<void(CShader&)>& upload)
{
    if (!shader)
        return;
    shader->CreateDeviceObjects();
    renderer.SetShader(shader);
    if (IsNeeded(*shader))
    {
        upload(*shader);
        Done(*shader);
    }
    shader->m_PixelConstantsCurrent = true;
}

} // namespace vx::graphics
