/*
 * Builds a row or a column of tab buttons with one panel for each, and shows one panel at a time.
 * LoadFromXml makes buttons and panels from the settings, ArrangePanels gives the panels a common
 * size, and PlaceBackground lays an image behind them. From then on a button's pressed event
 * reaches OnEvent, which finds the tab and has SelectTab swap the panels and tell listeners. The
 * selection is an index into m_Tabs, or NoTab.
 */
#include "vx/gui/TabWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PartDependencies.h"
#include "vx/misc/AsciiCase.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace vx::gui
{
namespace
{

const IdString s_TabTemplate("tab_template");
const IdString s_TabInsetsName("tab_insets");
const IdString s_TabOffsetLeftKey("tab_offset_left");
const IdString s_TabOffsetRightKey("tab_offset_right");
const IdString s_TabOffsetBottomKey("tab_offset_bottom");
const IdString s_TabSpaceKey("tab_space");
const IdString s_AlignmentLeftKey("alignment_left");
const IdString s_BackImageKey("back_image");
const IdString s_TabsName("tabs");
const IdString s_TabName("tab");
const IdString s_CaptionKey("caption");
const IdString s_SelectedKey("selected");

constexpr std::string_view kPressed = "pressed";
constexpr std::string_view kPanelSelected = "panel_selected";
constexpr uint32_t kHiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;
constexpr uint32_t kPanelLayer = 2;
constexpr uint32_t kBackLayer = 1;
// The highest value the type holds, so the selected button stands above the layers TabLayer gives
// the others.
constexpr uint32_t kSelectedLayer = UINT32_MAX;

} // namespace

CTabWidget::CTabWidget(const IdString& id) : CWidget(id) {}

CTabWidget::~CTabWidget() = default;

// Counts down from the first tab, so an earlier button overlaps a later one and the last still
// stands above the panels. Three tabs get layers 5, 4 and 3, over kPanelLayer 2 and kBackLayer 1.
uint32_t CTabWidget::TabLayer(size_t index) const
{
    return static_cast<uint32_t>(m_Tabs.size() + 2 - index);
}

// Ignores an index that is out of range or already selected, so no event is raised for those.
void CTabWidget::SelectTab(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Tabs.size() || index == m_Selected)
        return;
    const STab& tab = m_Tabs[index];
    tab.m_Panel->ClearFlags(kHiddenAndDisabled);
    // Disabled, it shows its disabled look and cannot be pressed again.
    tab.m_Button->SetDisabled(true);
    tab.m_Button->SetLayer(kSelectedLayer);
    if (m_Selected != NoTab)
    {
        const STab& old = m_Tabs[m_Selected];
        old.m_Panel->SetFlags(kHiddenAndDisabled);
        old.m_Button->SetDisabled(false);
        old.m_Button->SetLayer(TabLayer(static_cast<size_t>(m_Selected)));
    }
    // Stored before the event, so a listener that asks for the selection gets the new index.
    m_Selected = index;
    RaiseChanged();
}

void CTabWidget::RaiseChanged()
{
    RaiseEvent(kPanelSelected);
}

// Measures by the last tab, because ArrangePanels gives the panels one size. A panel of 300 by 196
// below a button 30 high gives 300 by 226.
core::CVector2 CTabWidget::GetContentSize() const
{
    if (m_Tabs.empty())
        return {};
    const core::CVector2& panel = m_Tabs.back().m_Panel->GetSize();
    const core::CVector2& button = m_Tabs.back().m_Button->GetSize();
    if (m_AlignmentLeft)
        return {panel.X + button.X, panel.Y};
    return {panel.X, panel.Y + button.Y};
}

// Matches the sender by identity, so a pressed event from some button inside a panel does not
// switch tabs.
void CTabWidget::OnEvent(std::string_view name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (!sender || !misc::EqualsIgnoringAsciiCase(name, kPressed))
        return;
    const auto found = std::find_if(m_Tabs.begin(), m_Tabs.end(),
                                    [&](const STab& tab) { return tab.m_Button.Get() == sender; });
    if (found != m_Tabs.end())
        SelectTab(static_cast<int32_t>(found - m_Tabs.begin()));
}

// Takes the largest size called for by the background image, the end of the last button plus
// m_TabOffsetRight, and the measured content of the panels. The background reaches
// m_TabOffsetBottom under the buttons, so the panels get that much less of it: an image of 300 by
// 200 with an offset of 4 leaves 300 by 196.
void CTabWidget::ArrangePanels()
{
    if (m_Tabs.empty())
        return;
    const core::CVector2& back = m_Back->GetSize();
    const CButtonWidget& last = *m_Tabs.back().m_Button;
    float width = 0.0f;
    float height = 0.0f;
    if (m_AlignmentLeft)
    {
        width = back.X - m_TabOffsetBottom;
        height = std::max(back.Y, last.m_Position.Y + last.GetSize().Y + m_TabOffsetRight);
    }
    else
    {
        width = std::max(back.X, last.m_Position.X + last.GetSize().X + m_TabOffsetRight);
        height = back.Y - m_TabOffsetBottom;
    }
    for (const STab& tab : m_Tabs)
    {
        if (const LayoutBoxPtr box = tab.m_Panel->GetLayoutBox())
        {
            const core::CVector2 wanted = box->Measure();
            width = std::max(width, wanted.X);
            height = std::max(height, wanted.Y);
        }
    }
    // Sizing lays each panel's box out again in place.
    for (const STab& tab : m_Tabs)
        tab.m_Panel->SetSize(width, height);
}

