#include "GameFolderLevels.h"

#include "support/GoldenImage.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestGraphics.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/objects/AreaObject.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint32_t kWidth = 683; // the sample's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;

// The sample level's farmyard from the built game folder through a scene view at a quarter of its size, on
// headless OpenGL: its first frame, the video at 0 ms (the clock stands still), areas outlined.
TEST(SampleSceneGolden, TheFarmyardThroughAViewMatchesItsGolden)
{
    vx::test::CScopedTimeSystem time;
    vx::test::CTestGraphics graphics{vx::platform::gfx::Backend::Headless, kWidth, kHeight};
    ASSERT_TRUE(graphics.HasDevice());
    game::test::CGameFolderLevels folder;
    qe::CAreaObject::ResetOutlineSetting(true);
    folder.Factory().LoadLevels();
    std::unique_ptr<qe::CLevel> level = folder.Factory().CreateLevel("SampleLevel", nullptr);
    ASSERT_NE(level, nullptr);

    vx::graphics::CRenderer renderer;
    renderer.InitGraphics();
    renderer.m_Width = kWidth;
    renderer.m_Height = kHeight;
    auto view = std::make_unique<qe::CSceneView>();
    vx::gui::CViewController& controller = view->GetController();
    controller.m_ViewSize = {float(kWidth), float(kHeight)};
    controller.SetScale({0.25f, 0.25f});
    controller.SetOffset({1366, 768});
    controller.m_Changed = true;
    view->SetScene(level->GetScene(vx::IdString("SampleScene")));
    view->Update();

    ASSERT_TRUE(renderer.BeginFrame());
    view->Render(renderer);
    renderer.GetBatcher().EndScene();
    const std::vector<uint8_t> frame = graphics.Gl().CaptureBackBuffer();
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    vx::platform::gfx::GlDevice& gl = graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("sample_scene", frame, kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion()));

    view.reset();
    level.reset();
    qe::CAreaObject::ResetOutlineSetting();
}

} // namespace
