#pragma once

#include "vx/misc/Random.h"

namespace vx::test
{

// The engine's generator of this thread as a fresh thread has it (seed 1) while this lives, and again once
// it goes: what a test draws depends neither on the tests that ran before it in the process nor reaches
// those after it. Declared before whatever draws on construction.
class CFreshRandom
{
public:
    CFreshRandom() { misc::Srand(1); }
    ~CFreshRandom() { misc::Srand(1); }
    CFreshRandom(const CFreshRandom&) = delete;
    CFreshRandom& operator=(const CFreshRandom&) = delete;
};

} // namespace vx::test
