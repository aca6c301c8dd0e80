#pragma once

#include <cstdint>

namespace vx::res
{

// Results of the resource system: 0 is success, a top byte of 0x80 an error, 0x81 a harmless warning.
using Result = uint32_t;

inline constexpr Result ResOk = 0;
inline constexpr Result ResFailed = 0x80000000;     // generic failure
inline constexpr Result ResFileNotRead = 0x80000001; // a package file cannot be read
inline constexpr Result ResNoData = 0x80000002;      // no data or a null argument
inline constexpr Result ResNoProfile = 0x80000003;   // no profile record; no loaded package for a descriptor
inline constexpr Result ResNotFound = 0x80000004;    // asset or asset type not found or invalid
inline constexpr Result ResRefused = 0x80000006;     // wrong magic, refused header, XML document not bound
inline constexpr Result ResNotLoaded = 0x80000007;   // not loaded or not available
inline constexpr Result ResNotRegistered = 0x80000008; // package not registered
inline constexpr Result ResAlreadyPresent = 0x80000009;
inline constexpr Result ResEmptyPackage = 0x81000001; // warning
inline constexpr Result ResStillInUse = 0x81000003;   // warning

} // namespace vx::res
