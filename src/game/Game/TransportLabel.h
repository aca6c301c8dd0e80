#pragma once

#include <string>

namespace game
{

// The number drawn on a transport's picture.
class ITransportLabel
{
public:
    virtual ~ITransportLabel() = default;

    virtual void SetText(const std::u16string& text) = 0;
};

} // namespace game
