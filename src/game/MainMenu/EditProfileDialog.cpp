/*
 * Takes a name from an edit field and either renames a given profile or adds a new one and makes
 * it current. Each text change switches OK on or off; OK or Enter turns the text into its stored
 * form and compares it with the other profiles. A free name is stored and saved, the parent window
 * and the callback are told, and the dialog leaves; a taken one only raises a message. m_IsRename
 * picks between the two uses, and m_Leaving lets the closing begin just once.
 */
#include "MainMenu/EditProfileDialog.h"

#include "Awards/AwardWidget.h"
#include "Common/UI/GenericDialog.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/CharClass.h"
#include "vx/misc/Log.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_OkId("ok_button");
const vx::IdString s_CancelId("cancel_button");
const vx::IdString s_MessageId("message_label");
const vx::IdString s_EditId("edit");
constexpr std::string_view s_TextChanged = "text_changed";
constexpr size_t s_MaxNameUnits = CProfile::Name::Capacity() - 1;

// Covers the range below the space, and DEL with the block after it. The line feed that
// IsNameCharacter lets through is among them, so it never gets into a stored name.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Works unit by unit for comparison only; the stored name keeps its letter case.
std::u16string Lowered(std::u16string_view text)
{
    const vx::misc::CCharClass& classes = vx::misc::CCharClass::Instance();
    std::u16string lowered(text);
    for (char16_t& c : lowered)
        c = classes.ToLower(c);
    return lowered;
}

// A child of another type fails both checks, a missing one only the second. The result is null
// either way, so a caller tests it before use.
template <typename T>
T* FindLayoutPart(const vx::gui::CBaseWidget& dialog, const vx::IdString& id, const char16_t* kind,
                  const char16_t* present)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = dialog.FindChild(id, true);
    T* const part = dynamic_cast<T*>(widget.Get());
    VX_ASSERT_MSG(!widget || part, kind);
    VX_ASSERT_MSG(part, present);
    return part;
}

} // namespace

const vx::IdString CEditProfileDialog::LayoutId("edit_profile_dialog");

bool CEditProfileDialog::IsNameCharacter(char16_t character)
{
    return character == u'-' || character == u'\n' || vx::misc::CCharClass::Instance().IsAlnum(character);
}

// "Ca$h" with a line feed after it becomes "CaSh". A text of control characters alone gives an
// empty name, which OnOk does not store.
CProfile::Name CEditProfileDialog::StoredName(std::u16string_view text)
{
    std::u16string name;
    for (const char16_t c : text)
    {
        if (IsControl(c))
            continue;
        name.push_back(c == u'$' ? u'S' : c);
    }
    // Thirteen letters and a surrogate pair make 15 units: the cut to 14 leaves half the pair at
    // the end, and dropping that leaves the 13 letters.
    if (name.size() > s_MaxNameUnits)
        name.resize(s_MaxNameUnits);
    // The first half of a pair cut off here, or by the field, is dropped too.
    if (!name.empty() && IsHighSurrogate(name.back()))
        name.pop_back();
    return CProfile::Name(std::u16string_view(name));
}

CEditProfileDialog::CEditProfileDialog()
{
    Setup();
}

// Setup reads both members, so they are set before the body runs.
CEditProfileDialog::CEditProfileDialog(CProfile& profile) : m_IsRename(true), m_Profile(&profile)
{
    Setup();
}

CEditProfileDialog& CEditProfileDialog::SetOnOk(std::function<void()> onOk)
{
    m_OnOk = std::move(onOk);
    return *this;
}

void CEditProfileDialog::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The edit-profile dialog's layout '%s' is missing",
               LayoutId.CStr());
    CWindow::Setup();
    m_Buttons[0] = FindLayoutPart<vx::gui::CButtonWidget>(
        *this, s_OkId, u"dynamic_cast<CButtonWidget*>(__widget.get())", u"m_Buttons[i]");
    m_Buttons[1] = FindLayoutPart<vx::gui::CButtonWidget>(
        *this, s_CancelId, u"dynamic_cast<CButtonWidget*>(__widget.get())", u"m_Buttons[i]");
    m_Message = FindLayoutPart<vx::gui::CLabelWidget>(
        *this, s_MessageId, u"dynamic_cast<CLabelWidget*>(__widget.get())", u"m_Message");
    m_Edit = GetWidget<vx::gui::CEditWidget>(s_EditId);
    // Without the field the dialog can still be left, but OnOk stores nothing.
    if (!m_Edit)
        return;
    m_Edit->SetCharFilter(&IsNameCharacter);
    if (m_IsRename)
        m_Edit->SetText(std::u16string(m_Profile->GetName().Text()));
    // Set here as well, so OK's first state does not depend on SetText raising an event.
    if (m_Buttons[0])
        SetButtonEnabled(*m_Buttons[0], !m_Edit->GetText().empty());
    SetFocus(m_Edit);
}

