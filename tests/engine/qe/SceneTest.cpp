/*
 * Checks a scene as the owner of its objects: the order they live in, who gets a click, how
 * objects enter and leave, open counts, sorting by z, class fallback, typed lookups and dependency
 * collection. Tests build a scene from XML and compare the ids in living order or the calls noted
 * by the script that the fixture provides. Additions to a scene that has objects and removals of
 * live ones are queued, so many tests look before and after Update, which is what carries them
 * out. The log matters too, since failed lookups and refused removals are reported there and do
 * not stop the test.
 */
#include "SceneFixture.h"

#include "qe/ObjectRegistry.h"
#include "qe/objects/AreaObject.h"
#include "vx/misc/Liveness.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace qe;
using qe::test::SquareArea;

// Gives the ids in the scene's own order, from front to back. Objects built in code have no id and
// appear as empty strings, so the position in the list still tells them apart.
std::vector<std::string> LiveIds(const CScene& scene)
{
    std::vector<std::string> ids;
    for (const std::unique_ptr<CSceneObject>& object : scene.GetObjects())
        ids.emplace_back(object->GetId().Text());
    return ids;
}

// An area that takes every click of its own.
class CClickTaker final : public CAreaObject
{
public:
    using CAreaObject::CAreaObject;
    // Answers true for whatever point it gets, so a click that is not taken cannot have reached
    // this handler.
    bool OnClick(const vx::core::CVector2&) override { return true; }
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CClickTaker>(*this); }
};

class Scene : public qe::test::CSceneFixture
{
protected:
    Scene()
    {
        // Both classes are registered before a test builds its scene, because the ctype attribute
        // is looked up by name at that time.
        CObjectRegistry::Instance()["test_click_taker"] = [](CScene& scene) -> std::unique_ptr<CSceneObject> {
            return std::make_unique<CClickTaker>(scene);
        };
        // A perfectly usable class that makes groups. Naming it on an image record gives a class
        // that is known but of the wrong kind.
        CObjectRegistry::Instance()["test_group_class"] = [](CScene& scene) -> std::unique_ptr<CSceneObject> {
            return std::make_unique<CGroupObject>(scene);
        };
    }
};

TEST_F(Scene, ObjectsLiveInDumpOrderTheFirstInFront)
{
    CScene& scene = MakeScene(SquareArea("A", 50, 50, 20) + SquareArea("B", 60, 60, 20) + SquareArea("C", 300, 300, 5));
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"A", "B", "C"}));
    // Live objects get -1, -2 and -3 in the order of the XML, so the first has the largest z and
    // stands in front. Their templates keep z 0, which shows that the numbers are given to the
    // live copies.
    const float z[] = {-1, -2, -3};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(scene.GetObjects()[i]->m_Z, z[i]);
        EXPECT_EQ(scene.GetTemplates()[i]->m_Z, 0.0f);
    }
    scene.SetScript(&m_Script);
    m_Script.m_TakesClicks = true;
    // (55, 55) lies in both A and B. While the script takes clicks, A ends the search. Once it
    // refuses, the click goes on to B behind it, and C is not asked since it lies far away.
    EXPECT_TRUE(scene.OnClick({55, 55}, "key"));
    EXPECT_EQ(m_Script.m_Calls, (std::vector<std::string>{"click A key"}));
    m_Script.m_TakesClicks = false;
    m_Script.m_Calls.clear();
    EXPECT_FALSE(scene.OnClick({55, 55}, ""));
    EXPECT_EQ(m_Script.m_Calls, (std::vector<std::string>{"click A", "click B"}));
}

