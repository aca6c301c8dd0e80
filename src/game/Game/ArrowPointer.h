#pragma once

namespace game
{

// The blinking hint arrow of a building: shown when the player's click could not be served.
class IArrowPointer
{
public:
    virtual ~IArrowPointer() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace game
