/*
 * Shows a column of text lines over a background, with an optional scroll bar, and lets the mouse
 * pick one line. The lines are labels kept in m_Lines; unlike the background and the bar they are
 * not child widgets, so the list itself positions, colours, hit-tests and draws them. Once a bar
 * and a font exist, added lines and new sizes go through UpdateScrollBar, which shows or hides the
 * bar and then calls LayoutLines. The bar counts in lines, and its value comes back through
 * OnEvent as m_ScrollOffset in pixels. A click, or the selection read from data, raises
 * line_selected.
 */
#include "vx/gui/ListWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/PointInsideQuad.h"
#include "vx/gui/ScrollBarWheel.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/misc/AsciiCase.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace vx::gui
{
namespace
{

const IdString s_ListTemplate("list_template");
const IdString s_SelectSoundKey("sound_on_select");
const IdString s_InsetsName("insets");
const IdString s_LabelInsetsName("label_insets");
const IdString s_FontKey("font");
const IdString s_ListHeightKey("list_height");
const IdString s_ScrollTemplateKey("scroll_template");
const IdString s_JustificationKey("justification");
const IdString s_StringsName("strings");
const IdString s_StringName("string");
const IdString s_TextKey("text");
const IdString s_BackgroundKey("background");
const IdString s_SelectedKey("selected");
// Indexed by ColorIndex in LoadFromXml, so the order must match that enum.
const IdString s_ColorKeys[CListWidget::ColorCount] = {
    IdString("color_text_normal"), IdString("color_text_selected"), IdString("color_text_over"),
    IdString("color_selection")};

constexpr std::string_view kLineSelected = "line_selected";
// Set and cleared as a pair, which lets ShownScrollBar test FlagHidden alone.
constexpr uint32_t kHiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;

// The image's own size, not that of the widget showing it, which is stretched with the list;
// otherwise GetContentSize would depend on the list's present size.
core::CVector2 NaturalSize(const CImageWidget& image)
{
    const graphics::CImage::CSize size = graphics::CImage::GetSize(image.GetImage());
    return {static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

} // namespace

// Fixed ids by which OnCloned finds the parts again in a copy.
const IdString CListWidget::s_ScrollId("__vx_listwidget_scroll");
const IdString CListWidget::s_BackgroundId("__vx_listwidget_back");

CListWidget::CListWidget() : CListWidget(NoImage(), nullptr, nullptr, IdString()) {}

// The scroll bar and the font may be null. Mouse-move events are added to whatever mask is given,
// because the hovered line is tracked through OnMouseMove.
CListWidget::CListWidget(const graphics::CImage& background, const misc::CPtr<CScrollWidget>& scroll,
                         graphics::CFont* font, const IdString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp), m_Font(font)
{
    m_Background = new CImageWidget(background, s_BackgroundId);
    m_Background->m_IdFromXml = false;
    m_ScrollWidget = scroll;
    if (m_ScrollWidget)
    {
        m_ScrollWidget->m_Id = core::InternKey(s_ScrollId);
        m_ScrollWidget->m_IdFromXml = false;
        m_ScrollWidget->SetFlags(kHiddenAndDisabled);
    }
    const core::CVector2 back = m_Background->GetSize();
    const core::CVector2 bar = m_ScrollWidget ? m_ScrollWidget->GetSize() : core::CVector2();
    // A 200 by 100 background with a bar of 16 by 80 makes a list of 216 by 100.
    SetSize(back.X + bar.X, std::max(back.Y, bar.Y));
    AttachChildren();
}

// Clones the lines here because they are not children; m_Background and m_ScrollWidget stay empty
// until OnCloned fills them. The copied line indices still fit, as the clones keep the order.
CListWidget::CListWidget(const CListWidget& other)
    : CWidget(other), m_Font(other.m_Font), m_Colors(other.m_Colors), m_ListHeight(other.m_ListHeight),
      m_HorzJustification(other.m_HorzJustification), m_VertJustification(other.m_VertJustification),
      m_SelectedLine(other.m_SelectedLine), m_OverLine(other.m_OverLine), m_ScrollOffset(other.m_ScrollOffset),
      m_SelectSound(other.m_SelectSound), m_LabelInsets(other.m_LabelInsets)
{
    for (const misc::CPtr<CLabelWidget>& line : other.m_Lines)
    {
        const misc::CPtr<CWidget> clone = CloneWidget(*line);
        m_Lines.push_back(static_cast<CLabelWidget*>(clone.Get()));
    }
}

CListWidget::~CListWidget() = default;

void CListWidget::AttachChildren()
{
    const core::CVector2& size = GetSize();
    graphics::CImage& image = m_Background->GetImage();
    image.m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    m_Background->m_Anchors = AnchorAll;
    m_Background->SetSize(size.X - ScrollBarWidth(), size.Y);
    AddChild(m_Background);
    if (!m_ScrollWidget)
        return;
    m_ScrollWidget->SetValue(0.0f);
    m_ScrollWidget->m_Anchors = AnchorRight | AnchorTop | AnchorBottom;
    // Uses the background's new width, so the background must be sized first: in a list 216 wide
    // with a bar of 16, the bar starts at 200.
    m_ScrollWidget->SetPosition(m_Background->GetSize().X, 0.0f);
    m_ScrollWidget->SetSize(m_ScrollWidget->GetSize().X, size.Y);
    AddChild(m_ScrollWidget);
}

// Without a font no label is made and the text is dropped.
void CListWidget::AddLine(const std::u16string& text)
{
    if (!m_Font)
        return;
    misc::CPtr<CLabelWidget> line = new CLabelWidget(m_Font, text, IdString());
    line->SetJustification(m_HorzJustification, m_VertJustification);
    m_Lines.push_back(line);
    UpdateScrollBar();
}

void CListWidget::AddLines(const core::CSettingsGroup& element)
{
    for (const core::CSettingsGroup::Ptr& child : FindNamedGroup(element, s_StringsName).Children())
    {
        if (child->Name().Equals(s_StringName))
            AddLine(misc::AnsiToWide(child->GetString(s_TextKey)));
    }
}

std::u16string CListWidget::GetLineText(int32_t index) const
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295.
    if (static_cast<uint32_t>(index) >= m_Lines.size())
        return {};
    return m_Lines[index]->GetText();
}

float CListWidget::GetLineHeight() const
{
    if (!m_Font)
        return 0.0f;
    return static_cast<float>(m_Font->m_PixHeight) + m_LabelInsets.m_Top + m_LabelInsets.m_Bottom;
}

// Can be fractional or, when the insets exceed the height, negative: a list 115 high with insets
// of 5 and 5 and lines of 20 gives 5.25.
float CListWidget::GetVisibleLines() const
{
    const float lineHeight = GetLineHeight();
    // A line without height fits nowhere: no count, rather than an infinite one.
    if (!(lineHeight > 0.0f))
        return 0.0f;
    return (GetSize().Y - m_Insets.m_Top - m_Insets.m_Bottom) / lineHeight;
}

CScrollWidget* CListWidget::ShownScrollBar() const
{
    return m_ScrollWidget && !(m_ScrollWidget->m_Flags & FlagHidden) ? m_ScrollWidget.Get() : nullptr;
}

float CListWidget::ScrollBarWidth() const
{
    return m_ScrollWidget ? m_ScrollWidget->GetSize().X : 0.0f;
}

// Brings the bar, the background width and the lines in step after the line count or the size
// changed. Does nothing without a bar or a font, so SetSize calls LayoutLines itself when there is
// no bar.
void CListWidget::UpdateScrollBar()
{
    if (!m_ScrollWidget || !m_Font)
        return;
    const float visible = GetVisibleLines();
    if (m_Lines.empty())
    {
        m_ScrollOffset = 0.0f;
        m_ScrollWidget->SetValue(0.0f);
        m_ScrollWidget->SetMaxValue(0.0f);
    }
    const core::CVector2& size = GetSize();
    const float backHeight = m_Background->GetSize().Y;
    const auto count = static_cast<float>(m_Lines.size());
    // The comparison is strict: with 5 lines, room for exactly 5 keeps the bar, while room for
    // 5.25 hides it and the background takes over its column.
    if (visible > count)
    {
        m_ScrollWidget->SetFlags(kHiddenAndDisabled);
        m_Background->SetSize(size.X, backHeight);
    }
    else
    {
        m_Background->SetSize(size.X - ScrollBarWidth(), backHeight);
        m_ScrollWidget->ClearFlags(kHiddenAndDisabled);
        // Range and page are counted in lines, the page as a whole number of at least 1;
        // ResizeThumb follows once both are set.
        m_ScrollWidget->SetMaxValue(count);
        // Insets from data can make the line count anything, NaN included.
        m_ScrollWidget->SetPageSize(static_cast<float>(std::max(1, misc::SaturateToInt32(visible, 1))));
        m_ScrollWidget->ResizeThumb();
    }
    LayoutLines();
}

void CListWidget::LayoutLines()
{
    if (!m_Font)
        return;
    const float lineHeight = GetLineHeight();
    const float width = m_Background->GetSize().X;
    // The list's left and right insets go into the labels, while its top inset is added to the
    // position below.
    const CInsets insets = {m_LabelInsets.m_Left + m_Insets.m_Left, m_LabelInsets.m_Right + m_Insets.m_Right,
                            m_LabelInsets.m_Top, m_LabelInsets.m_Bottom};
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        line.m_Insets = insets;
        line.SetSize(width, lineHeight);
        line.SetPosition(0.0f, m_Insets.m_Top + static_cast<float>(i) * lineHeight - m_ScrollOffset);
    }
}

void CListWidget::RefreshLineColors()
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const auto index = static_cast<int32_t>(i);
        // Hover wins over selection, so the selected line takes the hover colour while the mouse
        // is on it.
        const ColorIndex color = index == m_OverLine       ? ColorTextOver
                                 : index == m_SelectedLine ? ColorTextSelected
                                                           : ColorTextNormal;
        m_Lines[i]->SetColor(m_Colors[color]);
    }
}