// Needs at least one tab, because it reads the last panel's position. With panels at y 30, an
// offset of 4 and a widget 226 high, the background lies at y 26 and is 200 high.
void CTabWidget::PlaceBackground()
{
    const core::CVector2& size = GetSize();
    const core::CVector2& panel = m_Tabs.back().m_Panel->m_Position;
    m_Back->SetLayer(kBackLayer);
    m_Back->GetImage().m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    m_Back->m_Anchors = AnchorAll;
    if (m_AlignmentLeft)
    {
        m_Back->SetPosition(panel.X - m_TabOffsetBottom, 0.0f);
        m_Back->SetSize(size.X - panel.X + m_TabOffsetBottom, size.Y);
    }
    else
    {
        m_Back->SetPosition(0.0f, panel.Y - m_TabOffsetBottom);
        m_Back->SetSize(size.X, size.Y - panel.Y + m_TabOffsetBottom);
    }
    AddChild(m_Back);
}

void CTabWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindTemplate(templates, s_TabTemplate, group);
    const core::CSettingsGroup* insetsGroup = look.FindChild(s_TabInsetsName, false);
    const CInsets insets = insetsGroup ? ReadInsets(*insetsGroup) : CInsets();
    look.ReadFloat(s_TabOffsetLeftKey, m_TabOffsetLeft);
    look.ReadFloat(s_TabOffsetRightKey, m_TabOffsetRight);
    look.ReadFloat(s_TabOffsetBottomKey, m_TabOffsetBottom);
    const float space = look.GetFloat(s_TabSpaceKey);
    look.ReadBool(s_AlignmentLeftKey, m_AlignmentLeft);

    // A second load starts from no tabs.
    for (const STab& tab : m_Tabs)
    {
        RemoveChild(tab.m_Button);
        RemoveChild(tab.m_Panel);
    }
    RemoveChild(m_Back);
    m_Tabs.clear();
    m_Selected = NoTab;

    const core::CSettingsGroup* tabs = group.FindChild(s_TabsName, false);
    // With a left offset of 10, buttons 80 wide and a tab space of 5, the tabs start at 10, 85 and
    // 160.
    float next = m_TabOffsetLeft;
    for (size_t i = 0; tabs && i < tabs->Children().size(); ++i)
    {
        const core::CSettingsGroup& element = *tabs->Children()[i];
        if (!element.Name().Equals(s_TabName))
            continue;
        STab tab;
        tab.m_Button = new CButtonWidget();
        tab.m_Button->LoadFromXml(look, templates);
        tab.m_Button->m_Anchors = AnchorLeft | AnchorTop;
        if (const misc::CPtr<CLabelWidget>& label = tab.m_Button->GetLabel())
            label->SetText(misc::AnsiToWide(element.GetString(s_CaptionKey)));
        const core::CVector2 content = tab.m_Button->GetContentSize();
        tab.m_Button->SetSize(content.X, content.Y);
        const core::CVector2& button = tab.m_Button->GetSize();
        // Each tab starts where the previous one ends, less the overlap.
        if (m_AlignmentLeft)
        {
            tab.m_Button->SetPosition(0.0f, next);
            next += button.Y - space;
        }
        else
        {
            tab.m_Button->SetPosition(next, 0.0f);
            next += button.X - space;
        }

        tab.m_Panel = new CWidget();
        tab.m_Panel->LoadFromXml(element, templates);
        tab.m_Panel->m_Insets = insets;
        if (m_AlignmentLeft)
            tab.m_Panel->SetPosition(button.X, 0.0f);
        else
            tab.m_Panel->SetPosition(0.0f, button.Y);
        tab.m_Panel->SetLayer(kPanelLayer);
        m_Tabs.push_back(std::move(tab));
    }
    // The layers depend on the final number of tabs, so they wait until the loop above is done.
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        m_Tabs[i].m_Button->SetLayer(TabLayer(i));
    // In a column the buttons all get the width of the widest one, and the panels start where it
    // ends.
    if (m_AlignmentLeft)
    {
        float widest = 0.0f;
        for (const STab& tab : m_Tabs)
            widest = std::max(widest, tab.m_Button->GetSize().X);
        for (const STab& tab : m_Tabs)
        {
            tab.m_Button->SetSize(widest, tab.m_Button->GetSize().Y);
            tab.m_Panel->SetPosition(widest, 0.0f);
        }
    }
    if (m_Tabs.empty())
        return;

    m_Back = new CImageWidget(look.GetAttributeId(s_BackImageKey));
    for (const STab& tab : m_Tabs)
    {
        tab.m_Panel->m_Anchors = AnchorAll;
        AddChild(tab.m_Button);
    }
    // The order matters: GetContentSize reads the panel sizes that ArrangePanels sets, and
    // PlaceBackground reads the widget size taken from it.
    ArrangePanels();
    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    PlaceBackground();
    // The panels become children only now, so the SetSize above does not reach them as children.
    for (const STab& tab : m_Tabs)
    {
        tab.m_Panel->SetFlags(kHiddenAndDisabled);
        AddChild(tab.m_Panel);
    }
    // The first tab is the default. An index out of range leaves every panel hidden, since
    // SelectTab ignores it.
    int32_t selected = 0;
    group.ReadInt(s_SelectedKey, selected);
    SelectTab(selected);
    CWidget::LoadFromXml(group, templates);
}

// Asks the background first, then each tab's button and panel, and stops at the first failure.
res::Result CTabWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_Back.Get()}) != res::ResOk)
        return res::ResFailed;
    for (const STab& tab : m_Tabs)
    {
        if (CollectPartDependencies(out, {tab.m_Button.Get(), tab.m_Panel.Get()}) != res::ResOk)
            return res::ResFailed;
    }
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
