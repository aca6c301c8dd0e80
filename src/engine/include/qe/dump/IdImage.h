#pragma once

#include "vx/misc/ByteView.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace qe
{

// Whether the identifier image at offset holds the identifier: lengths first, then the stored hash (computed
// aside when it is 0), then the text. Reads only inside the view; an image that does not fit is no match.
bool IdImageEquals(const vx::misc::CByteView& bytes, uint64_t offset, const vx::IdString& id);

// An owned copy of the identifier image at offset; empty when it is not well-formed.
vx::IdString ReadIdImage(const vx::misc::CByteView& bytes, uint64_t offset);

// The text of an identifier or package-list image that the level walk accepted.
std::string_view ImageText(const vx::misc::CByteView& bytes, uint64_t offset);

// The image of a package list: the text (at most 247 characters), hash 0.
void WritePackagesImage(uint8_t* out, std::string_view text);

} // namespace qe
