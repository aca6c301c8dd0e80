#include "qe/actions/PlayClipAction.h"

#include "qe/Scene.h"
#include "qe/actions/ActionTarget.h"
#include "qe/objects/ClipObject.h"

namespace qe::actions
{

namespace
{

uint32_t ClipDuration(const CClipObject& object, int32_t duration)
{
    if (duration >= 0)
        return static_cast<uint32_t>(duration);
    const int32_t own = object.GetClip().GetDuration();
    return own > 0 ? static_cast<uint32_t>(own) : 0;
}

} // namespace

CPlayClipAction::CPlayClipAction(CClipObject& object, int32_t duration)
    : CAction(ClipDuration(object, duration), &CActionTarget(object).GetGroup()), m_Object(object),
      m_SceneAlive(object.GetScene().GetLivenessToken())
{
}

CPlayClipAction::~CPlayClipAction()
{
    // The scene deletes its objects with it: a clip object of a gone scene is gone too.
    if (!m_SceneAlive.expired())
        m_Object.GetScene().RemoveObject(&m_Object).reset();
}

void CPlayClipAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Object.Play();
}

void CPlayClipAction::Update()
{
    int32_t elapsed = 0;
    Step(elapsed);
}

void CPlayClipAction::Cancel()
{
    if (!m_SceneAlive.expired())
        m_Object.Stop();
}

} // namespace qe::actions
