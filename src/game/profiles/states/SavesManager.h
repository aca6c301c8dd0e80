#pragma once

namespace game
{

// The kind tags that saved sub-states carry in "magic"; a sub-state with another tag is not restored.
struct CSavesManager
{
    enum Magics : int
    {
        Tutorial = 20140519,
        Dialogues = 20150119,
    };
};

} // namespace game
