/*
 * Builds a drop-down chooser from four child widgets: a back image, a label, a button and a list.
 * A press on the label or an event from the button toggles the list; a pick comes back through
 * OnEvent, which closes the list, copies the line's text to the label and raises this widget's own
 * selection event. The list's hidden and disabled flags are the record of open or closed, and the
 * widget's height is worked out from them. LoadLook creates the parts from a template, while
 * OnCloned finds them again by id in a copy.
 */
#include "vx/gui/ComboBoxWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/PointInsideQuad.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/misc/AsciiCase.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace vx::gui
{
namespace
{

const IdString s_ComboBoxTemplate("combobox_template");
const IdString s_IdKey("id");
const IdString s_OpenSoundKey("sound_on_open");
const IdString s_SelectSoundKey("sound_on_select");
const IdString s_LabelInsetsName("label_insets");
const IdString s_BackImageKey("back_image");

constexpr std::string_view kLineSelected = "line_selected";
constexpr std::string_view kPressed = "pressed";
constexpr std::string_view kListShowed = "list_showed";
constexpr uint32_t kHiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;

// The looks whose combo boxes are being loaded, outermost first: a look that holds a combo box of its own
// would load for good.
thread_local std::vector<const core::CSettingsGroup*> s_LoadingLooks;

misc::CPtr<CListWidget> MakeList(uint32_t eventMask)
{
    misc::CPtr<CListWidget> list = new CListWidget(NoImage(), nullptr, nullptr, CComboBoxWidget::s_ListId, 0, eventMask);
    // The list has to keep s_ListId while it loads from a look, because OnCloned searches for that
    // id. The other parts are treated the same way in LoadLook.
    list->m_IdFromXml = false;
    return list;
}

// Whether the point, in the combo box's coordinates, lies inside the child, whatever its flags.
bool IsInside(const CBaseWidget::Point& point, const CWidget* child)
{
    return child && IsPointInsideQuad(point, child->GetCorners());
}

} // namespace

const IdString CComboBoxWidget::s_LabelId("__vx_combobox_widget_label");
const IdString CComboBoxWidget::s_ButtonId("__vx_combobox_widget_button");
const IdString CComboBoxWidget::s_BackId("__vx_combobox_widget_back");
const IdString CComboBoxWidget::s_ListId("__vx_combobo_widgetx_list");

// The list made here is not yet a child; LoadLook replaces it with one that also listens to the
// wheel.
CComboBoxWidget::CComboBoxWidget(const IdString& id) : CWidget(id, 0, EventMouseDown), m_List(MakeList(0)) {}

// The part pointers are not taken over, as they would lead to the source's children. OnCloned sets
// them to the copy's own.
CComboBoxWidget::CComboBoxWidget(const CComboBoxWidget& other)
    : CWidget(other), m_OpenSound(other.m_OpenSound), m_SelectSound(other.m_SelectSound)
{
}

CComboBoxWidget::~CComboBoxWidget() = default;

float CComboBoxWidget::ButtonHeight() const
{
    return m_Button ? m_Button->GetSize().Y : 0.0f;
}

float CComboBoxWidget::ButtonWidth() const
{
    return m_Button ? m_Button->GetSize().X : 0.0f;
}

float CComboBoxWidget::ListBarWidth() const
{
    return m_List && m_List->m_ScrollWidget ? m_List->m_ScrollWidget->GetSize().X : 0.0f;
}

// Open means that both flags are clear; either one alone counts as closed.
bool CComboBoxWidget::IsListOpen() const
{
    return m_List && (m_List->m_Flags & kHiddenAndDisabled) == 0;
}

void CComboBoxWidget::ShowList(bool show)
{
    if (!m_List)
        return;
    const float width = GetSize().X;
    if (!show)
    {
        // The flags change before SetSize, which reads them to find the height. With a button 30
        // high and a list 120 high, the widget is 30 closed and 150 open; the 0 passed as height
        // is ignored.
        m_List->SetFlags(kHiddenAndDisabled);
        SetSize(width, 0.0f);
        return;
    }
    m_List->ClearFlags(kHiddenAndDisabled);
    SetSize(width, 0.0f);
    // Always downwards, directly below the field.
    m_List->SetPosition(0.0f, ButtonHeight());
    RaiseEvent(kListShowed);
}

void CComboBoxWidget::SelectLine(int32_t index)
{
    // An index past the last line changes nothing, while one below NoLine is raised to NoLine and
    // clears the selection. The label is not touched here: OnEvent updates it when the list's
    // selection event arrives.
    if (!m_List || index >= m_List->GetLineCount())
        return;
    m_List->m_SelectedLine = std::max(index, CListWidget::NoLine);
    m_List->RefreshLineColors();
    m_List->RaiseChanged();
}

void CComboBoxWidget::RaiseChanged()
{
    RaiseEvent(kLineSelected);
}

// The requested height is dropped, since it follows from the button and from whether the list is
// open.
void CComboBoxWidget::SetSize(float width, float /*height*/)
{
    const float list = IsListOpen() ? m_List->GetSize().Y : 0.0f;
    CBaseWidget::SetSize(width, ButtonHeight() + list);
}

// The widest of label, back image and list text decides, and the button is added beside it. The
// scroll bar is left out because it hangs below the button: a list of 130 with a bar of 10 needs
// 120, and a button of 20 makes 140.
core::CVector2 CComboBoxWidget::GetContentSize() const
{
    float width = m_Label ? m_Label->GetContentSize().X : 0.0f;
    if (m_Back)
        width = std::max(width, static_cast<float>(graphics::CImage::GetSize(m_Back->GetImage()).m_Width));
    if (m_List)
        width = std::max(width, m_List->GetContentSize().X - ListBarWidth());
    const core::CVector2 button = m_Button ? m_Button->GetContentSize() : core::CVector2();
    return {width + button.X, button.Y};
}

void CComboBoxWidget::OnEvent(std::string_view name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (!sender)
        return;
    // The sender is compared as well as the name, so an equally named event from another widget is
    // not mistaken for a pick.
    if (m_List && sender == m_List.Get() && misc::EqualsIgnoringAsciiCase(name, kLineSelected))
    {
        // Closing and relabelling come before RaiseChanged, so listeners find the box already in
        // its new state.
        ShowList(false);
        const int32_t line = m_List->m_SelectedLine;
        if (m_Label)
            m_Label->SetText(line == CListWidget::NoLine ? std::u16string() : m_List->GetLineText(line));
        RaiseChanged();
    }
    else if (m_Button && sender == m_Button.Get() && misc::EqualsIgnoringAsciiCase(name, kPressed))
    {
        // The button plays its own sound.
        ShowList(!IsListOpen());
    }
}

bool CComboBoxWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Taken before the children see the press, because a pick closes the list during that call and
    // the change of flags is the only trace of it here.
    const uint32_t listFlags = m_List ? m_List->m_Flags : 0;
    // The children always get the press hit-tested, in either delivery.
    bool taken = CBaseWidget::OnMouseDown(point, button, modifiers, false);
    const bool onLabel = IsInside(point, m_Label.Get());
    // Only the direct delivery toggles, so a press that also arrives as a listener does not open
    // the list and close it again.
    if (!listener && onLabel)
    {
        const bool open = IsListOpen();
        if (!open)
            PlayGuiSound(m_OpenSound);
        ShowList(!open);
        taken = true;
    }
    // These tests ignore the flags, which matters for a list that the pick has just hidden.
    const bool onList = IsInside(point, m_List.Get());
    const bool onButton = IsInside(point, m_Button.Get());
    // The list changed its flags: one of its lines was picked and closed it.
    if (m_List && m_List->m_Flags != listFlags && onList && !onButton && !onLabel)
        PlayGuiSound(m_SelectSound);
    // A press outside the parts closes the list, in either delivery.
    if (!onLabel && !onList && !onButton)
        ShowList(false);
    return taken;
}

void CComboBoxWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindTemplate(templates, s_ComboBoxTemplate, group);
    const bool isTemplate = &look != &core::g_EmptySettingsGroup;
    // Looks are told apart by address. The shared empty group is exempt, since boxes without a
    // template all get it and would otherwise block one another when nested. Returning here skips
    // the base load too, and no parts are made.
    if (isTemplate && std::find(s_LoadingLooks.begin(), s_LoadingLooks.end(), &look) != s_LoadingLooks.end())
    {
        VX_LOG("gui", misc::LogWarning, "Combo box '%s': template '%s' holds a combo box of itself; not loaded",
               group.GetAttribute(s_IdKey).c_str(), group.GetAttribute(s_ComboBoxTemplate).c_str());
        return;
    }
    // The push and pop must bracket LoadLook, as nested combo boxes are loaded inside it.
    if (isTemplate)
        s_LoadingLooks.push_back(&look);
    LoadLook(group, look, templates);
    if (isTemplate)
        s_LoadingLooks.pop_back();
    CWidget::LoadFromXml(group, templates);
}

void CComboBoxWidget::LoadLook(const core::CSettingsGroup& group, const core::CSettingsGroup& look,
                               const core::CSettingsGroup& templates)
{
    m_OpenSound = look.GetAttributeId(s_OpenSoundKey);
    m_SelectSound = look.GetAttributeId(s_SelectSoundKey);
    // On a repeated load the old parts leave first, because the new ones carry the same ids. The
    // copied pointers keep each part alive while it is being removed.
    for (const misc::CPtr<CWidget>& old : {misc::CPtr<CWidget>(m_Back), misc::CPtr<CWidget>(m_Label),
                                           misc::CPtr<CWidget>(m_Button), misc::CPtr<CWidget>(m_List)})
        RemoveChild(old);
    RemoveDetachedChildren();

    m_Button = new CButtonWidget(NoImage(), nullptr, s_ButtonId);
    m_Button->m_IdFromXml = false;
    m_Button->LoadFromXml(look, templates);
    m_Label = new CLabelWidget(nullptr, std::u16string(), s_LabelId);
    m_Label->m_IdFromXml = false;
    m_Label->LoadFromXml(look, templates);
    m_Label->m_Insets = ReadInsets(FindNamedGroup(look, s_LabelInsetsName));
    m_Back = new CImageWidget(look.GetAttributeId(s_BackImageKey), s_BackId);
    m_Back->m_IdFromXml = false;
    m_Back->GetImage().m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    // The list also hears the wheel anywhere while it is open.
    m_List = MakeList(EventMouseWheel);
    m_List->LoadFromXml(look, templates);
    // Height, lines and selection come from the element and the styling from the look, so boxes
    // that share a template can offer different choices.
    m_List->m_ListHeight = CListWidget::ReadListHeight(group);
    // Hidden before the first SetSize below, so the closed height is what the parts are laid out
    // against.
    m_List->SetFlags(kHiddenAndDisabled);
    m_Label->SetColor(m_List->m_Colors[CListWidget::ColorTextNormal]);
    m_List->AddLines(group);

    // Measuring has to wait for the lines, which may be the widest content. The parts are then
    // sized and placed by hand before they become children.
    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    const core::CVector2 size = GetSize();
    m_Label->SetSize(size.X - ButtonWidth(), size.Y);
    m_Label->m_Anchors = AnchorLeft | AnchorRight | AnchorTop;
    m_Back->SetSize(m_Label->GetSize().X, size.Y);
    m_Back->m_Anchors = AnchorLeft | AnchorRight | AnchorTop;
    m_Button->m_Anchors = AnchorRight | AnchorTop;
    m_Button->SetPosition(m_Label->GetSize().X, 0.0f);
    // The list reaches under the button by the width of its bar. In a box of 140 with a button of
    // 20 and a bar of 10, the label is 120 wide and the list 130.
    m_List->SetSize(size.X - ButtonWidth() + ListBarWidth(), m_List->GetContentSize().Y);
    m_List->m_Anchors = AnchorLeft | AnchorRight | AnchorTop;
    AddChild(m_Back);
    AddChild(m_Label);
    AddChild(m_Button);
    AddChild(m_List);

    // Selecting comes last: the list must already be a child for its event to reach OnEvent and
    // fill the label.
    int32_t selected = CListWidget::NoLine;
    if (CListWidget::ReadSelected(group, m_List->GetLineCount(), selected))
        SelectLine(selected);
}

void CComboBoxWidget::OnCloned(const CBaseWidget& /*source*/)
{
    m_Label = FindPart<CLabelWidget>(s_LabelId);
    m_Button = FindPart<CButtonWidget>(s_ButtonId);
    m_Back = FindPart<CImageWidget>(s_BackId);
    m_List = FindPart<CListWidget>(s_ListId);
}

res::Result CComboBoxWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_Label.Get(), m_Button.Get(), m_Back.Get(), m_List.Get()}) != res::ResOk)
        return res::ResFailed;
    CollectSounds(out, {&m_OpenSound, &m_SelectSound});
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
