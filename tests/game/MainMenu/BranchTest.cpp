#include "MainMenu/Branch.h"

#include "../Common/UI/UiFixture.h"

#include "support/ImageWriters.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/graphics/Texture.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

constexpr float kScreenWidth = 400.0f;
constexpr float kScreenHeight = 300.0f;

// Logos in a folder of the test's own, shown by a branch in a parent as large as the 400 x 300 screen, on the
// fixture's clocks in frames of 10 ms.
class BranchTest : public CUiFixture
{
protected:
    BranchTest()
    {
        m_Host.m_ScreenSize = {kScreenWidth, kScreenHeight};
        m_Parent->SetSize(kScreenWidth, kScreenHeight);
    }

    // A grey PNG of the size at the path below the folder; its width tells the logos apart.
    void AddLogo(const std::string& name, uint32_t width, uint32_t height = 30) const
    {
        WriteLogo(m_Dir.Path() / name, width, height);
    }
    static void WriteLogo(const std::filesystem::path& path, uint32_t width, uint32_t height)
    {
        vx::test::SPngPicture picture;
        picture.m_Width = width;
        picture.m_Height = height;
        picture.m_Rows.assign(size_t(width) * height * 3, 0x80);
        WriteBytes(path, vx::test::WritePng(picture));
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        WriteBytes(m_Dir.Path() / name, bytes);
    }
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The branch of the folder over the parent, its first logo started.
    CBranch& Attach(const std::filesystem::path& folder)
    {
        m_Branch = new CBranch(vx::CPathString(folder.u16string()));
        m_Parent->AddChild(vx::misc::CPtr<vx::gui::CWidget>(m_Branch.Get()));
        return *m_Branch;
    }
    CBranch& Attach() { return Attach(m_Dir.Path()); }

    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 10)
            Frame(*m_Parent, 10);
    }
    // The width of the shown logo's picture; 0 for none.
    int ShownWidth() const
    {
        const vx::graphics::CTexture* texture = m_Branch->GetImage().GetImage().m_Texture;
        return texture ? texture->GetWidth() : 0;
    }
    float Alpha() const { return static_cast<float>(m_Branch->GetImage().m_Color.a) / 255.0f; }
    bool Press(bool listener = false)
    {
        return m_Branch->OnMouseDown({10, 10}, 0, 0, listener);
    }

    vx::test::CFakeGuiHost m_Host;
    vx::test::CTempDir m_Dir;
    vx::misc::CPtr<vx::gui::CWidget> m_Parent = new vx::gui::CWidget();
    vx::misc::CPtr<CBranch> m_Branch;
};

TEST_F(BranchTest, EachLogoFadesInForASecondStaysTwoAndFadesOutSoThreeLastTwelveSeconds)
{
    AddLogo("a.png", 100);
    AddLogo("b.png", 200);
    AddLogo("c.png", 300);
    Attach();
    EXPECT_EQ(m_Branch->GetSize(), (vx::core::CVector2{kScreenWidth, kScreenHeight})) << "spans its parent";
    EXPECT_EQ(m_Branch->GetLogoCount(), 3u);

    Run(500);
    EXPECT_EQ(ShownWidth(), 100);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    Run(1500);
    EXPECT_NEAR(Alpha(), 1.0f, 0.01f) << "held at 2000 ms";
    Run(1500);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f) << "fading out at 3500 ms";
    Run(520);
    EXPECT_EQ(ShownWidth(), 200);
    EXPECT_LT(Alpha(), 0.05f) << "the next one fades in";
    Run(11990 - 4020);
    EXPECT_EQ(ShownWidth(), 300);
    EXPECT_FALSE(m_Branch->IsFinished());
    Run(30);
    EXPECT_TRUE(m_Branch->IsFinished());
    EXPECT_EQ(ShownWidth(), 0);
}

// The fades run on the widgets' clock, the hold on the game's: a paused game holds the logo.
TEST_F(BranchTest, TheHoldWaitsWhileTheGamesClockIsPaused)
{
    AddLogo("a.png", 100);
    AddLogo("b.png", 200);
    Attach();
    Run(1500);
    m_Game->Pause();
    Run(5000);
    EXPECT_EQ(ShownWidth(), 100);
    EXPECT_NEAR(Alpha(), 1.0f, 0.01f);
    m_Game->Resume();
    Run(2000);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f) << "the hold's last 1500 ms, then half the fade";
}

