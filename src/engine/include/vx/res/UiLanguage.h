#pragma once

#include "vx/misc/String.h"

#include <functional>

namespace vx::res
{

// Answers an environment variable's value, or null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The user's UI language as an ISO 639 code of 2 or 3 lower-case letters, or empty. The locale is the
// first non-empty of LC_ALL, LC_MESSAGES, LANG; an unset, "C" or "POSIX" locale gives the empty code
// (LANGUAGE is then ignored). Otherwise the first entry of LANGUAGE wins over the locale.
IdString DetectUiLanguage(const EnvironmentLookup& lookup);
// Over the process environment.
IdString DetectUiLanguage();

} // namespace vx::res
