/*
 * Types names into the profile name dialog, leaves it in different ways and checks what reaches
 * the profile manager. Show opens the dialog for a new name or for renaming and runs 700 ms of
 * frames before a test acts on it. The outcome is then read from the stored profiles, the count of
 * OK callbacks, the notes the parent heard and the dialog's detached flag. Storing happens at once
 * but leaving takes frames, so tests run another 700 ms before they ask whether the dialog has
 * left. Tests that show several dialogs close the parent's modal window between them.
 */
#include "MainMenu/EditProfileDialog.h"

#include "Common/UI/GenericDialog.h"

#include "ProfilesUiFixture.h"

#include "support/LogCapture.h"

#include "vx/gui/EditWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/misc/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

class EditProfileDialogTest : public CProfilesUiFixture
{
protected:
    // A dialog for a new name (or renaming the profile) over the parent, its OK callback counted.
    CEditProfileDialog& Show(CProfile* renamed = nullptr)
    {
        // The constructor chosen decides the mode: with a profile the dialog renames it, without
        // one it makes a new profile.
        m_Dialog = renamed ? new CEditProfileDialog(*renamed) : new CEditProfileDialog();
        m_Dialog->SetOnOk([this] { ++m_OkCalls; });
        m_Parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(m_Dialog.Get()));
        Run(700);
        return *m_Dialog;
    }
    // Read through the fixture's own pointer, which still holds the dialog after the parent has
    // let it go.
    bool Left() const { return (m_Dialog->m_Flags & vx::gui::CBaseWidget::FlagDetached) != 0; }
    // The name stored for a new profile typed as text.
    std::u16string StoredFor(const std::u16string& text)
    {
        // With no profiles left, a current one afterwards can only be the one this dialog stored,
        // and none means that nothing was stored.
        m_Profiles.ClearProfiles();
        CEditProfileDialog& dialog = Show();
        dialog.GetEdit()->SetText(text);
        Press(dialog, "ok_button");
        const CProfile* current = m_Profiles.GetCurrentProfile();
        return current ? std::u16string(current->GetName().Text()) : u"<nothing stored>";
    }

    vx::misc::CPtr<CEditProfileDialog> m_Dialog;
    // Show doesn't reset it, so a test that shows more than one dialog and reads the count sets it
    // to 0 each time.
    int m_OkCalls = 0;
};

TEST_F(EditProfileDialogTest, ANameTakesLettersAndDigitsOfEveryScriptAndTheHyphen)
{
    struct SCharCase
    {
        char16_t m_Character;
        bool m_Taken;
    };
    constexpr SCharCase cases[] = {
        {u'a', true},      {u'Z', true},  {u'7', true},  {u'\u00E9', true}, // é
        {u'\u0416', true},                                                  // Ж
        {u'\u0661', true},                                                  // Arabic-Indic one
        {u'-', true},      {u' ', false}, {u'_', false}, {u'$', false},     {u'.', false}, {u'\t', false},
    };
    for (const SCharCase& c : cases)
        EXPECT_EQ(CEditProfileDialog::IsNameCharacter(c.m_Character), c.m_Taken)
            << "U+" << std::hex << int(c.m_Character);

    // The field itself uses the filter, and OK follows its text.
    CEditProfileDialog& dialog = Show();
    // OK is disabled as long as the field is empty. Refused characters leave it so, "a" and "-"
    // enable it, and two backspaces take "a-" back to empty and disable it again.
    EXPECT_TRUE(Disabled(dialog.GetOkButton())) << "an empty new name";
    EXPECT_FALSE(dialog.GetEdit()->OnChar(u'$', 0, 0, false));
    EXPECT_FALSE(dialog.GetEdit()->OnChar(u' ', 0, 0, false));
    EXPECT_TRUE(Disabled(dialog.GetOkButton()));
    EXPECT_TRUE(dialog.GetEdit()->OnChar(u'a', 0, 0, false));
    EXPECT_TRUE(dialog.GetEdit()->OnChar(u'-', 0, 0, false));
    EXPECT_EQ(dialog.GetEdit()->GetText(), u"a-");
    EXPECT_FALSE(Disabled(dialog.GetOkButton()));
    dialog.GetEdit()->OnKeyDown(vx::gui::KeyBackspace, 0, 0, false);
    dialog.GetEdit()->OnKeyDown(vx::gui::KeyBackspace, 0, 0, false);
    EXPECT_EQ(dialog.GetEdit()->GetText(), u"");
    EXPECT_TRUE(Disabled(dialog.GetOkButton())) << "the last character deleted";
}

