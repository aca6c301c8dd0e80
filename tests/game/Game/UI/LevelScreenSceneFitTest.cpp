#include "Game/UI/SceneFit.h"

#include "../GameObjectFixture.h"

#include "support/gui/FakeGuiHost.h"

#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// Keeps the transform each of its draws met.
class CTransformProbe final : public qe::CAreaObject
{
public:
    explicit CTransformProbe(qe::CScene& scene) : CAreaObject(scene) {}
    std::unique_ptr<qe::CSceneObject> Clone() const override
    {
        return std::make_unique<CTransformProbe>(*this);
    }

    std::vector<std::array<float, 9>> m_Seen;

protected:
    void Draw(vx::graphics::CRenderer& renderer) override
    {
        const vx::core::CMatrix3& transform = renderer.GetContext().GetTransform();
        std::array<float, 9> seen{};
        std::copy(std::begin(transform.m), std::end(transform.m), seen.begin());
        m_Seen.push_back(seen);
    }
};

constexpr std::array<float, 9> Identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A level scene of the size given with the money panel's arrow at (1000, 50), on a screen 2048 x 768: a
// scene 1536 high is drawn at half its size.
class LevelScreenSceneFit : public CGameObjectFixture
{
protected:
    LevelScreenSceneFit() { m_Host.m_ScreenSize = {2048.0f, 768.0f}; }

    qe::CScene& LoadSized(const std::string& size)
    {
        m_Runner.reset();
        qe::CScene& scene = MakeScene(R"(
            <group id="balance" guid="B1" ctype="balance">
              <image id="balance_arrow" guid="BA1" ctype="arrow_pointer" offset="1000 50" size="64 96"/>
            </group>)",
                                      "guid=\"S1\" flags=\"1\" size=\"" + size + "\"");
        scene.Open();
        m_Runner.emplace(m_Level->GetClock());
        m_Scene = &scene;
        return scene;
    }

    float ArrowX() const
    {
        const qe::CGroupObject* balance = m_Scene->GetGroupObject(vx::IdString("balance"));
        return balance->GetImageObject(vx::IdString("balance_arrow"))->GetPosition().X;
    }

    // The probe drawn in the scene through the fit: the transforms it met.
    std::vector<std::array<float, 9>> DrawThrough(CSceneFit& fit)
    {
        auto probe = std::make_unique<CTransformProbe>(*m_Scene);
        CTransformProbe* const seen = probe.get();
        m_Scene->AddObject(std::move(probe));
        m_Scene->Update();
        vx::graphics::CRenderer& renderer = m_Rendering.Renderer();
        fit.Render(renderer);
        EXPECT_EQ(renderer.GetContext().GetTransform().m[0], 1.0f) << "the fit's transform is popped again";
        EXPECT_EQ(renderer.GetContext().GetTransform().m[6], 0.0f) << "the fit's transform is popped again";
        return seen->m_Seen;
    }

    vx::test::CFakeGuiHost m_Host;
};

// The scene is scaled to the screen's height; a wider one is centred with the offset truncated toward zero,
// a narrower one starts at the left edge. The arrow moves right by the scene units cut off at the left, and
// the scene is drawn scaled first, then moved in screen units.
TEST_F(LevelScreenSceneFit, TheSceneTakesTheScreensHeightAndAWiderOneIsCentredWithTheArrowKeptOnScreen)
{
    const struct
    {
        const char* m_Size;
        int32_t m_Offset;
        float m_Scale;
        float m_ArrowX;
    } cases[] = {
        {"3000 1536", 0, 0.5f, 1000.0f},   // narrower: from the left edge, not centred
        {"4096 1536", 0, 0.5f, 1000.0f},   // exactly as wide as the screen
        {"4296 1536", -50, 0.5f, 1100.0f}, // 100 fitted units wider: 50 cut at the left, 100 scene units
        {"4297 1536", -50, 0.5f, 1100.0f}, // -50.25 truncates toward zero
        {"4099 1536", 0, 0.5f, 1000.0f},   // -0.75 truncates to 0, not -1
        {"1280 384", -256, 2.0f, 1128.0f}, // a small scene grows to twice its size: 256 cut, 128 scene units
    };
    for (const auto& c : cases)
    {
        LoadSized(c.m_Size);
        CSceneFit fit(*m_Scene);
        fit.Fit();
        EXPECT_EQ(fit.GetOffset(), (std::array<int32_t, 2>{c.m_Offset, 0})) << c.m_Size;
        EXPECT_EQ(fit.GetScale(), (vx::core::CVector2{c.m_Scale, c.m_Scale})) << c.m_Size;
        EXPECT_EQ(ArrowX(), c.m_ArrowX) << c.m_Size;
        const std::vector<std::array<float, 9>> seen = DrawThrough(fit);
        ASSERT_EQ(seen.size(), 1u) << c.m_Size;
        EXPECT_EQ(seen[0], (std::array<float, 9>{c.m_Scale, 0, 0, 0, c.m_Scale, 0, float(c.m_Offset), 0, 1}))
            << c.m_Size;
    }
    EXPECT_EQ(m_Log.CountContaining("no height"), 0u);
}

