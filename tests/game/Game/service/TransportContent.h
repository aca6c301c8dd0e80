#pragma once

#include "../FarmHarness.h"

#include <string>
#include <vector>

namespace game
{
class CAirplane;
class CCar;
} // namespace game

namespace game::test
{

// The farm of tests/fixtures/farm/transport: the truck, the airplane, the depot and the meadow, eggs (type 1)
// and flour (type 2), levels 1 to 3 (see levels.xml there).
SFarmContent TransportContent();

// A harness over the content, with the level entered and played a second past the start of play.
class CTransportFarm
{
public:
    explicit CTransportFarm(const SFarmContent& content = TransportContent(), int level = 2);

    CCar& Car();
    CAirplane& Plane();
    // The value of the level's goal of the type; -1 without one.
    int Goal(int type);
    // The lines of the transcript since the last call that hold the text.
    std::vector<std::string> Lines(const std::string& text);
    // Frames of 16 ms until ms have gone.
    void Run(int ms);

    CFarmHarness m_Harness;
    CLevelView* m_View = nullptr;
};

} // namespace game::test
