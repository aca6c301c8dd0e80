/*
 * Builds a message box from a layout, removes the buttons its mode does not use and turns a press
 * into a callback. Setup fills the raw button and label pointers that the other methods rely on. A
 * press goes through OnEvent, which starts the closing effect; OnButton then picks the callback by
 * the sender's id. The message id is stored, so a rebuild can show the text again.
 */
#include "Common/UI/GenericDialog.h"

#include "Common/UI/Widget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

#include <utility>

namespace game
{
namespace
{

const vx::IdString s_GuiAsset("gui");
const vx::IdString s_WindowElement("window");
const vx::IdString s_Layout("generic_dialog_without_title");
const vx::IdString s_MessageId("message_label");

// In the order of CGenericDialog::Button.
const vx::IdString s_ButtonIds[CGenericDialog::ButtonCount] = {
    vx::IdString("ok_button"), vx::IdString("cancel_button"), vx::IdString("yes_button"), vx::IdString("no_button")};

// The buttons each mode shows.
constexpr bool s_Shown[][CGenericDialog::ButtonCount] = {
    {true, false, false, false}, // ModeOk
    {true, true, false, false},  // ModeOkCancel
    {false, false, true, true},  // ModeYesNo
};

// The mode indexes s_Shown, so a value such as 7 or -1 must not get through; it becomes ModeOk
// after the assertion.
int KnownMode(int mode)
{
    const bool known = mode >= CGenericDialog::ModeOk && mode <= CGenericDialog::ModeYesNo;
    VX_ASSERT_MSG(known, u"mode >= 0 && mode <= 2 (%d)", mode);
    return known ? mode : CGenericDialog::ModeOk;
}

} // namespace

vx::misc::CPtr<CGenericDialog> CGenericDialog::Create(int mode)
{
    return new CGenericDialog(mode);
}

CGenericDialog::CGenericDialog(int mode) : m_Mode(KnownMode(mode))
{
    // A virtual call in a constructor runs this class's Setup, not an override in a derived class.
    Setup();
}

void CGenericDialog::Setup()
{
    // Setup can run again, and the old pointers would then lead to widgets of the former layout.
    m_Buttons.fill(nullptr);
    m_Message = nullptr;
    VX_ASSERT_MSG(g_GuiFactory != 0, u"g_GuiFactory != 0");
    if (g_GuiFactory)
    {
        const vx::core::CSettingsGroup* layout = g_GuiFactory->FindGuiGroup(s_GuiAsset, s_WindowElement, s_Layout.Text());
        const vx::core::CSettingsGroup* templates = g_GuiFactory->GetTemplates(s_GuiAsset);
        // The shared empty group counts as missing too. The dialog then goes on without the
        // layout, which is why the code below checks its widgets for null.
        if (layout && layout != &vx::core::g_EmptySettingsGroup && templates)
            LoadFromXml(*layout, *templates);
        else
            VX_LOG("game", vx::misc::LogError, "The dialog's layout '%s' is missing from the Gui '%s'",
                   s_Layout.CStr(), s_GuiAsset.CStr());
    }

    for (size_t i = 0; i < ButtonCount; ++i)
    {
        vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(s_ButtonIds[i]);
        // In ModeYesNo the first two buttons are detached and the last two stored. A button the
        // layout lacks is stored as null.
        if (!button || s_Shown[m_Mode][i])
        {
            m_Buttons[i] = button;
            continue;
        }
        // The layout drops it at its next update.
        button->SetFlags(FlagHidden | FlagDetached);
    }
    m_Message = GetWidget<vx::gui::CLabelWidget>(s_MessageId);
    ArrangeWholeBox(*this);
    // An OK 100 wide in a dialog 300 wide goes to x = 100; its y stays as it was.
    if (vx::gui::CButtonWidget* ok = m_Buttons[ButtonOk]; ok && m_Mode == ModeOk)
        ok->SetPosition((GetSize().X - ok->GetSize().X) * 0.5f, ok->GetPosition().Y);
    // During construction the id is still 0, so the layout's own text is left alone until
    // SetMessage is called.
    if (m_MessageId != 0)
        ShowMessage();
}

CGenericDialog& CGenericDialog::SetMessage(int32_t stringId)
{
    m_MessageId = stringId;
    ShowMessage();
    return *this;
}

void CGenericDialog::ShowMessage()
{
    VX_ASSERT_MSG(g_StringsFactory != 0, u"g_StringsFactory != 0");
    if (!m_Message)
        return;
    // Without a string table the text is emptied, as for id 0.
    m_Message->SetText(m_MessageId != 0 && g_StringsFactory ? g_StringsFactory->GetString(m_MessageId) : u"");
}

CGenericDialog& CGenericDialog::SetOnAccept(Callback callback)
{
    // A later callback replaces the earlier one; returning the dialog lets the setters be chained.
    m_OnAccept = std::move(callback);
    return *this;
}

CGenericDialog& CGenericDialog::SetOnDecline(Callback callback)
{
    m_OnDecline = std::move(callback);
    return *this;
}

void CGenericDialog::Open()
{
    CWindow::Open();
    CenterInParent();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CGenericDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed)
        return;
    // The sender stays alive until its callback, even when the layout drops it meanwhile.
    CloseWithEffect([this, pressed = vx::misc::CPtr<vx::gui::CWidget>(sender)] { OnButton(pressed.Get()); });
}

void CGenericDialog::OnButton(const vx::gui::CWidget* sender)
{
    if (!sender)
        return;
    const vx::core::CSettingsKey id = sender->GetId();
    Callback callback;
    // The id decides, not m_Buttons, so this works without asking for the mode. With another id
    // the callback stays empty.
    if (id.Equals(s_ButtonIds[ButtonOk]) || id.Equals(s_ButtonIds[ButtonYes]))
        callback = m_OnAccept;
    else if (id.Equals(s_ButtonIds[ButtonCancel]) || id.Equals(s_ButtonIds[ButtonNo]))
        callback = m_OnDecline;
    // A copy: the callback may drop the dialog.
    if (callback)
        callback();
}

bool CGenericDialog::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    if (key == vx::gui::KeyReturn)
    {
        // Taking the way of a click gives Enter the same closing effect; the key counts as handled
        // and does not reach CWindow.
        OnEvent(vx::gui::CPushBehaviour::EventPressed, m_Buttons[ButtonOk]);
        return true;
    }
    return CWindow::OnKeyDown(key, modifiers, keyData, listener);
}

void CGenericDialog::DismissAndDisable(vx::gui::CBaseWidget* /*widget*/)
{
    // The null sender makes OnButton return early, so neither callback runs.
    OnEvent(vx::gui::CPushBehaviour::EventPressed, nullptr);
}

} // namespace game
