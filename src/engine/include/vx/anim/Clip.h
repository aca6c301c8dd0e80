#pragma once

#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include <cstdint>
#include <vector>

namespace vx::anim
{

// An animation clip built from a clip block of the clips factory. This build reads the block's header
// only: clips have no objects yet, so they need no other asset.
class CClip
{
public:
    CClip() = default;
    ~CClip() = default;
    CClip(const CClip&) = delete;
    CClip& operator=(const CClip&) = delete;

    // False when the clips factory has no block for the asset.
    bool Load(const IdString& assetId);
    // Appends the assets the clip's objects need: none.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) const;

    uint32_t GetFlags() const { return m_Flags; }
    const float* GetDesignRect() const { return m_Rect; }

private:
    uint32_t m_Flags = 0;
    float m_Rect[4] = {};
};

} // namespace vx::anim
