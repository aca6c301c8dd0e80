#pragma once

#include <json/value.h>

namespace gamestate::marshal
{

// Parses JSON text in strict mode (no comments; the root an object or an array). A failure, nesting too
// deep included, is logged as "marshal::FromData %s" with the reader's messages (category "gamestate",
// level 3) and answers false.
bool FromData(Json::Value& out, const char* begin, const char* end);

} // namespace gamestate::marshal
