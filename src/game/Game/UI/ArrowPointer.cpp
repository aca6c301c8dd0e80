/*
 * Blinks the hint arrow by running a fade followed by a delay as one action sequence. Show starts
 * it afresh, Hide stops it, and m_Blink holds the action until OnBlinkDone clears it.
 */
#include "Game/UI/ArrowPointer.h"

#include "qe/actions/ActionTarget.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/SequenceAction.h"

namespace game
{

CArrowPointer::CArrowPointer(qe::CScene& scene) : CImageObject(scene) {}

// The action client base is default-constructed and m_Blink is left null, so the copy shares no
// action with the original.
CArrowPointer::CArrowPointer(const CArrowPointer& other)
    : CImageObject(other), CActionClient(), IArrowPointer()
{
}

std::unique_ptr<qe::CSceneObject> CArrowPointer::Clone() const
{
    return std::make_unique<CArrowPointer>(*this);
}

void CArrowPointer::Show()
{
    // The old blink goes first; otherwise two fades would work on the same alpha.
    CancelActions();
    m_Blink = nullptr;
    m_Alpha = NoAlpha;
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
    vx::core::CTimeGroup& clock = qe::actions::CActionTarget(*this).GetGroup();
    m_Blink = RunAction(new qe::actions::CSequenceAction(new qe::actions::CAlphaAction(1.0f, 0.0f, *this, FadeTime, 0),
                                                         new qe::actions::CDelayAction(HoldTime, &clock)),
                        &CArrowPointer::OnBlinkDone);
    // Outside a level nothing runs: no blink to remember.
    if (GetRunningCount() == 0)
        m_Blink = nullptr;
}

void CArrowPointer::Hide()
{
    m_Flags |= FlagHidden;
    CancelActions();
    m_Blink = nullptr;
}

void CArrowPointer::OnBlinkDone(CActionClient* client)
{
    static_cast<CArrowPointer*>(client)->m_Blink = nullptr;
}

} // namespace game
