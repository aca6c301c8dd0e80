#pragma once

#include "vx/core/SettingsArena.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace vx::core
{

// Allocates from a settings arena and keeps it alive: a shared group made with it holds its tree's arena
// until the group's last reference goes, so a group kept after its tree's root stays valid. Deallocation
// does nothing; the arena returns everything when the last holder lets go.
template <typename T> class CSettingsArenaAllocator
{
public:
    using value_type = T;

    explicit CSettingsArenaAllocator(std::shared_ptr<CSettingsArena> arena) : m_Arena(std::move(arena)) {}
    template <typename U>
    CSettingsArenaAllocator(const CSettingsArenaAllocator<U>& other) : m_Arena(other.Arena())
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(m_Arena->Allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) noexcept {}

    const std::shared_ptr<CSettingsArena>& Arena() const { return m_Arena; }

    template <typename U> bool operator==(const CSettingsArenaAllocator<U>& other) const
    {
        return m_Arena == other.Arena();
    }

private:
    std::shared_ptr<CSettingsArena> m_Arena;
};

} // namespace vx::core