// SetText puts whole strings into the field without the filter that OnChar applies, so characters
// that can't be typed, such as '$' or a line break, still reach the cleaning done when the name is
// stored.
TEST_F(EditProfileDialogTest, TheStoredNameIsCleanedAndCutWithoutSplittingAPair)
{
    const std::u16string face = u"\U0001F600"; // a surrogate pair
    struct SNameCase
    {
        std::u16string m_Text;
        std::u16string m_Stored;
    };
    // '$' becomes 'S' and control characters are dropped. The limit is 14 UTF-16 units: 20 letters
    // keep the first 14. After 13 letters the pair would take units 14 and 15, so it is dropped
    // whole and 13 remain; after 12 letters it ends exactly at 14 and stays.
    const std::vector<SNameCase> cases = {
        {u"a$b", u"aSb"},
        {u"x\ny", u"xy"},
        {u"t\tab\u0085", u"tab"},
        {u"abcdefghijklmnopqrst", u"abcdefghijklmn"},
        {std::u16string(13, u'k') + face, std::u16string(13, u'k')},
        {std::u16string(12, u'k') + face, std::u16string(12, u'k') + face},
    };
    for (const SNameCase& c : cases)
    {
        // The cleaning is checked on its own and then through the dialog, so a dialog that stored
        // the raw text would fail the second check.
        EXPECT_EQ(CEditProfileDialog::StoredName(c.m_Text).Text(), c.m_Stored);
        EXPECT_EQ(StoredFor(c.m_Text), c.m_Stored);
        m_Parent->CloseModal();
    }
}

// The names compare in lower case of every script; the edited profile is not its own rival.
TEST_F(EditProfileDialogTest, ANameAnotherProfileHasInAnyCaseIsRefused)
{
    struct SRivalCase
    {
        std::u16string m_Typed;
        int m_Renamed; // index of the renamed profile, -1 for a new name
        bool m_Stored;
    };
    // Indices follow the order the profiles are added below: 0 is éva, 1 is жenya, 2 is esa. The
    // last case shows that the cleaned name is compared, not the typed one: "E$a" becomes "ESa",
    // which matches esa in lower case.
    const std::vector<SRivalCase> cases = {
        {u"\u00C9VA", -1, false},                           // ÉVA against éva
        {u"\u0416ENYA", -1, false},                         // ЖENYA against жenya
        {u"EV", -1, true},          {u"\u00C9VA", 0, true}, // its own name in another case
        {u"\u00E9va", 0, true},                             // its own name
        {u"\u0436ENYA", 0, false},                          // the other one's
        {u"E$a", -1, false},                                // compared as "ESa"
    };
    for (const SRivalCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        // Built anew for each case, as a stored case adds a profile or renames one.
        m_Profiles.ClearProfiles();
        AddProfiles({u"\u00E9va", u"\u0436enya", u"esa"}, 1);
        m_OkCalls = 0;
        m_Parent->m_Notes.clear();
        CEditProfileDialog& dialog =
            Show(c.m_Renamed >= 0 ? m_Profiles.GetProfile(size_t(c.m_Renamed)) : nullptr);
        dialog.GetEdit()->SetText(c.m_Typed);
        Press(dialog, "ok_button");

        // The refusal is a message modal to the dialog itself, not to the parent. With no modal
        // window the cast gives null, which is what a stored name expects.
        auto* message = dynamic_cast<CGenericDialog*>(dialog.GetModal().Get());
        EXPECT_EQ(message != nullptr, !c.m_Stored);
        if (message)
        {
            EXPECT_EQ(message->m_MessageId, CEditProfileDialog::DuplicateNameMessage);
        }
        EXPECT_EQ(m_OkCalls, c.m_Stored ? 1 : 0);
        // Only a new name that is stored adds a fourth profile; a rename or a refusal keeps three.
        EXPECT_EQ(m_Profiles.GetProfileCount(), c.m_Stored && c.m_Renamed < 0 ? 4u : 3u);
        // Run for refused names too: without these frames a dialog that was wrongly leaving would
        // still look open.
        Run(700);
        EXPECT_EQ(Left(), c.m_Stored) << "a refused name keeps the dialog open";
        m_Parent->CloseModal();
    }
}

