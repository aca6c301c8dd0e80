/*
 * Checks how an event target follows a scene object or widget that may be destroyed while events
 * still refer to it. Targets travel inside event records to a tutorial step or a trigger, which
 * keep them beyond the object's life. A target whose object or owner is gone therefore has to say
 * so, give no usable point and never be taken for a newer object.
 */
#include "Core/Events/GameEvent.h"
#include "Core/Events/GameEventTarget.h"
#include "Tutorial/TutorialStep.h"

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/Settings.h"
#include "vx/gui/Widget.h"
#include "vx/misc/Liveness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace game::test
{
namespace
{

// A step whose only condition tracks the products that appear.
CTutorialStep TrackingStep()
{
    // The settings end with this function, so the step has to take what it needs from them during
    // Load. Its pos of "7 8" is the point it falls back to when no tracked object is left.
    vx::core::CSettings settings;
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<s id="s" pos="7 8"><conditions><product_appear required_quantity="2"/></conditions><complete_actions/></s>)";
    EXPECT_TRUE(settings.LoadXmlText(text.data(), text.size(), vx::CPathString(u"step")));
    CTutorialStep step;
    step.Load(settings.FirstChild());
    return step;
}

std::unique_ptr<qe::CImageObject> ObjectAt(qe::CScene& scene, float x, float y)
{
    // The caller owns the object and can destroy it at a chosen moment. The scene is held by
    // reference and has to outlive it.
    auto object = std::make_unique<qe::CImageObject>(scene);
    object->SetPosition(x, y);
    return object;
}

void Appear(CTutorialStep& step, const CGameEvent::TargetPtr& target)
{
    CGameEvent record(CGameEvent::EventTypeProductAppear);
    record.AddObject(target);
    step.Feed(record);
}

TEST(GameEventTarget, ATargetWhoseObjectIsGoneGivesNoPointAndTheNextLiveOneIsUsed)
{
    qe::CScene scene;
    CTutorialStep step = TrackingStep();
    std::unique_ptr<qe::CImageObject> first = ObjectAt(scene, 10.0f, 20.0f);
    std::unique_ptr<qe::CImageObject> second = ObjectAt(scene, 30.0f, 40.0f);
    const auto firstTarget = std::make_shared<CGameEventTarget>(*first);
    Appear(step, firstTarget);
    Appear(step, std::make_shared<CGameEventTarget>(*second));
    // Both objects are alive here, and the one that appeared first wins.
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{10.0f, 20.0f}));

    first.reset();
    EXPECT_FALSE(firstTarget->IsAlive());
    // A point of (-1, -1) stands for "no position", so the step has to pass over this target
    // instead of using its point.
    EXPECT_EQ(firstTarget->GetPosition(), (vx::core::CVector2{-1.0f, -1.0f}));
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{30.0f, 40.0f}));
    // A vanished object still counts.
    EXPECT_TRUE(step.AreConditionsMet());

    second.reset();
    EXPECT_EQ(step.GetTargetPoint(), (vx::core::CVector2{7.0f, 8.0f}));
}

TEST(GameEventTarget, AnObjectMadeWhereAGoneOneLivedIsAnotherObject)
{
    qe::CScene scene;
    // An optional keeps its value in its own storage, so a second emplace builds the new object at
    // the address of the old one. Comparing addresses would then call the two the same.
    std::optional<qe::CGroupObject> slot;
    slot.emplace(scene);
    const CGameEventTarget gone(*slot);
    const CGameEventTarget same(*slot);
    EXPECT_TRUE(gone.DenotesSame(same));
    slot.reset();
    slot.emplace(scene); // the very same address
    const CGameEventTarget later(*slot);
    EXPECT_FALSE(later.DenotesSame(gone));
    EXPECT_FALSE(gone.DenotesSame(later));
    EXPECT_TRUE(later.IsAlive());

    // A removal record for the gone object leaves the new one tracked.
    CGameEvent trigger(CGameEvent::EventTypeProductAppear);
    CGameEvent appeared(CGameEvent::EventTypeProductAppear);
    appeared.AddObject(std::make_shared<CGameEventTarget>(later));
    trigger.Process(appeared);
    CGameEvent removed(CGameEvent::EventTypeProductAppear);
    // The removal names the gone object, which the trigger does not hold. Matching by address
    // would take out the new one and bring the count to 0.
    removed.AddRemovedObject(std::make_shared<CGameEventTarget>(gone));
    trigger.Process(removed);
    EXPECT_EQ(trigger.GetObjects().size(), 1u);
    EXPECT_EQ(trigger.GetCount(), 1);
}

TEST(GameEventTarget, AWidgetTargetPointsAtItsCentreUntilItsOwnerIsGone)
{
    const vx::misc::CPtr<vx::gui::CWidget> item = new vx::gui::CWidget(vx::IdString("item"));
    item->SetPosition(100.0f, 50.0f);
    item->SetSize(40.0f, 20.0f);
    auto owner = std::make_unique<vx::misc::CLiveness>();
    const CGameEventTarget target(*item, owner->GetToken());
    // The centre is the position plus half the size: 100 + 20 and 50 + 10.
    EXPECT_EQ(target.GetPosition(), (vx::core::CVector2{120.0f, 60.0f}));
    // The item itself is still held by the test, so it is the owner's token, not the widget's
    // life, that ends the target.
    owner.reset(); // the awards window closed
    EXPECT_FALSE(target.IsAlive());
    EXPECT_EQ(target.GetPosition(), (vx::core::CVector2{-1.0f, -1.0f}));
}

} // namespace
} // namespace game::test
