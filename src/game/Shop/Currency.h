#pragma once

#include <cstdint>

namespace game
{

// A purse of stars and tokens, and the price of anything sold for them. Sums saturate at the ends of the
// 32-bit range instead of wrapping round.
class CCurrency
{
public:
    CCurrency() = default;
    CCurrency(int32_t stars, int32_t tokens) : m_Stars(stars), m_Tokens(tokens) {}

    int32_t GetStars() const { return m_Stars; }
    int32_t GetTokens() const { return m_Tokens; }
    // Direct writers, which save the profile themselves.
    void SetStars(int32_t stars) { m_Stars = stars; }
    void SetTokens(int32_t tokens) { m_Tokens = tokens; }

    // Earned stars (n > 0) advance the award "award2" by n and save the current profile; a negative n only
    // lowers the stars.
    void AddStars(int32_t n);
    // Then MoneyChanged with the purse, for any n.
    void AddTokens(int32_t n);
    // Refused, after an assertion and with nothing changed, when the purse holds fewer than n (or n < 0).
    bool SpendStars(int32_t n);
    bool SpendTokens(int32_t n);

    bool operator==(const CCurrency&) const = default;

private:
    int32_t m_Stars = 0;
    int32_t m_Tokens = 0; // "gems" in the catalogue
};

} // namespace game