TEST_F(EditProfileDialogTest, ANewNameBecomesTheCurrentSavedProfileAndTellsTheParent)
{
    AddProfiles({u"Ann"}, 0);
    CEditProfileDialog& dialog = Show();
    dialog.GetEdit()->SetText(u"Bob");
    EXPECT_TRUE(dialog.OnKeyDown(vx::gui::KeyReturn, 0, 0, false));
    EXPECT_EQ(CurrentName(), u"Bob");
    EXPECT_EQ(m_OkCalls, 1);
    EXPECT_EQ(Heard("profiles_modified").size(), 1u);
    // Looked for before any further frame runs, so the files must be written while the key is
    // handled, not once the dialog has gone.
    const std::filesystem::path folder(m_Profiles.GetCurrentProfile()->GetFolder().Text());
    EXPECT_TRUE(std::filesystem::exists(folder / "profile.json")) << "saved with the others";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_Profiles.MakeSettingsPath().Text())));
    Run(700);
    EXPECT_TRUE(Left());
}

TEST_F(EditProfileDialogTest, LeavingAnyOtherWayStoresAndCallsNothing)
{
    AddProfiles({u"Ann"}, 0);
    for (const char* way : {"cancel", "escape", "dismiss", "enter on empty"})
    {
        SCOPED_TRACE(way);
        m_OkCalls = 0;
        // Renames Ann, so a name stored by mistake would show up in the list as Zed.
        CEditProfileDialog& dialog = Show(m_Profiles.GetProfile(0));
        const std::string w(way);
        // Return on an empty field isn't a way out: the key is left unhandled and the dialog
        // stays, so this case closes it by hand and skips the checks for leaving.
        if (w == "enter on empty")
        {
            dialog.GetEdit()->SetText(u"");
            EXPECT_FALSE(dialog.OnKeyDown(vx::gui::KeyReturn, 0, 0, false)) << "not handled";
            EXPECT_FALSE(Left());
            m_Parent->CloseModal();
            continue;
        }
        // A valid name, so that nothing being stored is due to the way of leaving and not to the
        // text.
        dialog.GetEdit()->SetText(u"Zed");
        if (w == "cancel")
            Press(dialog, "cancel_button");
        else if (w == "escape")
            dialog.OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        else
            dialog.Dismiss();
        Run(700);
        EXPECT_TRUE(Left());
        EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
        EXPECT_EQ(m_OkCalls, 0);
        m_Parent->CloseModal();
    }
}

// Unlike a duplicate name, a full list doesn't keep the dialog open: it leaves as after a success,
// but with no callback, no note to the parent and the current profile unchanged. One logged line
// of warning level or above is the only trace.
TEST_F(EditProfileDialogTest, AtFifteenProfilesANewNameStoresNothingAndLeaves)
{
    AddNumbered(15, 3);
    // Starts after the fifteen profiles are made, so lines logged while adding them don't count.
    const vx::test::CLogCapture log;
    CEditProfileDialog& dialog = Show();
    dialog.GetEdit()->SetText(u"Extra");
    Press(dialog, "ok_button");
    EXPECT_EQ(m_Profiles.GetProfileCount(), 15u);
    EXPECT_EQ(CurrentName(), u"P3");
    EXPECT_EQ(m_OkCalls, 0);
    EXPECT_TRUE(Heard("profiles_modified").empty());
    EXPECT_EQ(log.CountAtLeast(vx::misc::LogWarning), 1u);
    Run(700);
    EXPECT_TRUE(Left());
}

} // namespace
} // namespace game::test
