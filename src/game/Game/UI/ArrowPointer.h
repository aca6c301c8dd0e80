#pragma once

#include "Game/ArrowPointer.h"
#include "actions/ActionClient.h"

#include "qe/objects/ImageObject.h"

namespace game
{

// The hint arrow of the level scene ("arrow_pointer").
class CArrowPointer : public qe::CImageObject, public CActionClient, public IArrowPointer
{
public:
    explicit CArrowPointer(qe::CScene& scene);
    CArrowPointer(const CArrowPointer& other);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    void Show() override;
    void Hide() override;
};

} // namespace game
