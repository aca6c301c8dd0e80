#pragma once

#include "Game/ByCreation.h"
#include "Game/pets/Pet.h"

#include <set>

namespace game
{

class CProduct;

// The farm's cat ("cat"): it wanders the meadow and, idle, carries the product the level hands it to the
// depot. Its skill, the shop level of "cat", decides how often that is the nearest one.
class CCat : public CPet
{
public:
    static constexpr int StateStopped = 0;
    static constexpr int StateIdle = 1;
    static constexpr int StateCollecting = 2;
    static constexpr int StateTaking = 3;

    using ProductSet = std::set<CProduct*, ByCreation>;

    explicit CCat(qe::CScene& scene);
    CCat(const CCat& other);

    // A clone of the scene's "cat", configured from "pets" and queued for adding to the scene; null when there
    // is none.
    static CCat* Create(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Landed: it calls, walks about and the level counts it.
    void OnLanded() override;
    // Its claims are let go first.
    void OnAttacked() override;
    // Walking on, or, at its product, taking it.
    void OnMoveFinished() override;
    void SetWalking(bool walking) override;
    bool IsActive() const override { return m_State != StateStopped; }
    void LoadConfig(const vx::core::CSettingsGroup& element) override;

    bool CanCollectProducts() const { return m_State == StateIdle; }
    bool IsCollecting() const { return m_State == StateCollecting; }
    // Whether the cat goes for the nearest product rather than any: a draw of 25..74 below 25 × its level.
    bool RollCollectChance() const;
    // The cat claims the product and goes for it; nothing when the depot has no room for it.
    void StartCollecting(CProduct& product);
    // Lets go of its walk and wanders at its own speed.
    void GoIdle();
    ProductSet GetClaimedProducts() const { return m_ClaimedProducts; }

    int m_State = StateStopped;
    int m_CollectLevel = -1; // a fixed skill; -1 takes the shop's level of "cat"
    float m_CollectingSpeed = 0.1f;
    ProductSet m_ClaimedProducts;
    vx::IdString m_FallSound;

private:
    void ReleaseClaims();
};

} // namespace game