void CListWidget::RaiseChanged()
{
    RaiseEvent(kLineSelected);
}

// Serves both the hit test and the selection fill, so the area that reacts is the area that lights
// up.
std::array<core::CVector2, 4> CListWidget::LineQuad(const CLabelWidget& line) const
{
    std::array<core::CVector2, 4> quad = line.GetCorners();
    for (core::CVector2& corner : quad)
        corner.X += m_Insets.m_Left;
    return quad;
}

int32_t CListWidget::FindLineAt(const Point& point) const
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        if (IsPointInsideQuad(point, LineQuad(*m_Lines[i])))
            return static_cast<int32_t>(i);
    }
    return NoLine;
}

void CListWidget::SetSize(float width, float height)
{
    CBaseWidget::SetSize(width, height);
    // Updating the bar lays the lines out as well.
    if (m_ScrollWidget)
        UpdateScrollBar();
    else
        LayoutLines();
}

// The height follows from m_ListHeight, not from the number of lines held: 5 lines of 20 with
// insets of 5 and 5 ask for 110, unless the background image or the bar is taller.
core::CVector2 CListWidget::GetContentSize() const
{
    float linesWidth = 0.0f;
    for (const misc::CPtr<CLabelWidget>& line : m_Lines)
        linesWidth = std::max(linesWidth, line->GetContentSize().X);
    const core::CVector2 bar = m_ScrollWidget ? m_ScrollWidget->GetContentSize() : core::CVector2();
    const core::CVector2 back = NaturalSize(*m_Background);
    const float width = std::max(linesWidth + bar.X + m_Insets.m_Left + m_Insets.m_Right, back.X);
    float height = std::max(back.Y, bar.Y);
    if (m_Font)
        height = std::max(height, static_cast<float>(m_ListHeight) * GetLineHeight() + m_Insets.m_Top +
                                      m_Insets.m_Bottom);
    return {width, height};
}

