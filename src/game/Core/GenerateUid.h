#pragma once

#include "vx/misc/String.h"

namespace game
{

// A profile identifier: 8 characters, each a digit or a lower-case letter.
using CUid = vx::String<char, 9>;

// A fresh identifier from 8 numbers of the engine's generator.
CUid GenerateUid();
// Exactly 8 digits and lower-case letters: the only identifiers that may name a profile folder.
bool IsValidUid(std::string_view text);

} // namespace game
