/*
 * Tests the widgets that live inside a scene: a text label, a progress bar and a button. The
 * fixture registers the bar and the button as object kinds, so that scene text can create them,
 * and sets the renderer that the labels measure with. Labels are checked by their computed fields,
 * bars by the bounds of the vertices they draw, and the button by its clicks and by where its
 * label goes when it moves. Images are placed by their centre, so the expected edges lie half a
 * size to either side.
 */
#include "Common/UI/ProgressBar.h"
#include "Common/UI/SceneButton.h"
#include "Common/UI/TextLabel.h"

#include "engine/qe/SceneFixture.h"

#include "support/TestFont.h"

#include "qe/ObjectRegistry.h"
#include "qe/Scene.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/Settings.h"
#include "vx/graphics/AppRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// Edges in pixels, with y growing downward.
struct SBounds
{
    float m_Left, m_Top, m_Right, m_Bottom;
};

// Scene widgets in a scene of their own; the text labels measure through the fixture's renderer.
class SceneWidgets : public qe::test::CSceneFixture
{
protected:
    SceneWidgets()
    {
        // Registered before a derived fixture makes its scene, whose ctype names refer to these
        // entries.
        qe::CObjectRegistry::Instance()["progress_bar"] = [](qe::CScene& scene) -> std::unique_ptr<qe::CSceneObject>
        { return std::make_unique<CProgressBar>(scene); };
        qe::CObjectRegistry::Instance()["scene_button"] = [](qe::CScene& scene) -> std::unique_ptr<qe::CSceneObject>
        { return std::make_unique<CSceneButton>(scene); };
        vx::graphics::SetAppRenderer(&m_Rendering.Renderer());
        m_Solid = Texture(8, 8, Opaque, "solid");
    }
    // The renderer belongs to the fixture, so the global pointer must not outlast it.
    ~SceneWidgets() override { vx::graphics::SetAppRenderer(nullptr); }

    // The pixel bounds of what was drawn since the last call.
    SBounds Drawn()
    {
        const std::vector<vx::graphics::CVertex> vertices = m_Rendering.Drawn();
        EXPECT_FALSE(vertices.empty());
        // Starts inside out, so the first vertex sets all four edges. With nothing drawn it would
        // stay that way, which is why vertices are expected above.
        SBounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
        for (const vx::graphics::CVertex& vertex : vertices)
        {
            // Adds back the half pixel by which the drawn vertices are shifted.
            bounds = {std::min(bounds.m_Left, vertex.x + 0.5f), std::min(bounds.m_Top, vertex.y + 0.5f),
                      std::max(bounds.m_Right, vertex.x + 0.5f), std::max(bounds.m_Bottom, vertex.y + 0.5f)};
        }
        return bounds;
    }

    vx::graphics::CFont m_Font = vx::test::MakeTestFont();
    vx::graphics::CTexture* m_Solid = nullptr;
};

TEST(SceneWidgetsLabel, CentreWinsOverTheFarSideOnEachAxis)
{
    // A centre word replaces the side on its own axis only, whatever the order of the words. A
    // plain "center" names no axis and leaves the default of left and top.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", CTextLabel::JustifyLeft | CTextLabel::JustifyTop},
        {"right bottom center_x", CTextLabel::JustifyCenterX | CTextLabel::JustifyBottom},
        {"right center_y bottom", CTextLabel::JustifyRight | CTextLabel::JustifyCenterY},
        {"center", CTextLabel::JustifyLeft | CTextLabel::JustifyTop},
    };
    for (const auto& [text, flags] : cases)
        EXPECT_EQ(CTextLabel::ParseJustification(text), flags) << text;
}

