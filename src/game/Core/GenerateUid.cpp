/*
 * Draws random profile identifiers and checks that a text has the same length and alphabet.
 */
#include "Core/GenerateUid.h"

#include "vx/misc/Random.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr size_t s_UidLength = CUid::StringLen - 1;
constexpr int s_Alphabet = 36;

bool IsUidCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

} // namespace

CUid GenerateUid()
{
    char text[s_UidLength + 1] = {};
    for (size_t i = 0; i < s_UidLength; ++i)
    {
        const int value = vx::misc::Rand() % s_Alphabet;
        // Values 0 to 9 give digits and 10 to 35 give letters: 10 becomes 'a' and 35 becomes 'z'.
        text[i] = static_cast<char>(value <= 9 ? '0' + value : 'a' + value - 10);
    }
    return CUid(text);
}

bool IsValidUid(std::string_view text)
{
    return text.size() == s_UidLength && std::all_of(text.begin(), text.end(), IsUidCharacter);
}

} // namespace game