TEST_F(BranchTest, EachPressSkipsTheCurrentLogoAndTheLastOneFinishesTheBranch)
{
    AddLogo("a.png", 100);
    AddLogo("b.png", 200);
    AddLogo("c.png", 300);
    Attach();
    Run(2000);
    for (const int next : {200, 300})
    {
        EXPECT_TRUE(Press());
        EXPECT_EQ(ShownWidth(), next);
        EXPECT_EQ(Alpha(), 0.0f) << "its fade starts over";
        Run(500);
        EXPECT_NEAR(Alpha(), 0.5f, 0.02f) << "the skipped logo's steps are gone";
    }
    // The listeners' delivery of the same press skips nothing more.
    EXPECT_TRUE(Press(true));
    EXPECT_EQ(ShownWidth(), 300);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(m_Branch->IsFinished());
    EXPECT_TRUE(Press()) << "presses are taken after the end too";
    EXPECT_TRUE(m_Branch->OnMouseUp({10, 10}, 0, 0, false));
    EXPECT_TRUE(m_Branch->OnMouseMove({10, 10}, 0, false));
}

// Every PNG of the folder and its subfolders, each pass by name, whatever the letter case of the ending;
// a file that is no picture is left out with a line.
TEST_F(BranchTest, LogosComeByNameSubfoldersAfterAndDamagedFilesAreLeftOut)
{
    AddLogo("b.png", 20);
    AddLogo("a.PNG", 10);
    AddLogo("sub/c.png", 30);
    AddLogo("notes.txt", 40);
    WriteFile("broken.png", {0x89, 'P', 'N', 'G', 0, 1, 2});
    vx::test::CLogCapture log;
    Attach();
    EXPECT_EQ(log.CountContaining("broken.png' cannot be loaded"), 1u);
    std::vector<int> widths;
    while (!m_Branch->IsFinished())
    {
        widths.push_back(ShownWidth());
        Press();
    }
    EXPECT_EQ(widths, (std::vector<int>{10, 20, 30}));
}

struct SSizeCase
{
    uint32_t m_Width;
    uint32_t m_Height;
    vx::core::CVector2 m_Size;
    vx::core::CVector2 m_Position;
};

// As wide as the logical screen in its own proportions, centred on the branch.
TEST_F(BranchTest, ALogoIsAsWideAsTheScreenAndCentred)
{
    for (const SSizeCase& c : {SSizeCase{800, 100, {400.0f, 50.0f}, {0.0f, 125.0f}},
                               SSizeCase{200, 300, {400.0f, 600.0f}, {0.0f, -150.0f}},
                               SSizeCase{400, 300, {400.0f, 300.0f}, {0.0f, 0.0f}}})
    {
        const vx::test::CTempDir dir;
        WriteLogo(dir.Path() / "logo.png", c.m_Width, c.m_Height);
        Attach(dir.Path());
        EXPECT_EQ(m_Branch->GetImage().GetSize(), c.m_Size) << c.m_Width << " x " << c.m_Height;
        EXPECT_EQ(m_Branch->GetImage().GetPosition(), c.m_Position) << c.m_Width << " x " << c.m_Height;
        m_Branch->SetFlags(vx::gui::CBaseWidget::FlagDetached);
        Frame(*m_Parent);
    }
}

TEST_F(BranchTest, WithoutLogosTheBranchFinishesAtOnceAndDrawsNothing)
{
    const vx::test::CTempDir empty;
    WriteFile("broken.png", {1, 2, 3});
    for (const std::filesystem::path& folder : {empty.Path(), empty.Path() / "missing", m_Dir.Path()})
    {
        Attach(folder);
        EXPECT_TRUE(m_Branch->IsFinished()) << folder;
        m_Rendering.Drawn();
        m_Parent->Draw(m_Rendering.Renderer());
        EXPECT_EQ(DrawnBox().m_Vertices, 0u) << folder;
        m_Branch->SetFlags(vx::gui::CBaseWidget::FlagDetached);
        Frame(*m_Parent);
    }
}

TEST_F(BranchTest, WhileItRunsItCoversItsParentInOpaqueBlack)
{
    AddLogo("a.png", 100);
    Attach();
    m_Parent->SetColor(vx::core::CColor(255, 255, 255, 100));
    Run(10);
    m_Rendering.Drawn();
    m_Parent->Draw(m_Rendering.Renderer());
    const SDrawnBox drawn = DrawnBox();
    EXPECT_EQ(drawn.m_Color, 0xFF000000u) << "black, the parent's alpha not taken";
    EXPECT_GT(drawn.m_Vertices, 0u);
}

} // namespace
} // namespace game::test
