#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::fuzz
{

// Reads every byte of a block a reader handed out, so that a block reaching past its buffer is reported
// where it is used; the sum keeps the reads from being optimised away.
inline uint32_t Touch(const void* data, size_t size)
{
    const auto* bytes = static_cast<const volatile uint8_t*>(data);
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += bytes[i];
    return sum;
}

} // namespace vx::fuzz
