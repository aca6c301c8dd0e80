#pragma once

#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include <initializer_list>
#include <vector>

namespace vx::gui
{

class CWidget;

// The dependencies of a widget's own parts, in the order given (null parts are skipped): ResFailed as soon
// as one fails.
res::Result CollectPartDependencies(std::vector<IdString>& out, std::initializer_list<CWidget*> parts);
// Each sound that is not empty, in the order given.
void CollectSounds(std::vector<IdString>& out, std::initializer_list<const IdString*> sounds);

} // namespace vx::gui
