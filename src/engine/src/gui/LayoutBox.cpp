/*
 * Arranges widgets in a tree of boxes that stack their children along one axis, and reads that
 * tree from GUI data. A box may hold a widget, whose size and insets then rule over the box's own
 * copies, or hold none and just group other boxes. Load builds boxes and widgets together and
 * hangs widgets found in nested grouping boxes on the same owner. Arranging takes two passes: Fit
 * settles sizes from the leaves up, then DoArrange places boxes from the top down, since packing
 * and alignment need final sizes. CloneTree copies boxes and widgets side by side.
 */
#include "vx/gui/LayoutBox.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace vx::gui
{

using core::CVector2;
using CLayoutBox = CBaseWidget::CLayoutBox;

namespace
{

const IdString s_WidthKey("width");
const IdString s_HeightKey("height");
const IdString s_AbsPosKey("abs_pos");
const IdString s_OrientKey("orient");
const IdString s_FlexKey("flex");
const IdString s_AlignKey("align");
const IdString s_PackKey("pack");
const IdString s_AnchorKey("anchor");
const IdString s_InsetsName("insets");
const IdString s_IdKey("id");

struct SKeyword
{
    std::string_view m_Text;
    uint32_t m_Value;
};

constexpr SKeyword s_AlignWords[] = {{"stretch", CLayoutBox::AlignStretch},
                                     {"start", CLayoutBox::AlignStart},
                                     {"center", CLayoutBox::AlignCenter},
                                     {"end", CLayoutBox::AlignEnd}};
constexpr SKeyword s_PackWords[] = {
    {"start", CLayoutBox::PackStart}, {"center", CLayoutBox::PackCenter}, {"end", CLayoutBox::PackEnd}};

// A named point as fractions of a size, with 0 at the left or top and 1 at the right or bottom;
// DoArrange multiplies it by the widget's or the parent's size.
struct SAnchorWord
{
    std::string_view m_Text;
    CVector2 m_Point;
};

// In the order they are tried.
constexpr SAnchorWord s_AnchorWords[] = {{"left-top", {0.0f, 0.0f}},
                                         {"left-bottom", {0.0f, 1.0f}},
                                         {"right-top", {1.0f, 0.0f}},
                                         {"right-bottom", {1.0f, 1.0f}},
                                         {"center", {0.5f, 0.5f}}};

// The value of the keyword the attribute names; any other text leaves out as it is.
template <size_t N>
void ReadKeyword(const core::CSettingsGroup& group, const IdString& key, const SKeyword (&words)[N],
                 uint32_t& out)
{
    const std::string& text = group.GetAttribute(key);
    for (const SKeyword& word : words)
    {
        if (text == word.m_Text)
            out = word.m_Value;
    }
}

// Whether a comma in the text is directly followed by the word.
bool HasWordAfterComma(std::string_view text, std::string_view word)
{
    // The word must touch the comma: "left-top,center" matches "center", while "left-top, center"
    // with a space does not.
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1))
    {
        if (text.substr(comma + 1).starts_with(word))
            return true;
    }
    return false;
}

float Main(const CVector2& size, bool horizontal)
{
    return horizontal ? size.X : size.Y;
}

float Cross(const CVector2& size, bool horizontal)
{
    return horizontal ? size.Y : size.X;
}

// Undoes Main and Cross: FromAxes(30, 10, false) gives {10, 30}, as a vertical box has its main
// axis on Y.
CVector2 FromAxes(float main, float cross, bool horizontal)
{
    return horizontal ? CVector2{main, cross} : CVector2{cross, main};
}

