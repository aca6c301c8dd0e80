#pragma once

#include "qe/actions/Action.h"

#include <memory>

namespace qe
{
class CClipObject;
}

namespace qe::actions
{

// Plays a clip object of a scene from its start for a duration; when the action goes, the clip object leaves
// its scene, if the scene is still there.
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

private:
    CClipObject& m_Object;
    std::weak_ptr<const void> m_SceneAlive;
};

} // namespace qe::actions
