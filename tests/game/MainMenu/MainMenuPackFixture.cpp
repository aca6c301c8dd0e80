#include "MainMenuPackFixture.h"

#include "GameWidgetKinds.h"
#include "MainMenu/MainMenuWindow.h"
#include "Misc/Links.h"

#include "support/TextFiles.h"


namespace game::test
{
CMainMenuPackFixture::CMainMenuPackFixture(const char* language, uint32_t width, uint32_t height)
    : CGamePackFixture(language, width, height)
{
    EXPECT_TRUE(m_Info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
    m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
    RegisterGameWidgets();
    // The menus come without the branch logos.
    CMainMenuWindow::s_FirstMenu = false;
    // Read once a run, here from the test's working folder, which has no "link.xml".
    CLinks::Instance();
    m_Log.Clear();
}

} // namespace game::test