// A layout reload fits again: the arrow is placed from where the scene put it, not from where the first fit
// moved it, and an arrow moved in between goes back there too.
TEST_F(LevelScreenSceneFit, ASecondFitAnchorsTheArrowFromItsFirstPlace)
{
    LoadSized("4296 1536");
    CSceneFit fit(*m_Scene);
    fit.Fit();
    fit.Fit();
    EXPECT_EQ(ArrowX(), 1100.0f);
    m_Scene->GetGroupObject(vx::IdString("balance"))
        ->GetImageObject(vx::IdString("balance_arrow"))
        ->SetPosition(400.0f, 300.0f);
    fit.Fit();
    EXPECT_EQ(ArrowX(), 1100.0f);
    const qe::CSceneObject& arrow =
        *m_Scene->GetGroupObject(vx::IdString("balance"))->GetImageObject(vx::IdString("balance_arrow"));
    EXPECT_EQ(fit.GetAnchorPosition(arrow), (vx::core::CVector2{1000.0f, 50.0f}));
}

// A scene that fits the screen exactly is drawn with the transform it finds; one without a height is drawn
// the same way, with a warning, and its points convert one to one.
TEST_F(LevelScreenSceneFit, AFittingSceneAndASceneWithoutHeightAreDrawnAsTheyAre)
{
    for (const char* size : {"2048 768", "2048 0"})
    {
        LoadSized(size);
        CSceneFit fit(*m_Scene);
        const size_t warnings = m_Log.CountContaining("no height");
        fit.Fit();
        EXPECT_EQ(m_Log.CountContaining("no height"), warnings + (std::string(size) == "2048 0" ? 1u : 0u))
            << size;
        EXPECT_EQ(fit.GetOffset(), (std::array<int32_t, 2>{0, 0})) << size;
        EXPECT_EQ(fit.GetScale(), (vx::core::CVector2{1.0f, 1.0f})) << size;
        EXPECT_EQ(ArrowX(), 1000.0f) << size;
        const std::vector<std::array<float, 9>> seen = DrawThrough(fit);
        ASSERT_EQ(seen.size(), 1u) << size;
        EXPECT_EQ(seen[0], Identity) << size;
    }
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
    {
        if (line.text.find("no height") != std::string::npos)
        {
            EXPECT_EQ(line.level, vx::misc::LogWarning);
        }
    }
}

// Without the money panel the fit still scales the scene; the scene reports the missing group.
TEST_F(LevelScreenSceneFit, ASceneWithoutTheMoneyPanelIsStillFitted)
{
    m_Runner.reset();
    qe::CScene& scene = MakeScene("", "guid=\"S1\" flags=\"1\" size=\"4296 1536\"");
    scene.Open();
    m_Scene = &scene;
    CSceneFit fit(scene);
    fit.Fit();
    EXPECT_EQ(fit.GetOffset(), (std::array<int32_t, 2>{-50, 0}));
    EXPECT_GE(m_Log.CountContaining("Can't find object or object has different type"), 1u);
}

} // namespace
} // namespace game::test
