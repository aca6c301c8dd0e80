#include "Common/UI/Window.h"
#include "GameWidgetKinds.h"
#include "MainMenu/EditProfileDialog.h"
#include "MainMenu/ProfileWindow.h"
#include "profiles/ProfileManager.h"

#include "game/GamePackFixture.h"
#include "game/Shop/CatalogueFiles.h"

#include "support/PrivateDataHome.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EditWidget.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace game::test
{
namespace
{

// The built game pack on headless OpenGL of one window's size, that window over a plain parent of the
// same size, and seven players of a private profile manager, the sixth current.
class ProfileGoldenTest : public CGamePackFixture
{
protected:
    ProfileGoldenTest(uint32_t width, uint32_t height) : CGamePackFixture("en", width, height)
    {
        RegisterGameWidgets();
        static_cast<void>(vx::test::TestCursors());
        m_Host.m_ScreenSize = {float(width), float(height)};
        m_Parent->SetSize(float(width), float(height));
        m_Host.m_TopWindow = m_Parent;
        const vx::test::CScopedGlobal<vx::res::CFilesFactory> catalogue(g_FilesFactory,
                                                                        &GameCatalogueFactory());
        for (const char* name : {"Mia", "Jonas", "Lena", "Ben", "Hanna", "Paul", "Emma"})
            m_Profiles.AddProfile(CProfile::Name(std::u16string_view(vx::misc::Utf8ToWide(name))));
        m_Profiles.SetCurrentProfile(m_Profiles.GetProfile(5));
    }
    ~ProfileGoldenTest() override
    {
        m_Host.m_TopWindow = nullptr;
        m_Parent->CloseModal();
    }

    // Frames of 16 ms until the show effect has long ended.
    void Settle()
    {
        for (int frame = 0; frame < 60; ++frame)
        {
            m_FrameTime.Advance(16);
            m_Parent->Update();
        }
    }

    vx::test::CScopedTimeSystem m_FrameTime;
    vx::test::CFakeGuiHost m_Host;
    const bool m_PrivateHome = (vx::test::UsePrivateDataHome(), true);
    const vx::test::CTempDir m_Folder;
    CProfileManager m_Profiles{vx::CPathString(m_Folder.Path().u16string())};
    const vx::misc::CPtr<CWindow> m_Parent = new CWindow();
};

class ProfileWindowGoldenTest : public ProfileGoldenTest
{
protected:
    ProfileWindowGoldenTest() : ProfileGoldenTest(1400, 1060) {}
};

// Rows three to six in view, "Paul" picked on the light button, both arrows open.
TEST_F(ProfileWindowGoldenTest, SevenPlayersWithTheSixthCurrentMatchTheGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CProfileWindow> window = CProfileWindow::Open(*m_Parent);
    Settle();
    EXPECT_EQ(window->GetLastVisibleRow(), 6);
    EXPECT_TRUE(
        DrawsAsGolden(*m_Parent, m_Host.m_ScreenSize.X, m_Host.m_ScreenSize.Y, "game/profile_window"));
}

class EditProfileDialogGoldenTest : public ProfileGoldenTest
{
protected:
    EditProfileDialogGoldenTest() : ProfileGoldenTest(1200, 560) {}
};

// Renaming "Paul": the question, the name in the field with its caret, OK and Cancel.
TEST_F(EditProfileDialogGoldenTest, RenamingAPlayerMatchesTheGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CEditProfileDialog> dialog = new CEditProfileDialog(*m_Profiles.GetProfile(5));
    m_Parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(dialog.Get()));
    Settle();
    EXPECT_EQ(dialog->GetEdit()->GetText(), u"Paul");
    EXPECT_TRUE(
        DrawsAsGolden(*m_Parent, m_Host.m_ScreenSize.X, m_Host.m_ScreenSize.Y, "game/edit_profile_dialog"));
}

} // namespace
} // namespace game::test
