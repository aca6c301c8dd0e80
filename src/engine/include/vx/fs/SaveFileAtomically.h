#pragma once

#include "vx/misc/PathString.h"

#include <cstddef>
#include <span>

namespace vx::fs
{

class CFileManager;

// Writes the pieces one after another to "<path>.tmp" (replacing one a killed save left), syncs it, renames
// it over the path and syncs the folder, so that a failure keeps the old file and a finished save survives a
// power loss. On failure the temporary is removed, one line is logged at level 3 under the category, and the
// answer is false.
bool SaveFileAtomically(const CPathString& path, std::span<const std::span<const std::byte>> pieces,
                        const char* logCategory = "save");
// The same through the given file manager.
bool SaveFileAtomically(CFileManager& files, const CPathString& path,
                        std::span<const std::span<const std::byte>> pieces, const char* logCategory);

// The same for one piece of `size` bytes.
inline bool SaveFileAtomically(const CPathString& path, const void* data, size_t size,
                               const char* logCategory = "save")
{
    const std::span<const std::byte> piece(static_cast<const std::byte*>(data), size);
    return SaveFileAtomically(path, std::span(&piece, 1), logCategory);
}

} // namespace vx::fs
