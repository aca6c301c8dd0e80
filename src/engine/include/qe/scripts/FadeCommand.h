#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"
#include "vx/misc/WatchPtr.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

// "hide" and "show": (path) or (path, time in ms). The target's alpha runs from 1 to 0 (hide) or 0 to 1
// (show) over the time, then is cleared; a hidden target ends hidden. Without a time, with a time of 0 or
// a wrong parameter count the change is immediate or nothing happens. A target that goes during the fade
// ends the command, untouched.
class CFadeCommand : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::Path},
                                                   {ParameterKind::Path, ParameterKind::Number}};

    void Update() override;

protected:
    enum class Direction
    {
        Out,
        In,
    };
    CFadeCommand(const CCommandRecord& record, CScene& scene, Direction direction);

private:
    void Finish(CSceneObject& target);

    Direction m_Direction;
    vx::misc::CWatchPtr<CSceneObject> m_Target;
    int32_t m_Total = 0;
    int32_t m_Remaining = 0;
};

} // namespace qe::scripts
