/*
 * Sets up a one-text tooltip with a tiled background and widens title, background and text
 * container together when the text does not fit.
 */
#include "Common/UI/ToolTips/MapToolTipWidget.h"

#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

namespace game
{
namespace
{

const vx::IdString s_BackgroundId("tool_back");
const vx::IdString s_TitleId("title");
const vx::IdString s_TextContainerId("text_container");

} // namespace

CMapToolTipWidget::CMapToolTipWidget() : CTipWidget(vx::IdString("map_tool_tip"))
{
    // Tiling repeats the image over a widened background instead of stretching it.
    if (vx::gui::CImageWidget* background = FindPart<vx::gui::CImageWidget>(s_BackgroundId))
        background->GetImage().m_Flags |= vx::graphics::CImage::FlagTiled;
}

CMapToolTipWidget& CMapToolTipWidget::SetText(const std::u16string& text)
{
    vx::gui::CLabelWidget* title = FindPart<vx::gui::CLabelWidget>(s_TitleId);
    vx::gui::CImageWidget* background = FindPart<vx::gui::CImageWidget>(s_BackgroundId);
    if (!title || !background)
        return *this;
    title->SetText(text);
    const vx::core::CVector2 label = title->GetSize();
    const vx::core::CVector2 back = background->GetSize();
    if (label.X <= back.X)
        return *this;
    // With a label 300 wide, a background 200 wide and insets of 20 by 10, all three parts become
    // 320 wide and the background 10 higher. A label that fits has returned above, with the sizes
    // left alone.
    const float width = label.X + m_Insets.X;
    title->SetSize(width, label.Y);
    background->SetSize(width, back.Y + m_Insets.Y);
    if (const vx::misc::CPtr<vx::gui::CWidget> container = FindChild(s_TextContainerId, true))
        container->SetSize(width, container->GetSize().Y);
    return *this;
}

} // namespace game
