#pragma once

#include "Game/GameObject.h"

#include "qe/actions/Action.h"

#include <cstdint>

namespace game
{

// A coin of the shower that shows a money change ("coin_object"): it wobbles from one point to another,
// turning and fading in and out, and leaves the scene when its flight is over. A coin that goes while
// flying cancels its flight with it, which then never calls it.
class CCoinObject : public CGameObject
{
public:
    explicit CCoinObject(qe::CScene& scene);
    // The game-object part; the clone is not flying.
    CCoinObject(const CCoinObject& other);

    // A clone of the scene's "coin_fx", drawn in front of the farm, flying from one point to the other over
    // the duration; null when the scene has no coin.
    static CCoinObject* Create(qe::CScene& scene, const vx::core::CVector2& from, const vx::core::CVector2& to,
                               uint32_t duration);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // Shows the coin and starts its flight: the wobbling move and the turn last the duration; the coin fades in
    // over a sixth of it, holds for half, and fades out over a third.
    void Fly(const vx::core::CVector2& from, const vx::core::CVector2& to, uint32_t duration);
    // The flight is over: the coin leaves the scene.
    virtual void Finish();
    virtual float GetFlightZ() const { return 1000.0f; }

private:
    static void OnFlightFinished(CActionClient* client);

    qe::actions::ActionPtr m_Action;
};

} // namespace game
