#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace game
{

// The developer's cheat codes. Game windows pass it the keys they do not use; it matches the characters
// typed so far against its codes and hands a cheat kind and a number to the handlers the in-level ("game"),
// world map ("map") and roulette ("roulette") windows register while they are open. It listens only while
// the application information's "debug" value is not 0.
class CCheatEngine
{
public:
    // The kinds, by what their handlers do; those no handler knows only clear the typed characters.
    enum Cheat : int32_t
    {
        CheatDropCat = 0,        // C0 to C3: a cat of collecting level n
        CheatDropDogs = 1,       // D0 to D3
        CheatCodeX = 2,          // X0 to X3, which the key X always cuts short
        CheatCodeK = 3,          // K0 to K6
        CheatEverything = 4,     // the all-cheats code: stars, an award, tokens
        CheatAddCoins = 6,       // M
        CheatKeyX = 7,           // X
        CheatWinNow = 8,         // S: the level won at the current time
        CheatWinSilver = 9,      // H
        CheatWinBronze = 10,     // N: the silver time + 1
        CheatDropProduct = 11,   // P00 to P28: product n by parachute
        CheatCompleteAward = 12, // A00 to A29
        CheatKeyQ = 13,          // Q
        CheatGrowGrass = 14,     // Z
        CheatDropEnemy = 15,     // E0 to E3
        CheatCodeCom = 16,       // COM0 to COM5
        CheatToggleMarkers = 18, // F2
        CheatAddBonus = 19,      // B0 to B5: 10 more of bonus item n
        CheatFinishLevel = 20,   // L01 to L90 and the all-levels code: level n finished
        CheatRollPrize = 21,     // R00 to R20: the roulette's reels set to combination n
    };
    using Handler = std::function<void(Cheat kind, int32_t value)>;

    // The process-wide facility, created on first use and never destroyed.
    static CCheatEngine& Instance();

    CCheatEngine() = default;
    CCheatEngine(const CCheatEngine&) = delete;
    CCheatEngine& operator=(const CCheatEngine&) = delete;

    // Stores the handler of "game", "map" or "roulette" while "debug" is not 0; anything else stores nothing.
    void SetHandler(std::string_view scope, Handler handler);
    // Empties the scope's handler, whatever "debug" says.
    void RemoveHandler(std::string_view scope);

    // A key of the engine's codes (upper-case characters for letters and digits, 10000 and up for other
    // keys): its low 8 bits join the typed characters, then every code they hold and the key itself fire.
    // Nothing while "debug" is 0.
    void OnKey(int32_t key);
    // Calls the handlers of "map", "game" and "roulette", in this order, then clears the typed characters.
    // A handler may remove any handler, itself included, while it runs.
    void Fire(Cheat kind, int32_t value);
    // Appends a character; with ten held the oldest goes.
    void PushChar(char c);

    // The characters held, oldest first.
    std::string_view GetTyped() const { return std::string_view(m_Typed.data(), m_TypedCount); }

private:
    static constexpr size_t s_TypedCapacity = 10;
    static constexpr size_t s_ScopeCount = 3;

    static bool IsListening();
    bool Holds(std::string_view code) const { return GetTyped().find(code) != std::string_view::npos; }

    size_t m_TypedCount = 0;
    std::array<char, s_TypedCapacity> m_Typed{};
    std::array<Handler, s_ScopeCount> m_Handlers; // in firing order: "map", "game", "roulette"
};

} // namespace game
