/*
 * Runs the flight of one coin from launch to removal. Create clones the template and fixes its
 * depth, then Fly joins the move, the turn and the fades into one parallel action kept in
 * m_Action. When that action ends, its callback leads to Finish, which drops the handle and takes
 * the coin out of the scene.
 */
#include "Game/objects/CoinObject.h"

#include "Game/SceneLookup.h"
#include "Misc/GameTimeGroup.h"
#include "actions/SinusMoveAction.h"

#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/actions/RotateAction.h"
#include "qe/actions/SequenceAction.h"
#include "vx/misc/Random.h"

#include <cmath>

namespace game
{

CCoinObject::CCoinObject(qe::CScene& scene) : CGameObject(scene) {}

CCoinObject::CCoinObject(const CCoinObject& other) : CGameObject(other) {}

CCoinObject* CCoinObject::Create(qe::CScene& scene, const vx::core::CVector2& from, const vx::core::CVector2& to,
                                 uint32_t duration)
{
    CCoinObject* const coin = AddClone<CCoinObject>(scene, vx::IdString("coin_fx"));
    if (!coin)
        return nullptr;
    coin->m_Z = coin->GetFlightZ();
    coin->m_ZFromFeet = false;
    coin->Fly(from, to, duration);
    return coin;
}

std::unique_ptr<qe::CSceneObject> CCoinObject::Clone() const
{
    return std::make_unique<CCoinObject>(*this);
}

void CCoinObject::Fly(const vx::core::CVector2& from, const vx::core::CVector2& to, uint32_t duration)
{
    using namespace qe::actions;
    // Integer division: a duration of 1000 gives 166, so the fades take 166 + 498 + 332 = 996 and
    // end just before the move and the turn.
    const uint32_t sixth = duration / 6;
    const vx::core::CVector2 size = GetSize();
    // The wobble grows with the coin: a picture of 20 by 45 gives the root of 900, an amplitude of
    // 30.
    const int amplitude = static_cast<int>(std::sqrt(size.X * size.Y));
    const int period = vx::misc::Rand() % 1000 + 2000;
    // From -360 to 359, so coins turn either way.
    const int angle = vx::misc::Rand() % 720 - 360;
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
    const ActionPtr move = new CSinusMoveAction(*this, from, to, amplitude, period, duration);
    const ActionPtr turn = new CRotateAction(*this, angle, duration);
    const ActionPtr fades = new CSequenceAction(new CAlphaAction(0.0f, 1.0f, *this, sixth, 0),
                                                new CDelayAction(3 * sixth, g_GameTimeGroup),
                                                new CAlphaAction(1.0f, 0.0f, *this, 2 * sixth, 0));
    m_Action = RunAction(new CParallelAction(move, turn, fades), &CCoinObject::OnFlightFinished);
}

void CCoinObject::Finish()
{
    // A direct call can come while the coin still flies, so a running action is ended before its
    // handle is dropped.
    if (m_Action && !m_Action->IsFinished())
        m_Action->Finish();
    m_Action = nullptr;
    RemoveFromScene();
}

void CCoinObject::OnFlightFinished(CActionClient* client)
{
    static_cast<CCoinObject*>(client)->Finish();
}

} // namespace game
