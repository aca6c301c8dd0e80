/*
 * Draws scenes holding mask_begin and mask_end markers and checks which objects are drawn inside a
 * mask pass. Probe objects stand among the markers and note at each draw whether a pass is
 * running; the Draw helper gathers these notes by object id. Objects are drawn from the last in
 * the list to the first, so a run opens at the begin marker and closes at an end marker listed
 * before it.
 */
#include "SceneFixture.h"

#include "qe/ObjectRegistry.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/MaskBeginObject.h"
#include "vx/graphics/effects/RenderMaskEffect.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;

// Records, each time it is drawn, whether a mask pass of its scene is under way.
class CMaskProbe final : public CAreaObject
{
public:
    using CAreaObject::CAreaObject;
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CMaskProbe>(*this); }

    // One entry for each draw, in order. The copy made by Clone takes over the entries gathered so
    // far.
    std::vector<bool> m_Masked;

protected:
    void Draw(vx::graphics::CRenderer& /*renderer*/) override
    {
        bool masked = false;
        // Any begin marker in its pass counts, wherever it stands in the list. One without a mask
        // effect counts as not in a pass.
        for (const std::unique_ptr<CSceneObject>& object : GetScene().GetObjects())
            if (const auto* begin = dynamic_cast<const CMaskBeginObject*>(object.get()))
                masked = masked || (begin->GetMaskEffect() && begin->GetMaskEffect()->IsInPass());
        m_Masked.push_back(masked);
    }
};

class MaskObject : public qe::test::CSceneFixture
{
protected:
    MaskObject()
    {
        // Registered before a test makes its scene, so that the ctype in the XML finds this
        // factory. Assigning by key lets every test's fixture repeat it, and the lambda captures
        // nothing that could die with the fixture.
        CObjectRegistry::Instance()["test_mask_probe"] = [](CScene& scene) -> std::unique_ptr<CSceneObject> {
            return std::make_unique<CMaskProbe>(scene);
        };
    }

    // Opens a scene of the objects (probes named by "p:<id>"), draws it twice and answers each probe's marks.
    std::map<std::string, std::vector<bool>> Draw(const std::vector<std::string>& objects)
    {
        std::string xml;
        for (const std::string& object : objects)
        {
            // "p:front" becomes an area with the id "front". Other strings go in as they stand, so
            // an empty one adds no object.
            if (object.starts_with("p:"))
                xml += "<area id=\"" + object.substr(2) + "\" ctype=\"test_mask_probe\"/>";
            else
                xml += object;
        }
        CScene& scene = MakeScene(xml);
        scene.Open();
        scene.Draw(m_Rendering.Renderer());
        // The second draw shows whether the first left a pass open; each visible probe ends up
        // with two marks.
        scene.Draw(m_Rendering.Renderer());
        std::map<std::string, std::vector<bool>> marks;
        for (const std::unique_ptr<CSceneObject>& object : scene.GetObjects())
        {
            if (const auto* probe = dynamic_cast<const CMaskProbe*>(object.get()))
                marks[std::string(probe->GetId().Text())] = probe->m_Masked;
            if (const auto* begin = dynamic_cast<const CMaskBeginObject*>(object.get()))
            {
                EXPECT_FALSE(begin->GetMaskEffect() && begin->GetMaskEffect()->IsInPass()); // every pass ends
            }
        }
        return marks;
    }

    static constexpr const char* End = "<image id=\"end\" ctype=\"mask_end\"/>";
    static constexpr const char* Begin = "<image id=\"begin\" ctype=\"mask_begin\"/>";
    static constexpr const char* HiddenBegin = "<image id=\"begin\" ctype=\"mask_begin\" object_flags=\"2\"/>";
    const std::string m_Unopened = "Scene 'S' ends a mask run that is not open";
};

TEST_F(MaskObject, ARunMasksTheObjectsBetweenItsEndAndItsBegin)
{
    // Drawing runs from "back" through Begin, "inside" and End to "front", so "inside" alone falls
    // within the pass.
    auto marks = Draw({"p:front", End, "p:inside", Begin, "p:back"});
    EXPECT_EQ(marks["front"], (std::vector<bool>{false, false}));
    EXPECT_EQ(marks["inside"], (std::vector<bool>{true, true}));
    EXPECT_EQ(marks["back"], (std::vector<bool>{false, false}));
    EXPECT_EQ(m_Log.CountContaining(m_Unopened), 0u);
}

TEST_F(MaskObject, AnEndWithoutARunPopsNothingAndIsLoggedOnce)
{
    // Without a begin, or with a hidden one, no run is open when End is drawn. The scene is drawn
    // twice but one warning is expected, and the log is cleared since both rounds share it.
    for (const char* begin : {"", HiddenBegin})
    {
        SCOPED_TRACE(begin);
        m_Log.Clear();
        auto marks = Draw({"p:front", End, "p:inside", begin});
        EXPECT_EQ(marks["front"], (std::vector<bool>{false, false}));
        EXPECT_EQ(marks["inside"], (std::vector<bool>{false, false}));
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogWarning, m_Unopened), 1u);
    }
}

TEST_F(MaskObject, ARunLeftOpenEndsWithTheScene)
{
    auto marks = Draw({"p:front", Begin, "p:back"});
    EXPECT_EQ(marks["front"], (std::vector<bool>{true, true}));
    // Had the first draw's run stayed open, "back" would be masked in the second draw and give
    // {false, true}.
    EXPECT_EQ(marks["back"], (std::vector<bool>{false, false}));
}

TEST_F(MaskObject, MarkersTakeNoClicksAndAClonedBeginHasAMaskOfItsOwn)
{
    CScene& scene = MakeScene(std::string(End) + Begin);
    scene.Open();
    auto& begin = Object<CMaskBeginObject>(scene, "begin");
    EXPECT_FALSE(begin.HitTest({0, 0}));
    EXPECT_FALSE(Object(scene, "end").HitTest({0, 0}));
    ASSERT_NE(begin.GetMaskEffect(), nullptr);
    const std::unique_ptr<CSceneObject> clone = begin.Clone();
    const auto* copy = dynamic_cast<const CMaskBeginObject*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetMaskEffect(), nullptr);
    // Both objects are alive here, so different addresses mean different effects.
    EXPECT_NE(copy->GetMaskEffect(), begin.GetMaskEffect());
    scene.Close(false);
    EXPECT_EQ(begin.GetMaskEffect(), nullptr);
}

} // namespace