void CEditProfileDialog::Open()
{
    CWindow::Open();
    CenterInParent();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CEditProfileDialog::Dismiss()
{
    Leave();
}

void CEditProfileDialog::Leave()
{
    // A second press or Escape during the hide effect must not start another close. OnOk tests the
    // same flag, so a name is not stored twice.
    if (m_Leaving)
        return;
    m_Leaving = true;
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
}

void CEditProfileDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == s_TextChanged)
    {
        if (m_Edit && sender == m_Edit && m_Buttons[0])
            SetButtonEnabled(*m_Buttons[0], !m_Edit->GetText().empty());
        return;
    }
    if (name != vx::gui::CPushBehaviour::EventPressed)
        return;
    // A null sender leaves too. Enter passes the OK button as sender, so with that button absent
    // from the layout it leaves instead of storing.
    if (sender && sender->GetId().Equals(s_OkId))
        OnOk();
    else
        Leave();
}

bool CEditProfileDialog::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    if (key != vx::gui::KeyReturn)
        return CWindow::OnKeyDown(key, modifiers, keyData, listener);
    // Enter does not go through the button's disabled state, so the empty field is tested here.
    if (!m_Edit || m_Edit->GetText().empty())
        return false;
    if (const vx::misc::CPtr<vx::gui::CWindow> message = GetModal())
        message->OnKeyDown(key, modifiers, keyData, listener);
    else
        OnEvent(vx::gui::CPushBehaviour::EventPressed, m_Buttons[0]);
    return true;
}

bool CEditProfileDialog::IsNameTaken(const CProfile::Name& name) const
{
    const CProfileManager& profiles = CProfileManager::Instance();
    const std::u16string lowered = Lowered(name.Text());
    for (size_t i = 0; i < profiles.GetProfileCount(); ++i)
    {
        const CProfile* other = profiles.GetProfile(i);
        // Skipping the edited profile lets a rename change just the letter case, "anna" to "Anna".
        // For a new name m_Profile is null and every profile is compared.
        if (other && other != m_Profile && Lowered(other->GetName().Text()) == lowered)
            return true;
    }
    return false;
}

void CEditProfileDialog::OnOk()
{
    if (m_Leaving || !m_Edit)
        return;
    const CProfile::Name name = StoredName(m_Edit->GetText());
    // The field can hold text that stores as nothing, a lone line feed for instance; the dialog
    // then stays open.
    if (name.IsEmpty())
        return;
    if (IsNameTaken(name))
    {
        const vx::misc::CPtr<CGenericDialog> message = CGenericDialog::Create(CGenericDialog::ModeOk);
        message->SetMessage(DuplicateNameMessage);
        ShowModal(message);
        return;
    }
    CProfileManager& profiles = CProfileManager::Instance();
    if (m_IsRename)
        m_Profile->SetName(name);
    else
    {
        CProfile* const added = profiles.GetProfileCount() < CProfileManager::MaxProfilesCount
                                    ? profiles.AddProfile(name)
                                    : nullptr;
        // Null when the profiles are at their maximum or when AddProfile gives none; the dialog
        // leaves without saving or calling back.
        if (!added)
        {
            VX_LOG("game", vx::misc::LogWarning, "No new profile: the game holds %zu profiles already",
                   profiles.GetProfileCount());
            Leave();
            return;
        }
        m_Profile = added;
        // Becoming current applies the new profile's volumes and cursors.
        profiles.SetCurrentProfile(added);
    }
    // Saving follows the name and the choice of current profile, so both are set by then. The
    // parent and the callback hear of it afterwards, while the dialog has not yet begun to close.
    profiles.SaveSettings();
    if (vx::gui::CWindow* parent = GetParentWindow())
        parent->OnEvent(EventProfilesModified, nullptr);
    if (m_OnOk)
        m_OnOk();
    Leave();
}

} // namespace game
