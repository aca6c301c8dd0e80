#pragma once

#include "Game/GameObject.h"

#include "qe/actions/Action.h"
#include "qe/objects/GroupObject.h"

#include <functional>
#include <map>

namespace game
{

// An object of the world map's scene that follows the mouse and runs timed actions on the map view. Its
// own hit test takes the rectangle of its size around its position; moving it moves its children with it.
class CMapObject : public qe::CGroupObject, public CMouseTracker
{
public:
    // Told with the object when one of its actions has ended.
    using Finished = std::function<void(CMapObject& object)>;

    explicit CMapObject(qe::CScene& scene);
    // The children cloned; no actions run for the copy.
    CMapObject(const CMapObject& other);
    // The actions still running end without telling the object.
    ~CMapObject() override;

    // False when hidden; else inside the rectangle of the size centred on the position, the lower edges
    // included, the upper ones excluded.
    bool HitTest(const vx::core::CVector2& point) override;
    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Every child moves by the difference from the current position.
    void SetPosition(float x, float y) override;

    // Starts the action on the map view's list (asserting it is not running for the object yet); when it
    // ends the callback is told. Without a map view nothing runs.
    void RunAction(const qe::actions::ActionPtr& action, Finished finished);
    // The target grows to 1.3 times its size in 70 ms and shrinks back in 70 ms; the sequence is returned.
    qe::actions::ActionPtr StartClickPulse(qe::CSceneObject& target, Finished finished);
    bool IsRunning(const qe::actions::ActionPtr& action) const;

protected:
    void MoveChildren(float dx, float dy);

private:
    static void OnActionFinished(void* data, const qe::actions::ActionPtr& action);

    std::map<const qe::actions::CAction*, std::pair<qe::actions::ActionPtr, Finished>> m_Actions;
};

} // namespace game
