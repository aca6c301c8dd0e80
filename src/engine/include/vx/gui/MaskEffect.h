#pragma once

#include "vx/gui/PassEffect.h"
#include "vx/misc/String.h"

namespace vx::gui
{

// Shows its widget only where a mask image is opaque.
class CMaskEffect final : public CPassEffect
{
public:
    explicit CMaskEffect(const IdString& maskId);

    CEffect* Clone() const override { return new CMaskEffect(*this); }

private:
    CMaskEffect(const CMaskEffect& other) = default;
};

} // namespace vx::gui
