#include "Tutorial/TutorialWidget.h"

#include <cstdint>

namespace game
{
namespace
{

const vx::IdString s_Template("tutorial");

} // namespace

vx::misc::CPtr<vx::gui::CWidget> CTutorialWidget::MakeOverlay(const vx::core::CVector2& windowSize)
{
    const vx::misc::CPtr<CTutorialWidget> tutorial = new CTutorialWidget();
    tutorial->LoadFromTemplate(s_Template);
    tutorial->SetSize(windowSize.X, windowSize.Y);
    tutorial->m_Layer = UINT32_MAX;
    return tutorial;
}

void CTutorialWidget::OnUpdate()
{
    CLayoutWidget::OnUpdate();
    if (m_Parent)
        Refresh(m_Parent->GetId());
}

} // namespace game
