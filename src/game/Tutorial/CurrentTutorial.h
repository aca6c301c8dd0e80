#pragma once

#include <functional>

namespace game
{

class CTutorial;

// The current profile's tutorial, which the overlays look up at each use, so that they follow a profile
// switch and never read a deleted profile's tutorial. The profiles, above, install how it is reached.
class CCurrentTutorial
{
public:
    using Source = std::function<CTutorial*()>;

    static void Install(Source source);
    // Null without a source or without a current profile.
    static CTutorial* Get();
};

} // namespace game