TEST_F(Scene, ClicksGoToTheObjectsHandlerUnlessItIsDisabledHiddenOrInactive)
{
    // What the script is offered when the click taker carries the given flags. An empty list means
    // that the object's own handler answered first and the script was not asked.
    struct Case
    {
        const char* flags;
        bool taken;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"0", true, {}},          // its own handler takes it
        {"1", false, {"click T"}}, // disabled: the script is asked instead
        {"2", false, {"click T"}}, // hidden, but hit: still offered to the script
        {"4", false, {"click T"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        CScene& scene = MakeScene(
            SquareArea("T", 50, 50, 20, std::string("ctype=\"test_click_taker\" object_flags=\"") + c.flags + "\""));
        scene.SetScript(&m_Script);
        // The one script serves all the cases, so calls left by the previous scene have to go
        // before the click.
        m_Script.m_Calls.clear();
        EXPECT_EQ(scene.OnClick({50, 50}, ""), c.taken);
        EXPECT_EQ(m_Script.m_Calls, c.offered);
    }
}

TEST_F(Scene, ASceneWithoutAScriptTakesNoClick)
{
    // The object here would take any click it was given, so the false answers show that the scene
    // passes nothing on without a script.
    CScene& scene = MakeScene(SquareArea("T", 50, 50, 20, "ctype=\"test_click_taker\""));
    scene.SetScript(nullptr); // a level script of no blocks still gives its scenes one
    EXPECT_FALSE(scene.OnClick({50, 50}, ""));
    EXPECT_FALSE(scene.OnSecondaryPointer({50, 50}, ""));
}

TEST_F(Scene, ObjectsAddedInOneFrameEnterInFrontTheFirstNearest)
{
    CScene& scene = MakeScene(SquareArea("A", 50, 50, 5));
    // The clone has the id "A" too. Until the update both new objects wait outside the living
    // list, and the list still shows the one original.
    scene.AddObject(scene.CloneObject(vx::IdString("A")));
    scene.AddObject(std::make_unique<CAreaObject>(scene));
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"A"}));
    // Original and clone share an id, so the original is remembered by its address. After the
    // update it must be last: the clone was added first and is nearest, the object without an id
    // follows, and the old object lies behind them.
    const CSceneObject* first = scene.GetObjects().front().get();
    scene.Update();
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"A", "", "A"}));
    EXPECT_EQ(scene.GetObjects()[2].get(), first);
}

TEST_F(Scene, AnEmptySceneTakesAnObjectAtOnce)
{
    CScene& scene = MakeScene("");
    // In a scene without objects the addition is not queued; the object is there before any
    // update.
    scene.AddObject(std::make_unique<CAreaObject>(scene));
    EXPECT_EQ(scene.GetObjects().size(), 1u);
}

TEST_F(Scene, RemovingAnObjectThatWaitsToEnterHandsItBack)
{
    CScene& scene = MakeScene(SquareArea("A", 50, 50, 5));
    std::unique_ptr<CSceneObject> added = std::make_unique<CAreaObject>(scene);
    // The raw pointer has to be taken before the move, as it is the only way to name the object
    // afterwards.
    CSceneObject* const waiting = added.get();
    scene.AddObject(std::move(added));
    // A waiting object is not live yet, so its ownership goes straight back to the caller. For a
    // live object the same call answers an empty pointer and the scene deletes it later.
    std::unique_ptr<CSceneObject> back = scene.RemoveObject(waiting);
    EXPECT_EQ(back.get(), waiting);
    // The update must find nothing left to add, or the scene would hold an object that the caller
    // owns as well.
    scene.Update();
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"A"}));
}

