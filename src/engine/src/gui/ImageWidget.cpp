/*
 * Shows one image inside a widget and places it by one of four stretch modes. Changing the image,
 * the widget size or the mode through the setters ends in FitImage, which recalculates the image
 * rectangle in widget coordinates. That rectangle is both input and output: the fitting methods
 * read the image's size from it and write the placement back, so a new image has to be reset
 * before it is fitted. Render just draws the result.
 */
#include "vx/gui/ImageWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vx::gui
{
namespace
{

const IdString s_ImageKey("image");
const IdString s_StretchTypeKey("stretch_type");

constexpr std::array<std::pair<std::string_view, CImageWidget::StretchType>, 4> s_StretchWords{{
    {"maximum", CImageWidget::StretchMaximum},
    {"proportional", CImageWidget::StretchProportional},
    {"only_decrease", CImageWidget::StretchOnlyDecrease},
    {"no", CImageWidget::StretchNo},
}};

} // namespace

CImageWidget::CImageWidget(const IdString& imageId, const IdString& id)
    : CWidget(id), m_Image(TextureOfImage(imageId))
{
    // Takes the size straight from the image through the base class; the fit that this class's
    // SetSize would add follows on the next line.
    CBaseWidget::SetSize(m_Image.m_Rect.m_Width, m_Image.m_Rect.m_Height);
    FitImage();
}

CImageWidget::CImageWidget(const graphics::CImage& image, const IdString& id) : CWidget(id), m_Image(image)
{
    SetFlags(FlagDisabled);
    CBaseWidget::SetSize(m_Image.m_Rect.m_Width, m_Image.m_Rect.m_Height);
    FitImage();
}

// Matches the whole word exactly. On an unknown word `type` keeps its value, which lets callers
// pass in their default.
bool CImageWidget::ParseStretchType(std::string_view word, StretchType& type)
{
    const auto found = std::find_if(s_StretchWords.begin(), s_StretchWords.end(),
                                    [&](const auto& entry) { return entry.first == word; });
    if (found == s_StretchWords.end())
        return false;
    type = found->second;
    return true;
}

void CImageWidget::SetImage(const IdString& imageId)
{
    m_Image.m_Texture = TextureOfImage(imageId);
    m_Image.Reset();
    FitImage();
}

void CImageWidget::SetImageObject(const graphics::CImage& image)
{
    m_Image = image;
    FitImage();
}

void CImageWidget::SetStretchType(StretchType type)
{
    m_StretchType = type;
    FitImage();
}

void CImageWidget::FitImage()
{
    switch (m_StretchType)
    {
    case StretchMaximum:
        FitMaximum();
        break;
    case StretchProportional:
        FitProportional();
        break;
    case StretchOnlyDecrease:
        FitOnlyDecrease();
        break;
    case StretchNo:
        FitNo();
        break;
    }
}

// Fills the widget on both axes independently, so the image's proportions are not kept.
void CImageWidget::FitMaximum()
{
    const core::CVector2& size = GetSize();
    m_Image.m_Rect = {0.0f, 0.0f, size.X, size.Y};
    m_Image.ApplyDefaultSize();
}

void CImageWidget::FitProportional()
{
    graphics::CFloatRect& rect = m_Image.m_Rect;
    // An image without width or height would divide by zero below, so it is only centred.
    if (rect.m_Width == 0.0f || rect.m_Height == 0.0f)
    {
        FitNo();
        return;
    }
    const core::CVector2& size = GetSize();
    // The smaller ratio makes both sides fit: a 200x100 image in a 100x100 widget gives min(0.5,
    // 1) = 0.5, so it becomes 100x50 and sits at y = 25.
    const float scale = std::min(size.X / rect.m_Width, size.Y / rect.m_Height);
    const float width = scale * rect.m_Width;
    const float height = scale * rect.m_Height;
    // `rect` refers to the image's own rectangle, so the new width and height had to be worked out
    // before this overwrites it.
    rect = {(size.X - width) * 0.5f, (size.Y - height) * 0.5f, width, height};
    m_Image.ApplyDefaultSize();
}

void CImageWidget::FitOnlyDecrease()
{
    const core::CVector2& size = GetSize();
    // One side being too large is enough to shrink; an image that fits on both axes keeps its size
    // and is centred.
    if (m_Image.m_Rect.m_Width > size.X || m_Image.m_Rect.m_Height > size.Y)
        FitProportional();
    else
        FitNo();
}

void CImageWidget::FitNo()
{
    const core::CVector2& size = GetSize();
    graphics::CFloatRect& rect = m_Image.m_Rect;
    // The offset goes negative for an image larger than the widget: 200 wide in 100 gives -50, so
    // it sticks out equally on both sides.
    rect.m_X = (size.X - rect.m_Width) * 0.5f;
    rect.m_Y = (size.Y - rect.m_Height) * 0.5f;
    m_Image.ApplyDefaultSize();
}

void CImageWidget::SetSize(float width, float height)
{
    CBaseWidget::SetSize(width, height);
    FitImage();
}

core::CVector2 CImageWidget::GetContentSize() const
{
    // In the other modes the rectangle may follow the widget's size, so it cannot serve as a size
    // to lay the widget out by.
    if (m_StretchType != StretchNo)
        return {};
    return {m_Image.m_Rect.m_Width, m_Image.m_Rect.m_Height};
}

void CImageWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    // The base load comes first because GetSize is read below to choose between the widget's size
    // and the image's.
    CWidget::LoadFromXml(group, templates);
    m_Image.m_Texture = TextureOfImage(group.GetAttributeId(s_ImageKey));
    m_Image.Reset();

    const core::CVector2 size = SizeOrImageSize(GetSize(), m_Image);
    SetSize(size.X, size.Y);

    // Starts from the current mode, and a missing or unknown word leaves that mode in place.
    StretchType type = m_StretchType;
    if (ParseStretchType(group.GetString(s_StretchTypeKey), type))
        SetStretchType(type);
}

bool CImageWidget::LoadTextures()
{
    MakeResident(m_Image.m_Texture);
    return true;
}

void CImageWidget::Render(graphics::CRenderer& renderer)
{
    // The image goes first, so whatever the base draws appears over it.
    m_Image.Draw(renderer, m_Image.m_Rect, m_Image.m_Transform);
    CBaseWidget::Render(renderer);
}

res::Result CImageWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (m_Image.CollectDependencies(out, IdString()) != res::ResOk)
        return res::ResFailed;
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
