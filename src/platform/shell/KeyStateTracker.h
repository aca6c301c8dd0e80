#pragma once

#include <bitset>
#include <cstdint>

namespace vx::platform
{

// Which virtual keys are held, as of the key messages handed out so far. Reading the state of the
// message being handled (not the keyboard's state now) keeps a queued Ctrl-click a Ctrl-click.
class CKeyStateTracker
{
public:
    void OnMessage(uint32_t message, uint32_t wParam);
    bool IsKeyDown(uint32_t virtualKey) const;

private:
    std::bitset<256> m_Down;
};

} // namespace vx::platform
