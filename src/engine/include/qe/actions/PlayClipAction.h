#pragma once

#include "qe/actions/Action.h"
#include "vx/misc/WatchPtr.h"

namespace qe
{
class CClipObject;
}

namespace qe::actions
{

// Plays a clip object of a scene from its start for a duration; when the action goes, the clip object leaves
// its scene, if it is still there (the scene deletes its objects with it).
class CPlayClipAction : public CAction
{
public:
    // A negative duration means the clip's own.
    CPlayClipAction(CClipObject& object, int32_t duration);
    ~CPlayClipAction() override;

    void Start(int32_t time) override;
    void Update() override;
    // Stops the clip and puts its objects back to their start; a runner may cancel it after its scene went.
    void Cancel() override;
    bool IsTargetGone() const override { return m_Object.IsGone(); }

private:
    vx::misc::CWatchPtr<CClipObject> m_Object;
};

} // namespace qe::actions