TEST_F(SceneWidgets, AScaledCentredLabelIsPlacedByItsScaledWidth)
{
    CTextLabel label;
    label.m_Font = &m_Font;
    label.m_Text = u"12";
    label.m_X = 10.0f;
    label.m_Width = 100.0f;
    label.m_Height = 40.0f;
    label.Measure();
    // The width at scale 1 serves as the measure, so the test does not depend on the font's actual
    // numbers.
    const float width = label.m_TextWidth;
    ASSERT_GT(width, 0.0f);
    label.m_Scale = 2.0f;
    label.m_Justification = CTextLabel::JustifyCenterX | CTextLabel::JustifyBottom;
    label.Measure();
    EXPECT_FLOAT_EQ(label.m_TextWidth, 2.0f * width);
    // The free space is taken from the doubled width. Using the unscaled one would place the text
    // half its unscaled width too far to the right.
    EXPECT_FLOAT_EQ(label.m_DrawX, 10.0f + (100.0f - 2.0f * width) / 2.0f);
    EXPECT_FLOAT_EQ(label.m_DrawY, 40.0f - label.m_TextHeight);

    label.m_Justification = CTextLabel::JustifyRight;
    label.m_Text = u"12345";
    // The text shrinks from five digits to one, so it has to be measured and placed again for its
    // right end to stay at 10 + 100 = 110.
    label.ResetToZero();
    EXPECT_EQ(label.m_Text, u"0");
    EXPECT_FLOAT_EQ(label.m_DrawX + label.m_TextWidth, 110.0f);
}

