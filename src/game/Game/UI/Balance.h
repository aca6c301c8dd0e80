#pragma once

#include "qe/objects/GroupObject.h"

namespace game
{

// The money panel of the level scene ("balance"), with its hint arrow.
class CBalance : public qe::CGroupObject
{
public:
    explicit CBalance(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
};

} // namespace game