CVector2 Max(const CVector2& a, const CVector2& b)
{
    return {std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The elements whose children are being loaded, outermost first (GUI loading runs on the main thread).
// Templates can hold widgets whose templates lead back to them (a button whose label is loaded from its
// own template, which holds that button again); an element met again inside itself is such a loop.
std::vector<const core::CSettingsGroup*> s_LoadingElements;

// Marks the element as loading its children while alive.
class CLoadingElement
{
public:
    explicit CLoadingElement(const core::CSettingsGroup& group) { s_LoadingElements.push_back(&group); }
    ~CLoadingElement() { s_LoadingElements.pop_back(); }
    CLoadingElement(const CLoadingElement&) = delete;
    CLoadingElement& operator=(const CLoadingElement&) = delete;

    static bool IsLoading(const core::CSettingsGroup& group)
    {
        // Compares addresses, so two separate elements with the same content do not count as a
        // loop.
        return std::find(s_LoadingElements.begin(), s_LoadingElements.end(), &group) !=
               s_LoadingElements.end();
    }
};

} // namespace

// An unknown align, pack or orient word leaves the present value, while an unreadable anchor
// clears the old one.
void CLayoutBox::Load(const core::CSettingsGroup& group, const core::CSettingsGroup& templates,
                      CBaseWidget& owner)
{
    CVector2 minimum;
    group.ReadFloat(s_WidthKey, minimum.X);
    group.ReadFloat(s_HeightKey, minimum.Y);
    // The data can raise the minimum but not lower it: a box with minimum width 50 that reads
    // width 30 keeps 50.
    m_MinSize = Max(m_MinSize, minimum);
    const CVector2 wanted = Max(GetSize(), m_MinSize);
    if (!(wanted == m_Size))
        SetSize(wanted.X, wanted.Y);

    group.ReadBool(s_AbsPosKey, m_AbsPos);
    const std::string& orient = group.GetAttribute(s_OrientKey);
    // Other text keeps the direction LoadChildren set from the element name.
    if (orient == "horizontal" || orient == "vertical")
        m_Horizontal = orient == "horizontal";
    int32_t flex = static_cast<int32_t>(m_Flex);
    if (group.ReadInt(s_FlexKey, flex))
        m_Flex = static_cast<uint32_t>(flex);
    ReadKeyword(group, s_AlignKey, s_AlignWords, m_Align);
    ReadKeyword(group, s_PackKey, s_PackWords, m_Pack);
    LoadInsets(group);
    LoadAnchor(group);
    LoadChildren(group, templates, owner);
}

void CLayoutBox::LoadInsets(const core::CSettingsGroup& group)
{
    // Only the child recorded under the name: a plain "insets" element is not read.
    const core::CSettingsGroup* insets = group.FindNamedChild(s_InsetsName, false);
    if (!insets)
        return;
    m_Insets = ReadInsets(*insets);
    // CopyWidgetInsets takes the insets back from the widget before sizes are worked out, so a
    // value stored in the box alone would be lost.
    if (m_Widget)
        m_Widget->m_Insets = m_Insets;
}

// Turns child elements into child boxes in document order. The elements hbox, vbox and spacer
// become boxes without a widget, whose contents still attach to owner; a kind registered with the
// factory becomes a widget that owner holds and whose box is placed here. Other elements are
// passed over.
void CLayoutBox::LoadChildren(const core::CSettingsGroup& group, const core::CSettingsGroup& templates,
                              CBaseWidget& owner)
{
    if (CLoadingElement::IsLoading(group))
    {
        VX_LOG("res", misc::LogError,
               "GUI element '%.*s' id '%s' holds widgets that load it again: they are left out",
               static_cast<int>(group.Name().Text().size()), group.Name().Text().data(),
               group.GetAttribute(s_IdKey).c_str());
        return;
    }
    // Lives until the method returns, so the element counts as loading during the nested box and
    // widget loads below.
    const CLoadingElement loading(group);
    const CWidgetFactory& factory = CWidgetFactory::Instance();
    for (const core::CSettingsGroup::Ptr& child : group.Children())
    {
        const std::string_view name = child->Name().Text();
        if (name == "hbox" || name == "vbox" || name == "spacer")
        {
            const Ptr box = std::make_shared<CLayoutBox>(nullptr);
            // Set before Load so that an orient attribute can override it; a spacer starts out
            // vertical.
            box->m_Horizontal = name == "hbox";
            box->Load(*child, templates, owner);
            AddChildBox(box);
            continue;
        }
        // A name too long for a kind is no kind.
        if (name.size() >= IdString::StringLen)
            continue;
        const IdString kind(name);
        if (!factory.IsRegistered(kind))
            continue;
        const misc::CPtr<CWidget> widget = factory.Create(kind);
        widget->LoadFromXml(*child, templates);
        owner.AddChild(widget);
        AddChildBox(widget->GetLayoutBox());
    }
}

// Reads which point of the widget is pinned to which point of its parent, as words or as four
// numbers: "right-top,right-bottom" and "1 0, 1 1" both give self {1, 0} and parent {1, 1}. Both
// anchors end up set or both empty, so a pair with just one known word is dropped.
void CLayoutBox::LoadAnchor(const core::CSettingsGroup& group)
{
    const std::string& text = group.GetAttribute(s_AnchorKey);
    m_SelfAnchor.reset();
    m_ParentAnchor.reset();
    for (const SAnchorWord& word : s_AnchorWords)
    {
        if (std::string_view(text).starts_with(word.m_Text))
        {
            m_SelfAnchor = word.m_Point;
            break;
        }
    }
    for (const SAnchorWord& word : s_AnchorWords)
    {
        if (HasWordAfterComma(text, word.m_Text))
        {
            m_ParentAnchor = word.m_Point;
            break;
        }
    }
    if (m_SelfAnchor && m_ParentAnchor)
        return;
    CVector2 self;
    CVector2 parent;
    const bool read = std::sscanf(text.c_str(), "%f %f, %f %f", &self.X, &self.Y, &parent.X, &parent.Y) == 4;
    const std::array<float, 4> numbers = {self.X, self.Y, parent.X, parent.Y};
    // The %f conversion also accepts texts such as "inf" and "nan", which would spread into the
    // positions computed from the anchor.
    if (read && std::all_of(numbers.begin(), numbers.end(), [](float n) { return std::isfinite(n); }))
    {
        m_SelfAnchor = self;
        m_ParentAnchor = parent;
        return;
    }
    if (read)
        VX_LOG("gui", misc::LogWarning, "Layout anchor '%s' is not four finite numbers; not anchored", text.c_str());
    m_SelfAnchor.reset();
    m_ParentAnchor.reset();
}

// The widget's size is the true one and m_Size a cached copy that each read refreshes, which is
// why the method is not const.
CVector2 CLayoutBox::GetSize()
{
    if (m_Widget)
        m_Size = m_Widget->GetSize();
    return m_Size;
}

// Clamps the request to m_MinSize. A box without a widget passes its new size on to its children
// through Distribute; one with a widget hands it to the widget and reads back what the widget
// settled on, which may differ.
void CLayoutBox::SetSize(float width, float height)
{
    m_Size = Max({width, height}, m_MinSize);
    if (!m_Widget)
    {
        Distribute();
        return;
    }
    m_Widget->SetSize(m_Size.X, m_Size.Y);
    m_Size = m_Widget->GetSize();
}

void CLayoutBox::CopyWidgetInsets()
{
    if (m_Widget)
        m_Insets = (m_Widget->m_Flags & FlagDetached) ? CInsets() : m_Widget->m_Insets;
}

// Children are read by index through a counted copy: a widget's SetSize or SetPosition may change the tree.
template <typename SizeOf> CLayoutBox::SFlow CLayoutBox::SumFlow(SizeOf sizeOf) const
{
    SFlow flow;
    // Starting at the lowest float lets the first child set the maximum. m_Cross means nothing
    // while m_Any is false, so callers check m_Any before they use FlowSize.
    flow.m_Cross = std::numeric_limits<float>::lowest();
    flow.m_MainPerFlex = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Ptr child = m_Children[i];
        // Called before the m_AbsPos test, so Fit also reaches absolute children although their
        // size does not count towards the flow.
        const CVector2 size = sizeOf(*child);
        if (child->m_AbsPos)
            continue;
        flow.m_Any = true;
        const float main = Main(size, m_Horizontal);
        flow.m_Cross = std::max(flow.m_Cross, Cross(size, m_Horizontal));
        if (child->m_Flex == 0)
        {
            flow.m_Fixed += main;
            continue;
        }
        const auto flex = static_cast<float>(child->m_Flex);
        flow.m_TotalFlex += flex;
        flow.m_MainPerFlex = std::max(flow.m_MainPerFlex, main / flex);
    }
    return flow;
}

