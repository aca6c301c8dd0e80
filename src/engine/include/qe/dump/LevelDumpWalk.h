#pragma once

#include "vx/misc/ByteView.h"

#include <cstdint>
#include <string_view>

namespace qe
{

// Sees every field of a level section as the walk passes it (the dump printer).
class ILevelDumpVisitor
{
public:
    virtual ~ILevelDumpVisitor() = default;
    // path names the field ("level.scene[0].object[2].image.image_id"); value is its text.
    virtual void OnField(uint64_t offset, std::string_view path, std::string_view value) = 0;
};

// The one check of a level section before anything reads it in place, compiled or prebuilt: the magic;
// 8 + 360 <= L <= the size (a prebuilt file: the script section's magic at L); every size word inside its
// parent and the records walked ending exactly there; counts bounded by the bytes left; record types 1 to 5;
// well-formed identifier and package images whose non-zero stored hashes match their texts; label areas of
// whole words holding a NUL; groups at most 64 deep. A refusal logs one line naming the field and its offset
// (category "qe", level 3) and answers false. Reads only inside the view.
bool WalkLevelDump(const vx::misc::CByteView& file, bool prebuilt, ILevelDumpVisitor* visitor = nullptr);

} // namespace qe
