/*
 * Draws a tiled frame image that covers the whole widget and answers true to the mouse moves,
 * presses and wheel turns it is given. The image rectangle is derived from the widget size:
 * SetSize stores the size and then PlaceFrame fits the rectangle to it. Changing the frame only
 * resets the image, so the constructor and the XML loader both follow SetFrame with SetSize.
 */
#include "vx/gui/ImageBoxWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiTemplates.h"

namespace vx::gui
{
namespace
{

const IdString s_Template("imagebox_template");
const IdString s_InsetsName("insets");
const IdString s_FrameImageKey("frame_image");
constexpr std::string_view s_MouseDownEvent = "on_mouse_down";

} // namespace

CImageBoxWidget::CImageBoxWidget(const IdString& frameImageId, const IdString& id)
    : CWidget(id), m_Image(NoImage())
{
    SetFrame(frameImageId);
    SetSize(m_Image.m_Rect.m_Width, m_Image.m_Rect.m_Height);
}

void CImageBoxWidget::SetFrame(const IdString& imageId)
{
    m_Image.m_Texture = TextureOfImage(imageId);
    m_Image.Reset();
    // Set after Reset, so that the tiling flag holds whatever Reset does to the image's state.
    m_Image.m_Flags = graphics::CImage::FlagTiled;
}

void CImageBoxWidget::PlaceFrame()
{
    const core::CVector2& size = GetSize();
    m_Image.m_Rect = {0.0f, 0.0f, size.X, size.Y};
    if (m_Image.m_Texture)
        m_Image.ApplyDefaultSize();
}

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    PlaceFrame();
}

bool CImageBoxWidget::OnMouseMove(const Point& /*point*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(const Point& /*point*/, int /*button*/, uint32_t /*modifiers*/,
                                  bool /*listener*/)
{
    // The press goes to the parent as an event with this widget as its sender; without a parent it
    // still returns true.
    if (m_Parent)
        m_Parent->OnEvent(s_MouseDownEvent, this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(const Point& /*point*/, int /*notches*/, uint32_t /*modifiers*/,
                                   bool /*listener*/)
{
    return true;
}

void CImageBoxWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    m_Insets = ReadInsets(FindNamedGroup(FindTemplate(templates, s_Template, group), s_InsetsName));

    SetFrame(group.GetAttributeId(s_FrameImageKey));
    // The image's own size has to be considered before SetSize, because PlaceFrame overwrites the
    // image rectangle with the widget's.
    const core::CVector2 size = SizeOrImageSize(GetSize(), m_Image);
    SetSize(size.X, size.Y);

    CWidget::LoadFromXml(group, templates);
}

bool CImageBoxWidget::LoadTextures()
{
    MakeResident(m_Image.m_Texture);
    return true;
}

void CImageBoxWidget::Render(graphics::CRenderer& renderer)
{
    // The base draws first, so the frame lands on top of whatever it draws.
    CBaseWidget::Render(renderer);
    m_Image.Draw(renderer, m_Image.m_Rect, m_Image.m_Transform);
}

res::Result CImageBoxWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (m_Image.CollectDependencies(out, IdString()) != res::ResOk)
        return res::ResFailed;
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