void CListWidget::OnEvent(std::string_view name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Reacts to the bar's value alone, and needs the font for the line height: value 2.5 at 20 per
    // line gives an offset of 50.
    if (!m_ScrollWidget || sender != m_ScrollWidget.Get() || !m_Font ||
        !misc::EqualsIgnoringAsciiCase(name, CValueWidget::EventValueChanged))
        return;
    // A fractional value (a thumb drag) moves the lines by the same fraction of a line.
    m_ScrollOffset = std::max(0.0f, GetLineHeight() * m_ScrollWidget->m_Value);
    LayoutLines();
}

bool CListWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    const bool taken = CBaseWidget::OnMouseMove(point, modifiers, listener);
    // Updated even when the base took the event, so the highlight does not stay on a line the
    // mouse has left.
    m_OverLine = FindLineAt(point);
    RefreshLineColors();
    return taken || !listener;
}

bool CListWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (CBaseWidget::OnMouseDown(point, button, modifiers, listener))
        return true;
    // The scroll bar's column: what the bar did not take is not the list's either.
    if (ShownScrollBar() && static_cast<float>(point.m_X) >= m_Background->GetSize().X)
        return false;
    const int32_t line = FindLineAt(point);
    if (line != NoLine)
    {
        PlayGuiSound(m_SelectSound);
        // Stored and shown before the event is raised, so a handler that asks for the selection
        // gets the new line. Clicking the selected line raises the event again.
        m_SelectedLine = line;
        RefreshLineColors();
        RaiseChanged();
    }
    RefreshLineColors();
    // A press that hits no line is still taken, and the selection stays.
    return true;
}

