#pragma once

#include "vx/misc/String.h"

#include <string_view>
#include <vector>

namespace vx::res
{

// The pieces of a list split at every single space, as identifiers, in order. Empty pieces are kept only
// with keepEmpty; a piece of 88 characters or more is logged (category "res") and left out.
std::vector<IdString> SplitPackageList(std::string_view packageList, bool keepEmpty);

} // namespace vx::res
