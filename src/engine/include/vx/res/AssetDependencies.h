#pragma once

#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include <vector>

namespace vx::res
{

// Answers which other assets an asset needs.
class IAssetDependencies
{
public:
    virtual ~IAssetDependencies() = default;
    // Appends the ids of the assets that assetId needs.
    virtual Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) = 0;
};

} // namespace vx::res
