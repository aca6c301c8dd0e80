#pragma once

#include <cstdint>

namespace vx::res
{

// A source of texts that the strings factory asks before its own tables.
class IExtStringsSource
{
public:
    virtual ~IExtStringsSource() = default;
    // The zero-terminated text of the id, or null when the source has none.
    virtual const char16_t* GetString(int32_t id) = 0;
};

} // namespace vx::res
