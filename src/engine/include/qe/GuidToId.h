#pragma once

#include <cstdint>
#include <string_view>

namespace qe
{

// The 64-bit id of a guid text: character i gives a 6-bit code ('0'-'9' 1-10, 'A'-'Z' 11-36, 'a'-'z' 37-62,
// '+' 63, anything else 0) shifted left by 6 i bits. From the twelfth character on nothing lands, and of the
// eleventh only the low 4 bits of its code do.
uint64_t GuidToId(std::string_view text);

} // namespace qe
