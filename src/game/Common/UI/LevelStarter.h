#pragma once

#include <cstdint>

namespace game
{

// The window that starts levels, as a window over it sees it (the start-level window asks its parent).
class ILevelStarter
{
public:
    virtual ~ILevelStarter() = default;

    // The level of that position (1..90) starts after the delay, in milliseconds.
    virtual void StartLevelLater(int levelNumber, uint32_t delayMs) = 0;
};

} // namespace game