// Without a font there is no width to centre by, so the draw position stays at zero instead of
// moving to the middle of the 100.
TEST_F(SceneWidgets, ALabelWithoutFontNeitherMeasuresNorDraws)
{
    CTextLabel label;
    label.m_Text = u"12";
    label.m_Width = 100.0f;
    label.m_Justification = CTextLabel::JustifyCenterX;
    label.Measure();
    EXPECT_EQ(label.m_TextWidth, 0.0f);
    EXPECT_EQ(label.m_DrawX, 0.0f);
    m_Rendering.Drawn();
    label.Draw(m_Rendering.Renderer(), 5.0f, 5.0f);
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

class SceneProgressBar : public SceneWidgets
{
protected:
    // Both parts are 100 x 20 about (100, 50), so the full bar spans x from 50 to 150 and y from
    // 40 to 60.
    SceneProgressBar()
        : m_Scene(MakeScene(R"(<group id="pb" ctype="progress_bar"><image id="background" image_id="solid"/>)"
                            R"(<image id="bar" image_id="solid"/></group>)"))
    {
        m_Scene.Open();
        m_Bar = AddProgressBar(m_Scene, vx::IdString("pb"));
        EXPECT_NE(m_Bar, nullptr);
        for (const auto& child : m_Bar->GetChildren())
        {
            EXPECT_TRUE(dynamic_cast<qe::CImageObject&>(*child).SetImage(m_Solid));
            child->SetSize(100.0f, 20.0f);
            child->SetPosition(100.0f, 50.0f);
        }
        // Only the bar is measured: the background is drawn clear.
        m_Bar->FindChild(vx::IdString("background"))->m_Alpha = 0.0f;
    }

    // Clears earlier vertices first, so the bounds are those of this one rendering. Use it only
    // where something is drawn, as empty output fails the check in Drawn.
    SBounds DrawBar(uint32_t value, uint32_t max)
    {
        m_Bar->m_Value = value;
        m_Bar->m_MaxValue = max;
        m_Rendering.Drawn();
        m_Bar->Render(m_Rendering.Renderer());
        return Drawn();
    }

    qe::CScene& m_Scene;
    CProgressBar* m_Bar = nullptr;
};

TEST_F(SceneProgressBar, RevealsTheBarFromItsLeftEdgeInProportion)
{
    // A quarter of 100 is 25, so the bar reaches from 50 to 75. With 9 of 4 it stops at its full
    // width, at 150.
    const SBounds quarter = DrawBar(1, 4);
    EXPECT_NEAR(quarter.m_Left, 50.0f, 0.01f);
    EXPECT_NEAR(quarter.m_Right, 75.0f, 0.01f);
    const SBounds beyond = DrawBar(9, 4);
    EXPECT_NEAR(beyond.m_Right, 150.0f, 0.01f);
}

TEST_F(SceneProgressBar, ATurnedBarIsRevealedAlongItsOwnLength)
{
    // The length now runs from y = 0 to 100, and three quarters of it end at 75. The width across
    // stays 20, so the part is cut along the bar and not along the screen.
    m_Bar->FindChild(vx::IdString("bar"))->SetAngle(3.14159265f / 2.0f);
    const SBounds bounds = DrawBar(3, 4);
    // Turned clockwise about its centre (100, 50): its left edge lies at the top, 50 above the centre.
    EXPECT_NEAR(bounds.m_Top, 0.0f, 0.05f);
    EXPECT_NEAR(bounds.m_Bottom, 75.0f, 0.05f);
    EXPECT_NEAR(bounds.m_Right - bounds.m_Left, 20.0f, 0.05f);
}

TEST_F(SceneProgressBar, WithoutAMaximumNothingIsRevealed)
{
    m_Bar->m_Value = 3;
    // A maximum of zero has no proportion to work out and must count as empty. The rendering is
    // done by hand here because DrawBar expects vertices.
    m_Bar->m_MaxValue = 0;
    m_Rendering.Drawn();
    m_Bar->Render(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(SceneProgressBar, MovingTheBarKeepsItsPartsTogether)
{
    // Sets the bar 10 to the right of the background. The move shifts both by (-100, -50), so the
    // offset of 10 remains.
    m_Bar->FindChild(vx::IdString("bar"))->SetPosition(110.0f, 50.0f);
    m_Bar->SetPosition(0.0f, 0.0f);
    EXPECT_EQ(m_Bar->GetPosition(), (CVector2{0.0f, 0.0f}));
    EXPECT_EQ(m_Bar->FindChild(vx::IdString("bar"))->GetPosition(), (CVector2{10.0f, 0.0f}));
}

class SceneButtonTest : public SceneWidgets
{
protected:
    SceneButtonTest()
        : m_Scene(MakeScene(R"(<group id="b" ctype="scene_button"><image id="image" image_id="solid"/>)" +
                            qe::test::SquareArea("label_pos", 0, 0, 10) + "</group>"))
    {
        m_Scene.Open();
        std::unique_ptr<CSceneButton> button = m_Scene.CloneObject<CSceneButton>(vx::IdString("b"));
        EXPECT_TRUE(button);
        // The raw pointer is taken before ownership moves to the scene; the button itself stays
        // where it is, so the pointer remains good.
        m_Button = button.get();
        m_Scene.AddObject(std::move(button));
        m_Image = m_Button->GetImageObject(vx::IdString("image"));
        m_Image->SetSize(100.0f, 40.0f);
        // The image covers (150, 80) to (250, 120). Its left edge at 150 is what the label's place
        // is measured from.
        m_Image->SetPosition(200.0f, 100.0f);
    }

    // Called by each test once the image has its size and place, since the label's position is
    // derived from them.
    void Init()
    {
        vx::core::CSettings settings;
        m_Button->Init(settings);
    }

    qe::CScene& m_Scene;
    CSceneButton* m_Button = nullptr;
    qe::CImageObject* m_Image = nullptr;
};

TEST_F(SceneButtonTest, ADisabledButtonTakesNoClick)
{
    Init();
    // The point is the centre of the image, so the same click is taken or refused by the flag
    // alone.
    EXPECT_TRUE(m_Button->OnClick({200.0f, 100.0f}));
    m_Button->m_Disabled = true;
    EXPECT_FALSE(m_Button->OnClick({200.0f, 100.0f}));
}

TEST_F(SceneButtonTest, TheLabelFollowsTheImageWhileItsAreaStays)
{
    Init();
    const qe::CAreaObject* area = m_Button->GetAreaObject(vx::IdString("label_pos"));
    const CVector2 areaAt = area->GetPosition();
    const float labelX = m_Button->m_Label.m_X;
    EXPECT_FLOAT_EQ(m_Button->m_Label.m_Width, area->GetSize().X);
    // The label starts at the left edge of the area, expressed relative to the image's left edge,
    // 200 - 100 / 2 = 150.
    EXPECT_FLOAT_EQ(labelX, areaAt.X - area->GetSize().X / 2.0f - 150.0f);

    m_Button->SetPosition(300.0f, 100.0f);
    EXPECT_EQ(m_Image->GetPosition(), (CVector2{300.0f, 100.0f}));
    // The area only supplies the label's place at the start. Because the label is stored relative
    // to the image, it moves 100 to the right with it while m_X stays the same.
    EXPECT_EQ(area->GetPosition(), areaAt);
    EXPECT_FLOAT_EQ(m_Button->m_Label.m_X, labelX); // relative to the image's top-left
}

} // namespace
} // namespace game::test
