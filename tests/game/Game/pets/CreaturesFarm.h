#pragma once

#include "game/Game/FarmHarness.h"

#include "Game/pets/Pet.h"

#include <memory>
#include <string>

namespace game::test
{

// The animals' farm of tests/fixtures/farm/creatures on the farm harness: level 1 started, a chicken (egg,
// period 12000, hungry 100 / 30 at 0.004, bite 10), a pig and a cat (collecting speed 0.15), the scene's
// clock advancing 20 ms a frame.
class CCreaturesFarm
{
public:
    // The pets document's chicken element gets the extra attributes.
    explicit CCreaturesFarm(const std::string& chickenExtra = "", uint32_t seed = 7);

    CLevelView& View() { return *m_Harness->View(); }
    qe::CScene& Scene() { return *View().GetScene(); }
    CFarmHarness& Harness() { return *m_Harness; }
    // Frames of 20 ms for at least ms.
    void Run(int ms);
    // A new animal of the type, dropped in at once, landed and stood at the point with no walk running.
    template <typename T> T* Land(int petType, float x, float y)
    {
        return static_cast<T*>(LandPet(petType, x, y));
    }
    CPet* LandPet(int petType, float x, float y);
    // A grass tile of the amount at the point, on the meadow's list.
    void Plant(int amount, float x, float y);
    // The level goal's value; -1 when the level has no such goal.
    int Goal(int type);
    // The audio calls so far that name the sound.
    int CountSound(const std::string& name) const;
    // Hub lines so far with the text.
    int CountHub(const std::string& text) const;

private:
    std::unique_ptr<CFarmHarness> m_Harness;
};

} // namespace game::test
