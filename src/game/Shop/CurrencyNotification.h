#pragma once

namespace game
{

// Told when the purse it shows has changed.
class CCurrencyNotification
{
public:
    virtual ~CCurrencyNotification() = default;

    virtual void OnCurrencyChanged() = 0;
};

} // namespace game
