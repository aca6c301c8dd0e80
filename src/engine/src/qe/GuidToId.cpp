/*
 * Packs a short text into a 64-bit number, six bits a character, the first one lowest. "10" has
 * codes 2 and 1, giving 2 + 1 * 64 = 66.
 */
#include "qe/GuidToId.h"

namespace qe
{

namespace
{

uint64_t GuidCode(char c)
{
    if (c >= '0' && c <= '9')
        return uint64_t(c - '0') + 1;
    if (c >= 'A' && c <= 'Z')
        return uint64_t(c - 'A') + 11;
    if (c >= 'a' && c <= 'z')
        return uint64_t(c - 'a') + 37;
    return c == '+' ? 63 : 0;
}

} // namespace

uint64_t GuidToId(std::string_view text)
{
    uint64_t id = 0;
    // At most 11 characters count; the last is shifted by 60, so only its low four bits remain.
    for (size_t i = 0; i < text.size() && 6 * i < 64; ++i)
        id |= GuidCode(text[i]) << (6 * i);
    return id;
}

} // namespace qe
