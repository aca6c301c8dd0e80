/*
 * Plays a clip object for a given time or for the clip's own length, and owns the end of that
 * object: when the action is destroyed, the object leaves its scene.
 */
#include "qe/actions/PlayClipAction.h"

#include "qe/Scene.h"
#include "qe/actions/ActionTarget.h"
#include "qe/objects/ClipObject.h"

namespace qe::actions
{

namespace
{

// A negative duration asks for the clip's own, and a clip without a positive one gives 0; an
// explicit 0 stays 0.
uint32_t ClipDuration(const CClipObject& object, int32_t duration)
{
    if (duration >= 0)
        return static_cast<uint32_t>(duration);
    const int32_t own = object.GetClip().GetDuration();
    return own > 0 ? static_cast<uint32_t>(own) : 0;
}

} // namespace

CPlayClipAction::CPlayClipAction(CClipObject& object, int32_t duration)
    : CAction(ClipDuration(object, duration), &CActionTarget(object).GetGroup()), m_Object(object)
{
}

CPlayClipAction::~CPlayClipAction()
{
    if (CClipObject* const object = m_Object.Get())
        object->GetScene().RemoveObject(object).reset();
}

void CPlayClipAction::Start(int32_t time)
{
    CAction::Start(time);
    if (CClipObject* const object = m_Object.Get())
        object->Play();
}

void CPlayClipAction::Update()
{
    int32_t elapsed = 0;
    // Only the end of the time matters here, so the elapsed value is not used.
    Step(elapsed);
}

void CPlayClipAction::Cancel()
{
    if (CClipObject* const object = m_Object.Get())
        object->Stop();
}

} // namespace qe::actions