// Turns the sums into an outer size. Flex 1 at 30 and flex 2 at 100 need 30 and 50 per unit; the
// larger, 50, times the total of 3 asks for 150, so the shares are 50 and 100 and neither child
// shrinks.
CVector2 CLayoutBox::FlowSize(const SFlow& flow)
{
    // The space that gives every flex box at least its present main size at its share.
    const float need = flow.m_TotalFlex > 0.0f ? flow.m_MainPerFlex * flow.m_TotalFlex : 0.0f;
    CopyWidgetInsets();
    const CVector2 content = FromAxes(need + flow.m_Fixed, flow.m_Cross, m_Horizontal);
    const CVector2 size = {m_Insets.m_Left + m_Insets.m_Right + content.X,
                           m_Insets.m_Top + m_Insets.m_Bottom + content.Y};
    return m_Widget ? Max(size, m_Widget->GetContentSize()) : size;
}

// Hands the inner space to the children. With 200 inside, 50 of it taken by fixed children, flex 1
// and flex 2 share the other 150 as 50 and 100. If the fixed children need more than there is, the
// shares turn negative and SetSize lifts them to the child's minimum.
void CLayoutBox::Distribute()
{
    const CVector2 size = GetSize();
    const SFlow flow = SumFlow([](CLayoutBox& child) { return child.GetSize(); });
    CopyWidgetInsets();
    const CVector2 inner = {size.X - m_Insets.m_Left - m_Insets.m_Right,
                            size.Y - m_Insets.m_Top - m_Insets.m_Bottom};
    const float innerMain = Main(inner, m_Horizontal);
    const float innerCross = Cross(inner, m_Horizontal);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Ptr child = m_Children[i];
        if (child->m_AbsPos)
            continue;
        const CVector2 current = child->GetSize();
        float main = Main(current, m_Horizontal);
        float cross = m_Align == AlignStretch ? innerCross : Cross(current, m_Horizontal);
        if (child->m_Flex != 0)
            main = (innerMain - flow.m_Fixed) * (static_cast<float>(child->m_Flex) / flow.m_TotalFlex);
        else if (m_Align != AlignStretch)
            continue;
        const CVector2 wanted = FromAxes(main, cross, m_Horizontal);
        child->SetSize(wanted.X, wanted.Y);
    }
}

