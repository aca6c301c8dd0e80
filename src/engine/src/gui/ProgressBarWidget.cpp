/*
 * Draws a progress bar from two child images, a tiled frame and a tiled fill above it. The value
 * is a fraction of the bar's width, and changes of value, images or size end in UpdateBar, which
 * fits the fill to them. Copies get their part pointers in OnCloned, not in the copy constructor.
 */
#include "vx/gui/ProgressBarWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/PartDependencies.h"

#include <cmath>

namespace vx::gui
{
namespace
{

const IdString s_FrameKey("frame");
const IdString s_ProgressKey("progress");

// Below this a loaded size counts as none.
constexpr float kNoSize = 0.001f;

// The part starts without an image; its id is built in, so it is marked as not coming from XML.
misc::CPtr<CImageWidget> MakePart(const IdString& id)
{
    misc::CPtr<CImageWidget> part = new CImageWidget(IdString(), id);
    part->m_IdFromXml = false;
    return part;
}

void SetTiledImage(CImageWidget& part, const graphics::CImage& image)
{
    part.SetImageObject(image);
    part.GetImage().m_Flags = graphics::CImage::FlagTiled;
}

} // namespace

const IdString CProgressBarWidget::FrameId("__vx_progress_bar_widget_frame");
const IdString CProgressBarWidget::ProgressId("__vx_progress_bar_widget_progress");

CProgressBarWidget::CProgressBarWidget(const IdString& id)
    : CWidget(id), m_FrameImage(MakePart(FrameId)), m_ProgressImage(MakePart(ProgressId))
{
    // The fill must clip, since its image is laid out wider than the widget whenever the bar is
    // not full.
    m_ProgressImage->SetFlags(FlagClip);
    AddChild(m_FrameImage);
    AddChild(m_ProgressImage);
}

CProgressBarWidget::CProgressBarWidget(const CProgressBarWidget& other)
    : CWidget(other), m_Value(other.m_Value)
{
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetValue(float fraction)
{
    m_Value = fraction;
    UpdateBar();
}

void CProgressBarWidget::SetImages(const graphics::CImage& frame, const graphics::CImage& fill)
{
    SetTiledImage(*m_FrameImage, frame);
    SetTiledImage(*m_ProgressImage, fill);
    UpdateBar();
}

// With a value of 0.25 and a bar of 200 by 20, the fill widget becomes 50 wide while its image
// still spans 200, so the picture is cut off rather than squeezed.
void CProgressBarWidget::UpdateBar()
{
    const core::CVector2 size = GetSize();
    m_ProgressImage->SetSize(m_Value * size.X, size.Y);
    // The whole bar, overriding the fill widget's own fit: its clip shows the left part.
    graphics::CImage& fill = m_ProgressImage->GetImage();
    fill.m_Rect = {0.0f, 0.0f, size.X, size.Y};
    if (fill.m_Texture)
        fill.ApplyDefaultSize();
}

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_FrameImage->SetSize(width, height);
    UpdateBar();
}

void CProgressBarWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    // The images come first because the fill's size stands in below for a missing width or height.
    SetImages(graphics::CImage(group.GetAttributeId(s_FrameKey)),
              graphics::CImage(group.GetAttributeId(s_ProgressKey)));
    CWidget::LoadFromXml(group, templates);
    // Each axis falls back on its own: a size of 0 by 30 with a 120 by 16 fill gives 120 by 30.
    // The closing SetSize then passes the result to the frame and the fill.
    core::CVector2 size = GetSize();
    const graphics::CImage::CSize fill = graphics::CImage::GetSize(m_ProgressImage->GetImage());
    if (std::fabs(size.X) < kNoSize)
        size.X = fill.m_Width;
    if (std::fabs(size.Y) < kNoSize)
        size.Y = fill.m_Height;
    SetSize(size.X, size.Y);
}

// Points the copy at its own parts, looked up by their fixed ids; the source must be a progress
// bar, as the cast is unchecked.
void CProgressBarWidget::OnCloned(const CBaseWidget& source)
{
    const auto& bar = static_cast<const CProgressBarWidget&>(source);
    m_FrameImage = FindOrClonePart(FrameId, bar.m_FrameImage);
    m_ProgressImage = FindOrClonePart(ProgressId, bar.m_ProgressImage);
}

res::Result CProgressBarWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_FrameImage.Get(), m_ProgressImage.Get()}) != res::ResOk)
        return res::ResFailed;
    return CWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