bool CListWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return OfferWheelToScrollBar(*this, m_ScrollWidget.Get(), point, notches, modifiers, listener);
}

int32_t CListWidget::ReadListHeight(const core::CSettingsGroup& group)
{
    int32_t height = 0;
    group.ReadInt(s_ListHeightKey, height);
    return height > 0 ? height : DefaultListHeight;
}

// Returns false and leaves selected alone if the index is past the end, which for an empty list
// includes 0. Values below NoLine are raised to it and still return true.
bool CListWidget::ReadSelected(const core::CSettingsGroup& group, int32_t count, int32_t& selected)
{
    int32_t value = 0;
    group.ReadInt(s_SelectedKey, value);
    if (value >= count)
        return false;
    selected = std::max(value, NoLine);
    return true;
}

// Stores -1 for left or top, 0 for the middle and 1 for right or bottom. If several flags of one
// axis are set the earlier test wins, and with none the member keeps its value.
void CListWidget::LoadJustification(const core::CSettingsGroup& group)
{
    const uint32_t flags = CLabelWidget::ParseJustification(group.GetString(s_JustificationKey));
    if (flags & CLabelWidget::TextLeft)
        m_HorzJustification = -1;
    else if (flags & CLabelWidget::TextRight)
        m_HorzJustification = 1;
    else if (flags & CLabelWidget::TextCenter)
        m_HorzJustification = 0;
    if (flags & CLabelWidget::TextTop)
        m_VertJustification = -1;
    else if (flags & CLabelWidget::TextBottom)
        m_VertJustification = 1;
    else if (flags & CLabelWidget::TextMiddle)
        m_VertJustification = 0;
}

