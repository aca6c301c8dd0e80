/*
 * Shows a text with an optional tiled background inside a quad that can be moved, turned and
 * mirrored. Two sizes are kept: m_Bounds, the box in which the text is laid out, and m_Quad, onto
 * which Render scales that box. SetText expands the text and FitToText enlarges the box where the
 * text needs more room; SetBounds then scales the quad and the keypoints by the same factors. Font
 * and text flags have to be set before the text, because measuring uses both.
 */
#include "vx/anim/TextObject.h"

#include "vx/core/Matrix3.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/MeasuringTextRender.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextFlags.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/factories/StringsFactory.h"

#include <algorithm>
#include <cmath>

namespace vx::anim
{
namespace
{

using CClipText = String<char, STextRecordLayout::TextCapacity>;

// over / under, or 1 when under is no size.
float Ratio(float over, float under)
{
    return std::fabs(under) > 0.001f ? over / under : 1.0f;
}

// Half is added away from zero before the conversion: 2.6 goes in as 3.1 and -2.6 as -3.1.
int32_t RoundToInt(float value)
{
    return misc::SaturateToInt32(value > 0.0f ? value + 0.5f : value - 0.5f, 0);
}

int32_t TruncateToInt(float value)
{
    return misc::SaturateToInt32(value, 0);
}

// Taken from the corner offsets before rotation, so the angle has no effect. The result is signed
// and is negative when corner 2 lies left of corner 0.
float QuadWidth(const CQuad& quad)
{
    return quad.corners[2].X - quad.corners[0].X;
}

float QuadHeight(const CQuad& quad)
{
    return quad.corners[2].Y - quad.corners[0].Y;
}

} // namespace

CTextObject::CTextObject(core::CTimeSystem& time) : CClipObject(time) {}

uint32_t CTextObject::RendererFlags(uint32_t textFlags)
{
    // Alignment bits 0x1..0x20 become the renderer's 0x20..0x400; wrapping 0x1000 becomes 0x8.
    return ((textFlags & 0x3F) << 5) | ((textFlags >> 9) & graphics::TextFlags::WordWrap);
}

// An empty id, no factory or an unknown font leaves the present font in place.
void CTextObject::SetFont(const IdString& fontId)
{
    graphics::CFontsFactory* factory = fontId.IsEmpty() ? nullptr : graphics::GetFontsFactory();
    if (graphics::CFont* font = factory ? factory->GetFont(fontId) : nullptr)
        m_Font = font;
}

void CTextObject::SetBackground(graphics::CTexture* texture, const core::CColor& color)
{
    m_Background = texture;
    m_BackgroundColor = color;
}

// m_TextId keeps the text as given, while m_Text holds the expanded form that is measured and
// drawn. Without a strings factory the text is only converted from UTF-8.
void CTextObject::SetText(std::string_view text)
{
    m_TextId = text;
    m_Text = g_StringsFactory ? g_StringsFactory->ExpandReferences(text) : misc::Utf8ToWide(text);
    FitToText();
}

// Scales by new size over old: going from 100 by 20 to 150 by 20 gives factors 1.5 and 1. The old
// m_Bounds are therefore replaced last. A box with next to no width or height has no usable ratio,
// so then only the box is stored and the quad stays.
void CTextObject::SetBounds(float x, float y, float width, float height)
{
    if (std::fabs(m_Bounds[2]) > 0.001f && std::fabs(m_Bounds[3]) > 0.001f)
    {
        const float factorX = width / m_Bounds[2];
        const float factorY = height / m_Bounds[3];
        ResizeQuad(m_Quad, m_TextFlags, factorX, factorY);
        // The keypoints are changed in place below, so the object needs its own set first.
        MakeKeyPointsPrivate();
        if (uint8_t* keypoints = GetPrivateKeyPoints())
        {
            const misc::CByteView view(keypoints, uint64_t{SKeypointLayout::Size} * GetKeypointCount());
            for (uint32_t i = 0; i < GetKeypointCount(); ++i)
            {
                // Each keypoint has its own position, corners and angle, so the resize is worked
                // out for each one; otherwise the keypoints would keep quads of the old size.
                // Entry i is read before it is written back to the same memory.
                SKeyValues values = SKeyValues::Read(view, i);
                CQuad quad{values.position, values.corners, values.angle};
                ResizeQuad(quad, m_TextFlags, factorX, factorY);
                values.position = quad.position;
                values.corners = quad.corners;
                values.WriteQuad(keypoints, i);
            }
        }
    }
    m_Bounds[0] = x;
    m_Bounds[1] = y;
    m_Bounds[2] = width;
    m_Bounds[3] = height;
}

// The box only grows, apart from rounding, and its origin returns to zero. Wrapped text keeps the
// width and gains height; other text may gain both. If measuring fails, the rounded size is kept.
void CTextObject::FitToText()
{
    if (!m_Font)
        return;
    const graphics::CTextRect box{RoundToInt(m_Bounds[0]), RoundToInt(m_Bounds[1]), RoundToInt(m_Bounds[2]),
                                  RoundToInt(m_Bounds[3])};
    const uint32_t flags = RendererFlags(m_TextFlags);
    const auto length = static_cast<uint32_t>(m_Text.size());
    graphics::CTextRender& render = graphics::MeasuringTextRender();
    int32_t width = box.width;
    int32_t height = box.height;
    if (m_TextFlags & Wrap)
    {
        // The last character's line gives the height the wrapped text needs.
        graphics::CTextRect last;
        if (render.GetCharRect(*m_Font, m_Text.c_str(), length, box, flags, static_cast<int32_t>(length) - 1, last))
            height = std::max(last.y + last.height, box.height);
    }
    else if (graphics::CTextSize size; render.GetTextSize(*m_Font, m_Text.c_str(), length, box, flags, size))
    {
        width = std::max(size.width, box.width);
        height = std::max(size.height, box.height);
    }
    SetBounds(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

// Gives the quad the size of the box: a box 120 wide over a quad 60 wide gives factor 2. The
// anchors in m_TextFlags decide which side stays, and an axis without an anchor is not resized.
void CTextObject::ResetCorners()
{
    ResizeQuad(m_Quad, m_TextFlags, Ratio(m_Bounds[2], QuadWidth(m_Quad)), Ratio(m_Bounds[3], QuadHeight(m_Quad)));
}

// A failure in the font ends the search before the base class is asked; ids added up to then
// remain in the list.
res::Result CTextObject::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (m_Font)
    {
        if (!m_Font->m_Id.IsEmpty())
            out.push_back(m_Font->m_Id);
        if (m_Font->CollectDependencies(out, assetId) != res::ResOk)
            return res::ResFailed;
    }
    return CClipObject::CollectDependencies(out, assetId);
}

void CTextObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible())
        return;
    graphics::CRenderContext& context = renderer.GetContext();
    context.PushTransform();
    if (m_Additive)
    {
        context.PushBlendMode();
        context.SetBlendMode(graphics::BlendAdditive);
    }

