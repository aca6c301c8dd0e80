#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"

#include <cstdint>

namespace qe::scripts
{

// "play_animation": (path) or (path, time in ms). Plays a clip, restarts an image's frame animation or
// starts a video, and lasts the time given, else the animation's own length (a looping video: done at
// once). Any other object, or none, is done at once.
class CPlayAnimationCommand final : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::Path},
                                                   {ParameterKind::Path, ParameterKind::Number}};

    CPlayAnimationCommand(const CCommandRecord& record, CScene& scene);
    void Update() override;

private:
    int32_t m_Remaining = 0;
};

} // namespace qe::scripts
