#pragma once

#include "vx/misc/ByteView.h"

#include <cstring>
#include <memory>
#include <vector>

namespace qe::test
{

// The first size bytes in a heap buffer of exactly that size, so that a read past its end is an
// address-sanitizer fault.
struct SExactCopy
{
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
    vx::misc::CByteView View() const { return vx::misc::CByteView(bytes.get(), size); }
};

inline SExactCopy ExactCopy(const std::vector<uint8_t>& bytes, size_t size)
{
    SExactCopy copy{std::unique_ptr<uint8_t[]>(new uint8_t[size]), size};
    std::memcpy(copy.bytes.get(), bytes.data(), size);
    return copy;
}

} // namespace qe::test