// Order matters: insets and font come before the lines, since line height and layout need them,
// and the lines before the size, since their width counts in GetContentSize. The look comes from
// the template lookup, while the strings, list_height and selected are read from the element
// itself.
void CListWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindTemplate(templates, s_ListTemplate, group);
    m_SelectSound = look.GetAttributeId(s_SelectSoundKey);
    m_Insets = ReadInsets(FindNamedGroup(look, s_InsetsName));
    m_LabelInsets = ReadInsets(FindNamedGroup(look, s_LabelInsetsName));
    for (int i = 0; i < ColorCount; ++i)
        m_Colors[i] = look.GetColor(s_ColorKeys[i]);
    const IdString font = look.GetAttributeId(s_FontKey);
    m_Font = font.IsEmpty() || !g_FontsFactory ? nullptr : g_FontsFactory->GetFont(font);
    m_ListHeight = ReadListHeight(group);

    if (!look.GetString(s_ScrollTemplateKey).empty())
    {
        RemoveChild(m_ScrollWidget);
        m_ScrollWidget = new CScrollWidget(NoImage(), NoImage(), NoImage(), NoImage(), s_ScrollId);
        m_ScrollWidget->m_IdFromXml = false;
        m_ScrollWidget->LoadFromXml(look, templates);
        // Starts out hidden; UpdateScrollBar shows it when the lines need it.
        m_ScrollWidget->SetFlags(kHiddenAndDisabled);
        // The bar counts in lines: a wheel notch or an end button moves one.
        m_ScrollWidget->m_MouseWheelK = 1.0f;
        if (m_Font)
            m_ScrollWidget->m_ButtonValue = 1.0f;
    }

    // AddLine copies the justification into each label, so it must be read before the lines are
    // added.
    LoadJustification(look);
    AddLines(group);

    // The old background had to stay until here, because AddLines can reach UpdateScrollBar, which
    // resizes it.
    RemoveChild(m_Background);
    // Gone at once, so that no lookup by id meets the old children.
    RemoveDetachedChildren();
    m_Background = new CImageWidget(look.GetAttributeId(s_BackgroundKey), s_BackgroundId);
    m_Background->m_IdFromXml = false;
    // Needs the new background, whose natural size counts, and AttachChildren in turn reads the
    // size set here.
    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    AttachChildren();

    if (ReadSelected(group, GetLineCount(), m_SelectedLine))
    {
        RefreshLineColors();
        RaiseChanged();
    }
    CWidget::LoadFromXml(group, templates);
}

bool CListWidget::LoadTextures()
{
    MakeResident(m_Font ? m_Font->GetTexture() : nullptr);
    return true;
}

void CListWidget::Render(graphics::CRenderer& renderer)
{
    CBaseWidget::Render(renderer);
    // Drawing's own state, which Draw pops after Render.
    const core::CVector2& size = GetSize();
    // Keeps the lines out of the bar's column while the bar is shown; a hidden bar leaves them the
    // full width.
    const float right = size.X - m_Insets.m_Right - (ShownScrollBar() ? m_ScrollWidget->GetContentSize().X : 0.0f);
    const float bottom = size.Y - m_Insets.m_Bottom;
    renderer.GetContext().IntersectClip({m_Insets.m_Left, m_Insets.m_Top}, {right, m_Insets.m_Top},
                                        {right, bottom}, {m_Insets.m_Left, bottom});
    // Filled before the labels are drawn, so the text lies on top of the highlight.
    if (m_SelectedLine != NoLine && !m_Lines.empty())
        renderer.FillQuad(LineQuad(*m_Lines[m_SelectedLine]), m_Colors[ColorSelection]);
    for (const misc::CPtr<CLabelWidget>& line : m_Lines)
        line->Draw(renderer);
}

// Completes the copy constructor by setting the members to the copy's own parts rather than the
// source's. The cast requires source to be a CListWidget.
void CListWidget::OnCloned(const CBaseWidget& source)
{
    const auto& list = static_cast<const CListWidget&>(source);
    m_Background = FindOrClonePart(s_BackgroundId, list.m_Background);
    m_ScrollWidget = FindOrClonePart(s_ScrollId, list.m_ScrollWidget);
}

// Gathers from the parts, font, lines, sound and base in turn; a failure along the way ends it at
// once, and out keeps what was gathered so far.
res::Result CListWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_ScrollWidget.Get(), m_Background.Get()}) != res::ResOk)
        return res::ResFailed;
    if (m_Font)
    {
        if (!m_Font->m_Id.IsEmpty())
            out.push_back(m_Font->m_Id);
        if (m_Font->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    for (const misc::CPtr<CLabelWidget>& line : m_Lines)
    {
        if (line->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    CollectSounds(out, {&m_SelectSound});
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
