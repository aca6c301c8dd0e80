#include "GameApplication.h"

#include "support/GameXmlFolder.h"
#include "support/PrivateDataHome.h"
#include "support/TestGraphics.h"

#include "vx/graphics/factories/GraphicsFactory.h"

#include <gtest/gtest.h>

namespace
{

// The game's levels hold far more textures than the engine's defaults allow before trimming.
TEST(GameApplicationInit, RaisesTheGraphicsFactorysMemoryMarks)
{
    const vx::test::CGameXmlFolder folder(R"(product="MeadowlarkInitTest")");
    vx::test::UsePrivateDataHome();
    const vx::test::CTestGraphics graphics(vx::platform::gfx::Backend::Recording);
    game::CGameApplication app;
    ASSERT_TRUE(app.Init());
    ASSERT_NE(g_GraphicsFactory, nullptr);
    EXPECT_EQ(g_GraphicsFactory->m_LowMemoryMark, 0x10000000u);
    EXPECT_EQ(g_GraphicsFactory->m_HighMemoryMark, 0x30000000u);
    app.Shutdown();
}

} // namespace