TEST_F(Scene, AnObjectIsRemovedOnceAndOwnedObjectsAreRefused)
{
    CScene& scene = MakeScene(SquareArea("A", 50, 50, 5) + "<group id=\"G\">" + SquareArea("child", 9, 9, 2) +
                              "</group>");
    CSceneObject* live = scene.FindObject(vx::IdString("A"));
    auto& group = Object<CGroupObject>(scene, "G");
    // The answer is empty because the scene keeps the object until its next update, where it
    // deletes it.
    EXPECT_FALSE(scene.RemoveObject(live));
    EXPECT_FALSE(scene.RemoveObject(live)); // queued once, deleted once
    m_Log.Clear();
    // A template, a child of a group and a placeholder belong to other owners. Each attempt logs
    // one assertion and changes nothing; were they queued like live objects, they would be deleted
    // a second time by their owners.
    EXPECT_FALSE(scene.RemoveObject(scene.GetTemplates().front().get()));
    EXPECT_FALSE(scene.RemoveObject(group.GetChildren().front().get()));
    EXPECT_FALSE(scene.RemoveObject(m_Level->GetPlaceholderImage()));
    EXPECT_EQ(m_Log.CountContaining("Assertion failed \"!owned\""), 3u);
    // An object outside the scene is taken and deleted at the next update.
    EXPECT_FALSE(scene.RemoveObject(scene.CloneObject(vx::IdString("A")).release()));
    // Carries out the queue: A and the loose clone are deleted. The group and its child remain,
    // and so do the two templates, since removing a live object does not touch the template it
    // came from.
    scene.Update();
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"G"}));
    EXPECT_EQ(group.GetChildren().size(), 1u);
    EXPECT_EQ(scene.GetTemplates().size(), 2u);
}

TEST_F(Scene, ASceneDestroyedWithQueuedObjectsFreesThem)
{
    CScene& scene = MakeScene(SquareArea("A", 50, 50, 5));
    auto added = std::make_unique<CAreaObject>(scene);
    std::unique_ptr<CSceneObject> outside = scene.CloneObject(vx::IdString("A"));
    CSceneObject* const live = scene.FindObject(vx::IdString("A"));
    // The tokens are taken while the objects are still at hand, and they do not keep them alive:
    // expired() turns true when the owner is destroyed. They can therefore be asked after the
    // pointers have become useless.
    const vx::misc::CLiveness::Token tokens[] = {added->GetLivenessToken(), outside->GetLivenessToken(),
                                                 live->GetLivenessToken(), scene.GetLivenessToken()};
    // Three kinds of queued objects: one that waits to enter, one from outside that the scene has
    // taken over to delete, and one that is live and marked for removal. No update follows, so the
    // scene's destruction has to free each of them exactly once.
    scene.AddObject(std::move(added));
    scene.RemoveObject(outside.release());
    scene.RemoveObject(live);
    for (const vx::misc::CLiveness::Token& token : tokens)
        EXPECT_FALSE(token.expired());
    m_Level.reset(); // the leak checker sees what was not freed
    for (const vx::misc::CLiveness::Token& token : tokens)
        EXPECT_TRUE(token.expired());
}

TEST_F(Scene, OpenCountsSaturateAtTwo)
{
    CScene& scene = MakeScene("");
    scene.SetScript(&m_Script);
    EXPECT_EQ(scene.GetOpenCount(), 0);
    scene.Open();
    scene.Open(); // already open: nothing
    EXPECT_EQ(scene.GetOpenCount(), 1);
    // After the first opening gave 1, the next gives 2 and the one after it 2 again, where a plain
    // counter would say 3.
    const int counts[] = {2, 2};
    for (const int count : counts)
    {
        scene.Close(true);
        scene.Open();
        EXPECT_EQ(scene.GetOpenCount(), count);
    }
    scene.Close(false);
    scene.Close(false); // already closed: nothing
    // Three openings and three closings are reported. The repeated Open and the repeated Close add
    // no event, so the script sees them strictly in turns.
    EXPECT_EQ(m_Script.m_Calls, (std::vector<std::string>{"event open", "event close", "event open", "event close",
                                                            "event open", "event close"}));
}

