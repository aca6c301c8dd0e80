/*
 * Shows or hides a scene object, at once or by changing its alpha over a given time. The
 * constructor checks the parameters and the target and sets the starting alpha; Update then moves
 * the alpha each frame until Finish sets the end state.
 */
#include "qe/scripts/FadeCommand.h"

#include "qe/objects/SceneObject.h"
#include "qe/scripts/CommandNumbers.h"
#include "qe/scripts/ObjectPath.h"

namespace qe::scripts
{

CFadeCommand::CFadeCommand(const CCommandRecord& record, CScene& scene, Direction direction)
    : CCommandBase(scene), m_Direction(direction)
{
    // Set first, so that each early return below leaves a command that is already done and that
    // Update ignores.
    m_Done = true;
    const uint32_t count = record.GetParameterCount();
    if (!Parameters.Reads(count))
        return;
    CSceneObject* const target = ResolveObjectPath(scene, record.GetParameterValue(0));
    // A hide needs a visible target, a show a hidden one.
    if (!target || target->HasAnyFlag(CSceneObject::FlagHidden) == (direction == Direction::Out))
        return;
    // The flag goes before the fade starts, since the object must be visible while its alpha
    // rises.
    if (direction == Direction::In)
        target->m_Flags &= ~CSceneObject::FlagHidden;
    const int32_t time = count == 2 ? ReadTimeMs(record.GetParameterValue(1)) : 0;
    if (time <= 0)
    {
        Finish(*target);
        return;
    }
    target->m_Alpha = direction == Direction::Out ? 1.0f : 0.0f;
    m_Target = vx::misc::CWatchPtr<CSceneObject>(*target);
    m_Total = m_Remaining = time;
    m_Done = false;
}

void CFadeCommand::Update()
{
    if (m_Done)
        return;
    CSceneObject* const target = m_Target.Get();
    // The object may be destroyed during the fade; the command then ends without touching it.
    if (!target)
    {
        m_Done = true;
        return;
    }
    if (CountDown(m_Remaining))
    {
        Finish(*target);
        return;
    }
    // With 1000 ms in total and 750 left, passed is 0.25, so a hide has alpha 0.75 and a show
    // 0.25. The total is above 0 here, as the constructor finishes shorter fades itself.
    const float passed = float(m_Total - m_Remaining) / float(m_Total);
    target->m_Alpha = m_Direction == Direction::Out ? 1.0f - passed : passed;
}

void CFadeCommand::Finish(CSceneObject& target)
{
    target.m_Alpha = CSceneObject::NoAlpha;
    if (m_Direction == Direction::Out)
        target.m_Flags |= CSceneObject::FlagHidden;
    m_Done = true;
}

} // namespace qe::scripts
