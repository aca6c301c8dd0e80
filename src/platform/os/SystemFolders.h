#pragma once

#include <string>

// The system's well-known folders as UTF-8 paths, read from the environment at every call so that tests
// and packagers can redirect them.
namespace vx::platform
{

// $XDG_DATA_HOME when absolute, else $HOME/.local/share (the password database when HOME is unset).
std::string UserDataDirectory();
// $VX_COMMON_APPDATA when absolute, else /usr/local/share.
std::string CommonDataDirectory();
// $TMPDIR, else $XDG_RUNTIME_DIR, else P_tmpdir; always with a trailing '/'.
std::string TempDirectory();
// Empty when the working directory cannot be had.
std::string CurrentDirectory();
// The running executable's folder with its trailing '/'; the working directory when unknown.
std::string ExecutableDirectory();

} // namespace vx::platform
