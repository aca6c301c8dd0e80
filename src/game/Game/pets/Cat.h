#pragma once

#include "Game/pets/Pet.h"

#include <vector>

namespace game
{

class CProduct;

// The farm's cat ("cat"): it carries products lying on the ground to the depot.
class CCat : public CPet
{
public:
    static constexpr int StateStopped = 0;
    static constexpr int StateIdle = 1;
    static constexpr int StateCollecting = 2;
    static constexpr int StateTaking = 3;

    explicit CCat(qe::CScene& scene);

    // A clone of the scene's "cat", queued for adding to the scene; null when there is none.
    static CCat* Create(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Landed: it walks about and the level counts it.
    void OnLanded() override;

    bool CanCollectProducts() const { return m_State == StateIdle; }
    bool IsCollecting() const { return m_State == StateCollecting; }
    // Whether the cat goes for the nearest product rather than any: its skill decides.
    bool RollCollectChance() const;
    // The cat claims the product and goes for it.
    void StartCollecting(CProduct& product);
    void GoIdle();

    int m_State = StateStopped;
    int m_CollectLevel = 0; // the cat's skill
    std::vector<CProduct*> m_ClaimedProducts;
};

} // namespace game
