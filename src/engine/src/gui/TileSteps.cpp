#include "TileSteps.h"

#include "vx/misc/FloatToInt.h"

namespace vx::gui
{

namespace
{
// The middle of one axis rounded up to whole steps (toward zero's side for a negative middle, as the
// integer division goes); false when it is whole steps already.
bool SnapAxis(float size, int32_t imageSide, int32_t step, float& out)
{
    const int64_t edges = imageSide / 3 * 2;
    const int64_t middle = int64_t{misc::SaturateToInt32(size, 0)} - edges;
    if (step == 0 || middle % step == 0)
        return false;
    out = static_cast<float>(misc::SaturateToInt32((middle / step + 1) * step + edges));
    return true;
}
} // namespace

std::optional<core::CVector2> SnapToTileSteps(const core::CVector2& size, int32_t imageWidth,
                                              int32_t imageHeight, int32_t stepX, int32_t stepY)
{
    core::CVector2 snapped = {static_cast<float>(misc::SaturateToInt32(size.X, 0)),
                              static_cast<float>(misc::SaturateToInt32(size.Y, 0))};
    const bool changedX = SnapAxis(size.X, imageWidth, stepX, snapped.X);
    const bool changedY = SnapAxis(size.Y, imageHeight, stepY, snapped.Y);
    if (!changedX && !changedY)
        return std::nullopt;
    return snapped;
}

} // namespace vx::gui