TEST_F(Scene, SortingByZPutsTheLargerInFrontAndTiesByGuidLargerFirst)
{
    CScene& scene = MakeScene(SquareArea("a", 0, 0, 1, "guid=\"1\"") + SquareArea("b", 0, 0, 1, "guid=\"3\"") +
                              SquareArea("c", 0, 0, 1, "guid=\"2\"") + SquareArea("d", 0, 0, 1, "guid=\"4\""));
    // Without this flag the z values set below would not move anything. The sorting itself takes
    // place in Update, not when a z is assigned.
    scene.m_SortByZ = true;
    const auto setZ = [&](const char* id, float z) { Object(scene, id).m_Z = z; };
    setZ("a", 1.0f);
    setZ("b", 1.0f + 0.5e-7f); // equal to a within the epsilon: the larger guid first
    setZ("c", 1.0f);
    setZ("d", 5.0f);
    scene.Update();
    // d leads with z 5. The other three count as equal in z, so their guids 3, 2 and 1 put b
    // before c before a.
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"d", "b", "c", "a"}));
    scene.Update(); // stable
    EXPECT_EQ(LiveIds(scene), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(Scene, SortingSurvivesNotANumberAndChainsOfNearEqualZ)
{
    std::string objects;
    // 40 objects share nine guids, so guid ties occur as well, and the comparison cannot always
    // separate two objects.
    for (int i = 0; i < 40; ++i)
        objects += SquareArea(("o" + std::to_string(i)).c_str(), 0, 0, 1, "guid=\"" + std::to_string(i % 9) + "\"");
    CScene& scene = MakeScene(objects);
    scene.m_SortByZ = true;
    for (size_t i = 0; i < scene.GetObjects().size(); ++i)
    {
        CSceneObject& object = *scene.GetObjects()[i];
        // Each seventh object gets NaN, which compares false with any number. The others lie in
        // tiny steps above 1, where neighbours may count as equal while the ends of the chain do
        // not. Such an equality is not transitive, and std::sort demands a consistent ordering: a
        // comparison that broke it could make the sort run outside its range.
        object.m_Z = i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0f + float(i % 5) * 0.6e-7f;
    }
    scene.Update(); // NaN and chains of z values that are equal pairwise only: any order, nothing broken
    EXPECT_EQ(scene.GetObjects().size(), 40u);
    // The sine gives each object a finite z again. Objects with the same guid get the same value,
    // hence the check for greater or equal below.
    for (const std::unique_ptr<CSceneObject>& object : scene.GetObjects())
        object->m_Z = std::sin(float(object->GetGuid()));
    scene.Update();
    for (size_t i = 1; i < scene.GetObjects().size(); ++i)
        EXPECT_GE(scene.GetObjects()[i - 1]->m_Z, scene.GetObjects()[i]->m_Z);
}

TEST_F(Scene, AClassOfAnotherKindIsDroppedForTheRecordsBaseClass)
{
    // Two ways for a ctype to fail: a registered class that makes a group for an image record, and
    // a name that nobody registered. Both must end in a plain image object and one error in the
    // log.
    CScene& scene = MakeScene("<image id=\"i\" ctype=\"test_group_class\"/><image id=\"u\" ctype=\"unknown_class\"/>");
    EXPECT_EQ(Object(scene, "i").GetType(), ObjectType::Image);
    EXPECT_NE(dynamic_cast<CImageObject*>(&Object(scene, "i")), nullptr);
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError,
                          "object type 'test_group_class' of object 'i' is not of its record's kind, using base type"),
              1u);
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "object type is not registered: 'unknown_class', using base type"),
              1u);
    EXPECT_NE(dynamic_cast<CImageObject*>(&Object(scene, "u")), nullptr);
}

