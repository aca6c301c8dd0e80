#pragma once

#include "Game/ArrowPointer.h"
#include "actions/ActionClient.h"

#include "qe/actions/Action.h"
#include "qe/objects/ImageObject.h"

namespace game
{

// The hint arrow of the level scene ("arrow_pointer"). Show fades it out from full opacity over two
// seconds of the level clock and holds it invisible for two more; it then stays shown at alpha 0 until the
// next Show or Hide.
class CArrowPointer : public qe::CImageObject, public CActionClient, public IArrowPointer
{
public:
    static constexpr uint32_t FadeTime = 2000; // ms
    static constexpr uint32_t HoldTime = 2000; // ms

    explicit CArrowPointer(qe::CScene& scene);
    // The picture's copy, idle: a blink belongs to the arrow it was shown on.
    CArrowPointer(const CArrowPointer& other);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // Restarts the blink from full opacity.
    void Show() override;
    // Hidden, with no blink running.
    void Hide() override;

    // The running blink; null when idle.
    const qe::actions::ActionPtr& GetBlink() const { return m_Blink; }

private:
    static void OnBlinkDone(CActionClient* client);

    qe::actions::ActionPtr m_Blink;
};

} // namespace game
