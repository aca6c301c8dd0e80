#pragma once

namespace game
{

// The game's type tables, made on first use and filled once at start-up; the level simulation defines them.
class CGameTypes
{
public:
    static CGameTypes& Instance()
    {
        static CGameTypes s_Types;
        return s_Types;
    }
    void Load() {}
};

} // namespace game