TEST_F(Scene, TypedLookupsNeverAnswerNullEvenWithoutAFlaggedScene)
{
    // No scene is flagged here, so the level falls back to its scene S as the host of the
    // placeholders and warns about it once.
    CScene& scene = MakeScene(SquareArea("field", 5, 5, 5) + "<image id=\"pic\"/>", "guid=\"S1\" flags=\"0\"");
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogWarning,
                          "Level 'L' flags no scene to host its placeholders: scene 'S' does"),
              1u);
    EXPECT_EQ(scene.GetAreaObject(vx::IdString("field")), &Object(scene, "field"));
    EXPECT_EQ(scene.GetImageObject(vx::IdString("pic")), &Object(scene, "pic"));
    struct Case
    {
        // The type name as the log message spells it, the lookup that must fail, and the
        // placeholder it must answer. Three lookups ask for an existing object by the wrong type,
        // and the area lookup asks for an id that is not there.
        const char* type;
        std::function<CSceneObject*()> lookup;
        CSceneObject* placeholder;
    };
    const Case cases[] = {
        {"Image", [&] { return scene.GetImageObject(vx::IdString("field")); }, m_Level->GetPlaceholderImage()},
        {"Area", [&] { return scene.GetAreaObject(vx::IdString("missing")); }, m_Level->GetPlaceholderArea()},
        {"Clip", [&] { return scene.GetClipObject(vx::IdString("pic")); }, m_Level->GetPlaceholderClip()},
        {"Group", [&] { return scene.GetGroupObject(vx::IdString("pic")); }, m_Level->GetPlaceholderGroup()},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        // Without this check a missing placeholder and a lookup that answers null would compare
        // equal, and the case would pass.
        ASSERT_NE(c.placeholder, nullptr);
        EXPECT_EQ(c.lookup(), c.placeholder) << c.type;
        EXPECT_EQ(m_Log.CountContaining(std::string("Can't find object or object has different type.\nId: '")), 1u);
        EXPECT_EQ(m_Log.CountContaining(std::string("Type: '") + c.type + "'  Scene: 'S'."), 1u) << c.type;
    }
}

TEST_F(Scene, ObjectsAndClonesOfAClassAreAsserted)
{
    CScene& scene = MakeScene("<image id=\"pic\"/>");
    EXPECT_NE(scene.GetObject<CImageObject>(vx::IdString("pic")), nullptr);
    EXPECT_NE(scene.CloneObject<CImageObject>(vx::IdString("pic")), nullptr);
    m_Log.Clear();
    // Unlike the typed lookups, the templates answer null. The object is there but of another
    // class, so the cast is the assertion that fails; for an unknown id below, it is the assertion
    // on the object itself. A failed assertion is logged and the call still returns.
    EXPECT_EQ(scene.GetObject<CAreaObject>(vx::IdString("pic")), nullptr);
    EXPECT_EQ(scene.CloneObject<CAreaObject>(vx::IdString("pic")), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Assertion failed \"dynamic_cast<T*>(object)\""), 2u);
    EXPECT_EQ(scene.GetObject<CImageObject>(vx::IdString("none")), nullptr);
    EXPECT_EQ(scene.CloneObject<CImageObject>(vx::IdString("none")), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Assertion failed \"object\""), 2u);
}

TEST_F(Scene, CollectingDependenciesUnloadsTheAssetsOfAnOpenScene)
{
    CScene& scene = MakeScene("<image id=\"pic\" image_id=\"pic_texture\"/>");
    scene.Open();
    auto& image = Object<CImageObject>(scene, "pic");
    // Gives the image a texture directly, so that there is something to lose when the dependencies
    // are collected.
    ASSERT_TRUE(image.SetImage(Texture(4, 4, Opaque, "pic_texture")));
    std::vector<vx::IdString> ids;
    // The ids gathered are those the scene names in its XML, here the one image_id. Collecting
    // them also releases the assets, which takes the texture set above away from the image.
    EXPECT_EQ(scene.CollectDependencies(ids, vx::IdString()), vx::res::ResOk);
    EXPECT_EQ(ids, (std::vector<vx::IdString>{vx::IdString("pic_texture")}));
    EXPECT_EQ(image.GetImage(), nullptr); // kept as it is: the open scene lost its textures
}

} // namespace
