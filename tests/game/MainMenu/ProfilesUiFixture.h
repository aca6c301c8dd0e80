/*
 * Sets up the surroundings the profile screens need and gives tests short helpers to fill the
 * profile list, find and press buttons, let time pass and read back the outcome. The parent window
 * stands as the host's top window; events sent to it become notes that Heard filters by name. The
 * members depend on one another in declaration order, so moving one can break the setup or the
 * teardown.
 */
#pragma once

#include "Common/UI/Window.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "game/FakeGameApplication.h"
#include "game/ShippedGui.h"
#include "game/Shop/CatalogueFiles.h"

#include "support/CallLog.h"
#include "support/PrivateDataHome.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedGlobal.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/ScopedStrings.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game::test
{

// The main menu's place under test: a game window that notes each event it is told with the name of the
// profile current at that moment.
class CNotedParentWindow final : public CWindow
{
public:
    struct SNote
    {
        std::string m_Event;
        std::u16string m_Current;
    };
    // Takes the current profile at the moment of the event, which lets a test prove that a switch
    // came before the notice. Both texts are copied, so a note outlives the event's name and a
    // profile deleted later.
    void OnEvent(std::string_view name, vx::gui::CWidget* /*sender*/) override
    {
        const CProfile* current = CProfileManager::Instance().GetCurrentProfile();
        m_Notes.push_back(
            {std::string(name), current ? std::u16string(current->GetName().Text()) : u"<none>"});
    }
    std::vector<SNote> m_Notes;
};

// The shipped layouts, the strings the profile screens show, a profile manager of its own over a private
// folder as the game's, and a full-screen parent window as the top window.
class CProfilesUiFixture : public CUiFixture
{
protected:
    CProfilesUiFixture()
    {
        EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
        vx::test::TestCursors();
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        m_Parent->SetSize(2732.0f, 1536.0f);
        m_Parent->Open();
        m_Host.m_TopWindow = m_Parent;
    }
    ~CProfilesUiFixture() override
    {
        // The host lets go of the parent before its modal closes. The global factory pointer is
        // cleared here because m_Gui is destroyed right after this body.
        m_Host.m_TopWindow = nullptr;
        m_Parent->CloseModal();
        g_GuiFactory = nullptr;
    }

    CProfile* Add(std::u16string_view name)
    {
        // The game's catalogue is in g_FilesFactory just while the profile is being made; the
        // scope object ends with the return.
        const vx::test::CScopedGlobal<vx::res::CFilesFactory> catalogue(g_FilesFactory,
                                                                        &GameCatalogueFactory());
        return m_Profiles.AddProfile(CProfile::Name(name));
    }
    // The profiles in that order, the one at `current` (0-based) the current one.
    void AddProfiles(std::initializer_list<std::u16string_view> names, size_t current)
    {
        for (const std::u16string_view name : names)
            Add(name);
        // Chosen after the loop, as the index refers to the completed list.
        m_Profiles.SetCurrentProfile(m_Profiles.GetProfile(current));
    }
    // "P1", "P2", ... with the n-th current (1-based).
    void AddNumbered(int count, int current)
    {
        for (int i = 1; i <= count; ++i)
            Add(vx::misc::Utf8ToWide("P" + std::to_string(i)));
        // AddNumbered(7, 6) picks index 5, "P6". A current of 0 would wrap to a huge index, so it
        // has to be at least 1.
        m_Profiles.SetCurrentProfile(m_Profiles.GetProfile(static_cast<size_t>(current - 1)));
    }

    void Run(int ms)
    {
        // Steps of 10 ms, rounded up: 700 gives 70 frames, 15 gives two, and 0 gives none.
        for (int t = 0; t < ms; t += 10)
            Frame(*m_Parent, 10);
    }
    static vx::gui::CButtonWidget* Button(const vx::gui::CBaseWidget& in, const char* id)
    {
        // Null both when there is no such child and when the child is not a button. The returned
        // pointer owns nothing.
        return dynamic_cast<vx::gui::CButtonWidget*>(in.FindChild(vx::IdString(id), true).Get());
    }
    static bool Disabled(const vx::gui::CBaseWidget* widget)
    {
        // A missing widget counts as disabled, so EXPECT_FALSE on this also proves that the button
        // exists.
        return !widget || (widget->m_Flags & vx::gui::CBaseWidget::FlagDisabled);
    }
    static void Press(const vx::gui::CBaseWidget& in, const char* id)
    {
        vx::gui::CButtonWidget* button = Button(in, id);
        // Ends this helper only; the calling test runs on after the failure.
        ASSERT_NE(button, nullptr) << id;
        button->Press();
    }
    std::u16string CurrentName() const
    {
        const CProfile* current = m_Profiles.GetCurrentProfile();
        return current ? std::u16string(current->GetName().Text()) : u"<none>";
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (size_t i = 0; i < m_Profiles.GetProfileCount(); ++i)
            names.emplace_back(m_Profiles.GetProfile(i)->GetName().Text());
        return names;
    }
    // The events the parent heard with that name.
    std::vector<CNotedParentWindow::SNote> Heard(const std::string& event) const
    {
        // Notes keep the order of arrival, so front() is the first and back() the latest. Check
        // for an empty result before using either.
        std::vector<CNotedParentWindow::SNote> heard;
        for (const CNotedParentWindow::SNote& note : m_Parent->m_Notes)
            if (note.m_Event == event)
                heard.push_back(note);
        return heard;
    }

    // Declared ahead of m_App, whose initializer uses it.
    vx::test::CCallLog m_Calls;
    CFakeGameApplication m_App{PrepareFakeApplication(m_Calls)};
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    vx::test::CScopedStrings m_Strings{
        {{1155, u"Player"}, {1161, u"Delete?"}, {1184, u"Taken"}, {9060, u"OK"}, {9061, u"Cancel"}}};
    // The comma expression makes the call during member initialization, so the private home is in
    // place before m_Folder and m_Profiles are built.
    const bool m_PrivateHome = (vx::test::UsePrivateDataHome(), true);
    const vx::test::CTempDir m_Folder;
    // Built on m_Folder's path, so it must follow it; destruction runs in reverse, and the manager
    // goes before its folder.
    CProfileManager m_Profiles{vx::CPathString(m_Folder.Path().u16string())};
    const vx::misc::CPtr<CNotedParentWindow> m_Parent = new CNotedParentWindow();
};

} // namespace game::test
