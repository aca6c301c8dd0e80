/*
 * Gives map objects a rectangle hit test, movement that carries their children along, and timed
 * actions run on the live map view. An action started through RunAction is recorded in m_Actions
 * and handed to the view, which reports its end to the static OnActionFinished with the object as
 * raw data. That function finds the record by the action's address, drops it and tells the stored
 * callback.
 */
#include "map/MapObject.h"

#include "map/MapView.h"

#include "qe/actions/ScaleAction.h"
#include "qe/actions/SequenceAction.h"
#include "vx/misc/Assert.h"

#include <utility>

namespace game
{

CMapObject::CMapObject(qe::CScene& scene) : CGroupObject(scene) {}

CMapObject::CMapObject(const CMapObject& other) : CGroupObject(other), CMouseTracker() {}

CMapObject::~CMapObject()
{
    // The view holds this object only as a raw pointer, so the completion is cleared before the
    // object goes; otherwise a later end would call into freed memory.
    for (auto& [key, running] : m_Actions)
    {
        running.first->SetCompletion(nullptr, nullptr);
        running.first->MarkCancelled();
    }
}

bool CMapObject::HitTest(const vx::core::CVector2& point)
{
    if (HasAnyFlag(FlagHidden))
        return false;
    const vx::core::CVector2 centre = GetPosition();
    const vx::core::CVector2 size = GetSize();
    // With centre 100 and width 40 the hit range is 80 up to but not including 120, so two
    // rectangles sharing an edge never both take the same point.
    const float left = centre.X - size.X * 0.5f, top = centre.Y - size.Y * 0.5f;
    return point.X >= left && point.X < left + size.X && point.Y >= top && point.Y < top + size.Y;
}

std::unique_ptr<qe::CSceneObject> CMapObject::Clone() const
{
    return std::make_unique<CMapObject>(*this);
}

void CMapObject::SetPosition(float x, float y)
{
    // Read once before any child moves, because a subclass may take its position from a child.
    // Going from (100, 50) to (130, 40) shifts each child by (30, -10).
    const vx::core::CVector2 from = GetPosition();
    MoveChildren(x - from.X, y - from.Y);
}

void CMapObject::MoveChildren(float dx, float dy)
{
    for (const std::unique_ptr<qe::CSceneObject>& child : GetChildren())
    {
        const vx::core::CVector2 at = child->GetPosition();
        child->SetPosition(at.X + dx, at.Y + dy);
    }
}

void CMapObject::RunAction(const qe::actions::ActionPtr& action, Finished finished)
{
    VX_ASSERT_MSG(m_Actions.find(action.Get()) == m_Actions.end(),
                  u"m_Actions.find(_action) == m_Actions.end()");
    CMapView* view = CMapView::Instance();
    VX_ASSERT_MSG(view, u"CMapView::Instance()");
    // After the asserts a null action, an absent view or an action already recorded is dropped,
    // and its callback is never told.
    if (!action || !view || m_Actions.count(action.Get()) != 0)
        return;
    // Recorded before the start so that an end reported at once still finds its entry. The counted
    // pointer in the entry keeps the action alive, so the address used as key stays its own.
    m_Actions.emplace(action.Get(), std::make_pair(action, std::move(finished)));
    view->StartAction(action, &CMapObject::OnActionFinished, this);
}

qe::actions::ActionPtr CMapObject::StartClickPulse(qe::CSceneObject& target, Finished finished)
{
    const qe::actions::ActionPtr pulse =
        new qe::actions::CSequenceAction(new qe::actions::CScaleAction(target, 1.0f, 1.3f, 70),
                                         new qe::actions::CScaleAction(target, 1.3f, 1.0f, 70));
    RunAction(pulse, std::move(finished));
    return pulse;
}

bool CMapObject::IsRunning(const qe::actions::ActionPtr& action) const
{
    return action && m_Actions.count(action.Get()) != 0;
}

void CMapObject::OnActionFinished(void* data, const qe::actions::ActionPtr& action)
{
    auto& object = *static_cast<CMapObject*>(data);
    const auto it = object.m_Actions.find(action.Get());
    VX_ASSERT_MSG(it != object.m_Actions.end(), u"it != m_Actions.end()");
    if (it == object.m_Actions.end())
        return;
    // The callback is moved out and the entry erased before the call, so the callback may run the
    // same action again; the object is not touched afterwards.
    const Finished finished = std::move(it->second.second);
    object.m_Actions.erase(it);
    if (finished)
        finished(object);
}

} // namespace game