    // Text space to the clip's: the box scaled onto the quad, mirrored in it, then placed as the quad.
    const float width = QuadWidth(m_Quad);
    const float height = QuadHeight(m_Quad);
    using core::CMatrix3;
    // The leftmost matrix acts first, which is why the mirror shifts by the quad's size and not
    // the box's. With a box 100 wide and a quad 80 wide, x = 100 scales to 80 and mirrors to 0.
    const CMatrix3 toQuad = CMatrix3::Scaling(Ratio(width, m_Bounds[2]), Ratio(height, m_Bounds[3]));
    const bool mirrorX = (m_FlipFlags & MirrorX) != 0;
    const bool mirrorY = (m_FlipFlags & MirrorY) != 0;
    const CMatrix3 mirror(mirrorX ? -1.0f : 1.0f, 0.0f, 0.0f, 0.0f, mirrorY ? -1.0f : 1.0f, 0.0f,
                          mirrorX ? width : 0.0f, mirrorY ? height : 0.0f, 1.0f);
    CMatrix3 rotation;
    rotation.SetRotation(m_Quad.angle);
    context.MultiplyTransform(toQuad * mirror * CMatrix3::Translation(m_Quad.corners[0].X, m_Quad.corners[0].Y) *
                              rotation * CMatrix3::Translation(m_Quad.position.X, m_Quad.position.Y));

