#include "actions/DarkAction.h"

#include "Common/UI/DarkWidget.h"

#include "vx/gui/Widget.h"

namespace game
{
namespace
{

// What GetDuration reports; the action itself ends when the layer runs no fade.
constexpr uint32_t kDuration = 2000;

} // namespace

CDarkAction::CDarkAction(vx::gui::CBaseWidget& parent)
    : CAction(kDuration, nullptr), m_Parent(&parent), m_Dark(new CDarkWidget)
{
    // A detached parent reads as size 0.
    const vx::core::CVector2& size = parent.GetSize();
    m_Dark->SetSize(size.X, size.Y);
}

CDarkAction::~CDarkAction() = default;

void CDarkAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Parent->AddChild(m_Dark);
}

void CDarkAction::Update()
{
    TrackDelta();
    if (!IsFinished() && m_Dark->m_FadeFinished)
        Finish();
}

void CDarkAction::ApplyFinalState()
{
    m_Dark->SetFlags(vx::gui::CBaseWidget::FlagDetached);
}

} // namespace game
