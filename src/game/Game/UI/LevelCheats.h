#pragma once

#include "Misc/CheatEngine.h"

#include <cstdint>

namespace game
{

class CLevelView;

// The developer's cheats of a running level, the scope "game" of the cheat engine: animals, money and
// products dropped in, grass grown, predators sent and the level won with a chosen medal. A won level takes
// no more cheats.
class CLevelCheats
{
public:
    static constexpr const char* Scope = "game";
    static constexpr int GrassPatches = 100;
    static constexpr int CoinsAdded = 1000000;
    static constexpr int MaxDropDelay = 100; // ms, exclusive

    explicit CLevelCheats(CLevelView& view) : m_View(view) {}

    // Kinds the level does not know are ignored.
    void OnCheat(CCheatEngine::Cheat kind, int32_t value);

private:
    // One product of the id under a parachute onto a random point of the grass, after a random delay.
    void DropProduct(int32_t id);
    void GrowGrass();
    // E0 to E2 a bear with task 0 to 2, E3 a ferret with task 0.
    void SendEnemy(int32_t code);

    CLevelView& m_View;
};

} // namespace game
