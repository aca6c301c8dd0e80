#pragma once

#include <json/value.h>

#include <string>

namespace gamestate::marshal
{

// The styled text of save files and their checksums, the same bytes on every machine: three spaces per
// level, members in byte order of their names, an array on one line while it has fewer than 25 elements,
// no non-empty array or object among them and fits in 73 characters; reals as "%#.16g" with a
// three-digit exponent and trailing zeros cut to one after the last other digit (non-finite as 0.0);
// strings with '"', '\\', \b \f \n \r \t and \u00XX escapes for the other control bytes, every other byte
// as it is; one line feed at the end.
std::string WriteStyled(const Json::Value& value);

} // namespace gamestate::marshal
