#pragma once

#include "gamestate/statebase/marshal/WideText.h"

#include "vx/misc/String.h"
#include "vx/misc/TextConversion.h"

#include <json/value.h>

namespace gamestate::marshal
{

// Saving a leaf value: integers as JSON signed or unsigned integers, floats widened to JSON reals, texts
// as JSON strings (wide texts in UTF-8).
inline Json::Value ConvertTo(int value)
{
    return Json::Value(value);
}
inline Json::Value ConvertTo(unsigned int value)
{
    return Json::Value(value);
}
inline Json::Value ConvertTo(long long value)
{
    return Json::Value(static_cast<Json::Int64>(value));
}
inline Json::Value ConvertTo(bool value)
{
    return Json::Value(value);
}
inline Json::Value ConvertTo(float value)
{
    return Json::Value(static_cast<double>(value));
}
inline Json::Value ConvertTo(const vx::IdString& value)
{
    return Json::Value(value.CStr(), value.CStr() + value.Length());
}
inline Json::Value ConvertTo(const WideText& value)
{
    return Json::Value(vx::misc::WideToUtf8(value.Text()));
}

} // namespace gamestate::marshal