// With children in the flow, the box takes the size they need, which may be smaller than before. A
// widget without such children grows to its content but does not shrink, and an empty box without
// a widget, such as a spacer, keeps its size.
void CLayoutBox::Fit()
{
    const SFlow flow = SumFlow(
        [](CLayoutBox& child)
        {
            child.Fit();
            return child.GetSize();
        });
    if (flow.m_Any)
    {
        const CVector2 size = FlowSize(flow);
        SetSize(size.X, size.Y);
        return;
    }
    if (!m_Widget)
        return;
    const CVector2 current = GetSize();
    const CVector2 wanted = Max(current, m_Widget->GetContentSize());
    if (!(wanted == current))
        SetSize(wanted.X, wanted.Y);
}

// Works out a wanted size from the children up without calling SetSize; the cached insets and size
// may still be refreshed from the widget.
CVector2 CLayoutBox::Measure()
{
    const SFlow flow = SumFlow([](CLayoutBox& child) { return child.Measure(); });
    if (flow.m_Any)
        return Max(FlowSize(flow), m_MinSize);
    if (!m_Widget)
        return {};
    m_Size = m_Widget->GetSize();
    return Max(Max(m_Widget->GetContentSize(), m_Size), m_MinSize);
}

// Places the box, then its children one after another. positionSelf is false when a parent box has
// computed the place, and true for the root of the pass and for absolute children, whose widgets
// stay put unless anchored. arrangeAll decides whether absolute children are visited.
void CLayoutBox::DoArrange(float offsetX, float offsetY, bool positionSelf, bool arrangeAll)
{
    if (CBaseWidget* widget = m_Widget)
    {
        if (!positionSelf)
        {
            widget->SetPosition(offsetX, offsetY);
        }
        else if (widget->m_Parent && m_AbsPos && m_SelfAnchor && m_ParentAnchor)
        {
            // With base 10, both anchors at 0.5, a parent 200 wide and a widget 50 wide, X becomes
            // 10 + 100 - 25 = 85: centred, then shifted by the base.
            const CVector2 parent = widget->m_Parent->GetSize();
            const CVector2 own = widget->GetSize();
            const CVector2& base = widget->m_BasePosition;
            widget->SetPosition(base.X + m_ParentAnchor->X * parent.X - m_SelfAnchor->X * own.X,
                                base.Y + m_ParentAnchor->Y * parent.Y - m_SelfAnchor->Y * own.Y);
        }
        // The children of a box with widget lie in the widget's coordinates.
        offsetX = 0.0f;
        offsetY = 0.0f;
    }

    CVector2 sum;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Ptr child = m_Children[i];
        if (child->m_AbsPos)
            continue;
        const CVector2 size = child->GetSize();
        sum = {sum.X + size.X, sum.Y + size.Y};
    }
    if (m_Widget)
    {
        CopyWidgetInsets();
        m_Size = m_Widget->GetSize();
    }
    const CVector2 inner = {m_Size.X - m_Insets.m_Left - m_Insets.m_Right,
                            m_Size.Y - m_Insets.m_Top - m_Insets.m_Bottom};
    CVector2 cursor = {m_Insets.m_Left + offsetX, m_Insets.m_Top + offsetY};
    if (m_Pack != PackStart)
    {
        // With 100 inside and children totalling 60, centre starts 20 further in and end 40.
        // Children that overflow make the free space negative, and the row then starts before the
        // inset.
        const float f = m_Pack == PackCenter ? 0.5f : 1.0f;
        (m_Horizontal ? cursor.X : cursor.Y) += (Main(inner, m_Horizontal) - Main(sum, m_Horizontal)) * f;
    }

    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Ptr child = m_Children[i];
        if (child->m_AbsPos)
        {
            if (arrangeAll)
                child->DoArrange(0.0f, 0.0f, true, true);
            continue;
        }
        CVector2 at = cursor;
        // Relies on AlignCenter and AlignEnd being the two highest values; reordering them would
        // shift the wrong children.
        if (m_Align >= AlignCenter)
        {
            const float f = m_Align == AlignCenter ? 0.5f : 1.0f;
            const float free = Cross(inner, m_Horizontal) - Cross(child->GetSize(), m_Horizontal);
            (m_Horizontal ? at.Y : at.X) += free * f;
        }
        // The cursor then advances by the child's size as read after it was arranged, in case
        // placing it changed that size.
        child->DoArrange(at.X, at.Y, false, arrangeAll);
        (m_Horizontal ? cursor.X : cursor.Y) += Main(child->GetSize(), m_Horizontal);
    }
}