    if (m_Background)
    {
        // The insets push the frame outwards: left 4 and right 6 around a box 100 wide at 0 give a
        // frame 110 wide starting at -4. It is drawn first so that the text lies on top.
        const graphics::CFloatRect frame{m_Bounds[0] - m_Insets[0], m_Bounds[1] - m_Insets[1],
                                         m_Bounds[2] + m_Insets[0] + m_Insets[2],
                                         m_Bounds[3] + m_Insets[1] + m_Insets[3]};
        renderer.DrawTexturePartTiled(m_Background, frame, m_Background->GetFrameRect(0), m_BackgroundColor);
    }
    if (m_Font && !m_Text.empty())
    {
        const core::CColor none(0, 0, 0, 0);
        const graphics::CTextRect box{TruncateToInt(m_Bounds[0]), TruncateToInt(m_Bounds[1]),
                                      TruncateToInt(m_Bounds[2]), TruncateToInt(m_Bounds[3])};
        renderer.GetTextRender().DrawText(renderer, context, *m_Font, m_Text.c_str(),
                                          static_cast<uint32_t>(m_Text.size()), box, RendererFlags(m_TextFlags),
                                          m_Color, none, none, none, -1, -1);
    }

    // Undone in the reverse order of the pushes, with the blend mode popped only if it was pushed.
    if (m_Additive)
        context.PopBlendMode();
    context.PopTransform();
}

// Font, flags and box are read before SetText, because FitToText measures with them and scales the
// quad from that box.
void CTextObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    using L = STextRecordLayout;
    const misc::CByteView& bytes = record.Bytes();
    SetFont(record.ReadId(L::FontIdOffset));
    m_TextFlags = bytes.U32(L::TextFlagsOffset);
    SetBounds(bytes.F32(L::BoxOffset), bytes.F32(L::BoxOffset + 4), bytes.F32(L::BoxOffset + 8),
              bytes.F32(L::BoxOffset + 12));
    const IdString background = record.ReadId(L::BackgroundIdOffset);
    graphics::CGraphicsFactory* factory = background.IsEmpty() ? nullptr : graphics::GetGraphicsFactory();
    SetBackground(factory ? factory->GetTexture(background) : nullptr, record.ReadColor(L::BackgroundColorOffset));
    for (uint32_t i = 0; i < 4; ++i)
        m_Insets[i] = bytes.F32(L::InsetsOffset + 4 * i);
    CClipObject::Attach(record, paths);
    CClipText text;
    // The text is read through a raw pointer, so the record must hold the whole field; a shorter
    // record leaves the text as constructed.
    if (bytes.Contains(L::TextOffset, L::TextRecordSize))
        text.ReadRecord(bytes.Data() + L::TextOffset, L::TextRecordSize);
    SetText(text.Text());
}

std::unique_ptr<CClipObject> CTextObject::Clone() const
{
    return std::make_unique<CTextObject>(*this);
}

// The texture is requested for the effect of the call alone, as its result is dropped. Having no
// font or no surface also counts as success.
bool CTextObject::LoadTextures()
{
    if (m_Font && m_Font->GetTexture() && m_Font->GetTexture()->m_Surface)
        m_Font->GetTexture()->m_Surface->GetD3DTexture();
    return true;
}

} // namespace vx::anim
