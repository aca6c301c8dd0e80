/*
 * Matches typed keys against a table of codes and passes what they stand for to the registered
 * handlers. OnKey appends the key to a short buffer, looks for each code anywhere in it, and then
 * compares the key itself with the single-key cheats. A match goes to Fire, which calls the
 * handlers scope by scope and empties the buffer. Registration and typing both need debugging on,
 * while removing a handler does not.
 */
#include "Misc/CheatEngine.h"

#include "vx/fs/ApplicationInfo.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace game
{
namespace
{

// A name's place here is also its slot in m_Handlers, so changing the order changes which handler
// is called first.
constexpr std::string_view s_Scopes[] = {"map", "game", "roulette"};

// A family of codes: the text of each number from first to last, tried in that order.
struct SCodeFamily
{
    const char* m_Format;
    int m_First;
    int m_Last;
    CCheatEngine::Cheat m_Kind;
};

constexpr SCodeFamily s_Families[] = {
    {"C%d", 0, 3, CCheatEngine::CheatDropCat},
    {"D%d", 0, 3, CCheatEngine::CheatDropDogs},
    {"K%d", 0, 6, CCheatEngine::CheatCodeK},
    {"X%d", 0, 3, CCheatEngine::CheatCodeX},
    {"P%02d", 0, 28, CCheatEngine::CheatDropProduct},
    {"A%02d", 0, 29, CCheatEngine::CheatCompleteAward},
    {"E%d", 1, 3, CCheatEngine::CheatDropEnemy}, // E1 to E3 before E0
    {"E%d", 0, 0, CCheatEngine::CheatDropEnemy},
    {"COM%d", 0, 5, CCheatEngine::CheatCodeCom},
    {"B%d", 0, 5, CCheatEngine::CheatAddBonus},
    // Level numbers: L00 would ask for a level before the first.
    {"L%02d", 1, 90, CCheatEngine::CheatFinishLevel},
    {"R%02d", 0, 20, CCheatEngine::CheatRollPrize},
};

struct SKeyCheat
{
    int32_t m_Key;
    CCheatEngine::Cheat m_Kind;
};

constexpr int32_t s_KeyF2 = 10016;

constexpr SKeyCheat s_KeyCheats[] = {
    {'M', CCheatEngine::CheatAddCoins},  {'X', CCheatEngine::CheatKeyX},
    {'S', CCheatEngine::CheatWinNow},    {'H', CCheatEngine::CheatWinSilver},
    {'N', CCheatEngine::CheatWinBronze}, {'Q', CCheatEngine::CheatKeyQ},
    {'Z', CCheatEngine::CheatGrowGrass}, {s_KeyF2, CCheatEngine::CheatToggleMarkers},
};

constexpr std::string_view s_EverythingCode = "QUINZORB";
// Its eight letters fit into the ten characters held; a code longer than ten could never match.
constexpr std::string_view s_AllLevelsCode = "BRAKEWOP";
constexpr int s_LevelCount = 90;

// The scope's place in the firing order, or s_ScopeCount for another name.
size_t ScopeIndex(std::string_view scope)
{
    return static_cast<size_t>(std::find(std::begin(s_Scopes), std::end(s_Scopes), scope) -
                               std::begin(s_Scopes));
}

} // namespace

CCheatEngine& CCheatEngine::Instance()
{
    static CCheatEngine* s_Engine = new CCheatEngine();
    return *s_Engine;
}

bool CCheatEngine::IsListening()
{
    return vx::fs::CApplicationInfo::Instance().GetDebug() != 0;
}

void CCheatEngine::SetHandler(std::string_view scope, Handler handler)
{
    const size_t index = ScopeIndex(scope);
    if (IsListening() && index < s_ScopeCount)
        m_Handlers[index] = std::move(handler);
}

void CCheatEngine::RemoveHandler(std::string_view scope)
{
    const size_t index = ScopeIndex(scope);
    if (index < s_ScopeCount)
        m_Handlers[index] = nullptr;
}

void CCheatEngine::OnKey(int32_t key)
{
    if (!IsListening())
        return;
    // Only the low byte is kept: F2 is 10016, or 0x2720, and joins as 0x20, a space. C, F2, 1
    // therefore does not hold "C1".
    PushChar(static_cast<char>(key & 0xFF));

    for (const SCodeFamily& family : s_Families)
    {
        for (int n = family.m_First; n <= family.m_Last; ++n)
        {
            // The longest texts, such as "COM5", take four characters and the closing zero, well
            // within eight.
            char code[8];
            std::snprintf(code, sizeof(code), family.m_Format, n);
            // Fire empties the buffer, so after a match the remaining numbers and families find
            // nothing more for this key.
            if (Holds(code))
                Fire(family.m_Kind, n);
        }
    }
    if (Holds(s_EverythingCode))
        Fire(CheatEverything, 0);
    if (Holds(s_AllLevelsCode))
    {
        // The code is tested once, before the loop, because the first Fire already clears it; the
        // handlers then get 90 separate calls, for levels 1 to 90.
        for (int level = 1; level <= s_LevelCount; ++level)
            Fire(CheatFinishLevel, level);
    }
    for (const SKeyCheat& cheat : s_KeyCheats)
    {
        if (key == cheat.m_Key)
            Fire(cheat.m_Kind, 0);
    }
}

void CCheatEngine::Fire(Cheat kind, int32_t value)
{
    for (size_t scope = 0; scope < s_ScopeCount; ++scope)
    {
        // A copy: the handler may remove itself, and the end-level dialog of a won level does.
        const Handler handler = m_Handlers[scope];
        if (handler)
            handler(kind, value);
    }
    // Cleared after the handlers have run and even when none is set, so a code does not fire again
    // on the next key.
    m_TypedCount = 0;
    m_Typed.fill(0);
}

void CCheatEngine::PushChar(char c)
{
    if (m_TypedCount == s_TypedCapacity)
    {
        // Moves everything one place to the front: "ABCDEFGHIJ" followed by K becomes
        // "BCDEFGHIJK".
        std::move(m_Typed.begin() + 1, m_Typed.end(), m_Typed.begin());
        --m_TypedCount;
    }
    m_Typed[m_TypedCount++] = c;
}

} // namespace game
