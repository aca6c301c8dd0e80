/*
 * Maps a zero-based upgrade index to a ready-made suffix that counts from one.
 */
#include "Misc/GameIds.h"

#include "vx/misc/Assert.h"

#include <algorithm>

namespace game
{
namespace
{
const vx::IdString s_UpgradeSuffixes[UpgradeSuffixCount] = {
    vx::IdString("_01"), vx::IdString("_02"), vx::IdString("_03"), vx::IdString("_04"), vx::IdString("_05"),
    vx::IdString("_06"), vx::IdString("_07"), vx::IdString("_08"), vx::IdString("_09"), vx::IdString("_10"),
};
} // namespace

const vx::IdString& GetUpgradeSuffix(int index)
{
    constexpr int last = static_cast<int>(UpgradeSuffixCount) - 1;
    VX_ASSERT(index >= 0 && index <= last);
    // The clamp covers the case where execution goes on after the assertion: 12 becomes 9 and
    // gives "_10", -1 becomes 0 and gives "_01".
    return s_UpgradeSuffixes[std::clamp(index, 0, last)];
}

} // namespace game
