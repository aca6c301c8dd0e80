#pragma once

#include "gamestate/statebase/marshal/WideText.h"

#include "vx/misc/String.h"

#include <json/value.h>

namespace gamestate::marshal
{

// Loading a leaf value. Numbers take integers, unsigned integers, reals (truncated toward zero for the
// integer types) and booleans (true is 1); a kind the type does not take, or a number outside the type's
// range (for float: one that would round to infinity), gives 0 and the assertion "0 && \"Wrong type\""
// (long long: 0 without it). Booleans take booleans only; texts take strings only (an identifier its bytes
// up to the first zero byte, at most 87 of them, a longer one with the assertion
// "str.length() < vx::IdString::StringLen"; a wide text what fits of the UTF-8 converted).
void ConvertFrom(const Json::Value& value, int& out);
void ConvertFrom(const Json::Value& value, unsigned int& out);
void ConvertFrom(const Json::Value& value, long long& out);
void ConvertFrom(const Json::Value& value, bool& out);
void ConvertFrom(const Json::Value& value, float& out);
void ConvertFrom(const Json::Value& value, vx::IdString& out);
void ConvertFrom(const Json::Value& value, WideText& out);

} // namespace gamestate::marshal
