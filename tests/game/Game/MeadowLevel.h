#pragma once

#include "FarmHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game
{
class CAreaProduce;
class CWell;
} // namespace game

namespace game::test
{

// Level 1 over the meadow's fixture scene (a meadow from (100, 600) to (1100, 1400), grass tiles 60 x 40, the
// well, its arrow, price label and water bar, and a depot), 100 coins, goals 30 and 32, and the well's
// configuration: 30 water a tile and a refill of 19 coins at levels 1 to 3, a sprinkler at level 4.
SFarmContent MeadowContent();

// A farm level on the meadow's scene, played until play has begun and the well has landed.
class CMeadowLevel : public ::testing::Test
{
protected:
    void Play(const SFarmContent& content = MeadowContent());
    // Lines of the transcript since the level was entered that hold the text.
    int Count(const std::string& text) const;
    // The level clock's total.
    int32_t Now() const;

    std::optional<CFarmHarness> m_Harness;
    CLevelView* m_View = nullptr;
    CAreaProduce* m_Area = nullptr;
    CWell* m_Well = nullptr;
};

} // namespace game::test