// Fit must come first, as DoArrange reads finished sizes. Absolute children are sized by Fit but
// not placed.
void CLayoutBox::Arrange()
{
    Fit();
    DoArrange(0.0f, 0.0f, true, false);
}

void CLayoutBox::ArrangeAll()
{
    Fit();
    DoArrange(0.0f, 0.0f, true, true);
}

void CLayoutBox::AddChildBox(const Ptr& box)
{
    if (box)
        m_Children.push_back(box);
}

// Searches the whole subtree, since the box may sit inside nested boxes rather than directly here.
void CLayoutBox::RemoveChildBox(const Ptr& box)
{
    if (!box)
        return;
    std::erase(m_Children, box);
    for (const Ptr& child : m_Children)
        child->RemoveChildBox(box);
}

// Copies this box for newWidget, or as a plain grouping box when newWidget is null; in both cases
// root receives the cloned child widgets. Returns null if root is missing or differs from a given
// newWidget.
CLayoutBox::Ptr CLayoutBox::CloneTree(CBaseWidget* newWidget, CBaseWidget* root) const
{
    if (!root || (newWidget && newWidget != root))
        return nullptr;
    const Ptr box = newWidget ? newWidget->MakeLayoutBox() : std::make_shared<CLayoutBox>(nullptr);
    box->m_Size = m_Size;
    box->m_MinSize = m_MinSize;
    box->m_Horizontal = m_Horizontal;
    box->m_AbsPos = m_AbsPos;
    box->m_Pack = m_Pack;
    box->m_Align = m_Align;
    box->m_Flex = m_Flex;
    box->m_Insets = m_Insets;
    box->m_SelfAnchor = m_SelfAnchor;
    box->m_ParentAnchor = m_ParentAnchor;

    for (const Ptr& child : m_Children)
    {
        if (!child->m_Widget)
        {
            box->AddChildBox(child->CloneTree(nullptr, root));
            continue;
        }
        // A kind without copies is left out, and logged by CloneWidget.
        if (const misc::CPtr<CWidget> clone = CloneWidget(*child->m_Widget))
        {
            root->AddChild(clone);
            box->AddChildBox(clone->GetLayoutBox());
        }
    }

    if (newWidget && m_Widget)
    {
        newWidget->m_LayoutBox = box;
        // The source's child order, with fresh clones of the children no box lays out (those a box lays
        // out and that have no clone were left out above).
        std::vector<misc::CPtr<CWidget>> ordered;
        ordered.reserve(m_Widget->m_Children.size());
        for (const misc::CPtr<CWidget>& sourceChild : m_Widget->m_Children)
        {
            // m_CloneSource links a clone to the child it was made from, so the source's order can
            // be rebuilt even where the boxes list the children differently.
            const auto clone = std::find_if(newWidget->m_Children.begin(), newWidget->m_Children.end(),
                                            [&](const misc::CPtr<CWidget>& c)
                                            { return c->m_CloneSource == sourceChild.Get(); });
            if (clone != newWidget->m_Children.end())
            {
                ordered.push_back(*clone);
                continue;
            }
            if (LaysOut(*sourceChild))
                continue;
            if (misc::CPtr<CWidget> fresh = CloneWidget(*sourceChild))
            {
                newWidget->AddChild(fresh);
                ordered.push_back(std::move(fresh));
            }
        }
        newWidget->ReplaceChildren(std::move(ordered));
    }
    return box;
}

bool CLayoutBox::LaysOut(const CBaseWidget& widget) const
{
    return std::any_of(m_Children.begin(), m_Children.end(),
                       [&](const Ptr& child)
                       { return child->m_Widget == &widget || child->LaysOut(widget); });
}

// Boxes are shared and can outlive their widget, to which m_Widget is a bare pointer. Clearing it
// turns this into a grouping box, and the size copied from the widget goes with it.
void CLayoutBox::ForgetWidget()
{
    m_Widget = nullptr;
    m_Size = {};
}

} // namespace vx::gui
