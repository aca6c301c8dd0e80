#pragma once

namespace vx::test
{

// The image library's log lines that the tests look for.
inline constexpr const char* kExtensionMessage =
    "Image type must be png, jpg, gif, bmp, j2k, jp2, jpt, j2c, jpc. File: '";
inline constexpr const char* kSignatureMessage = "Image type does not satisfy any of known signatures.";

} // namespace vx::test
