/*
 * Finds the well-known folders by trying environment variables first and falling back to the
 * password database, fixed paths or the kernel's answer. Nothing is cached, so each call sees the
 * current environment. The two lookups whose length is not known in advance, the working directory
 * and the executable's path, share one growing-buffer loop.
 */
#include "platform/os/SystemFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vx::platform
{
namespace
{
// A variable set to nothing counts as unset. The pointer belongs to the environment, so callers
// copy it into a string at once.
const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

const char* AbsoluteEnv(const char* name)
{
    const char* value = NonEmptyEnv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::string HomeDirectory()
{
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    // The strings of the entry live in this buffer, so the result must be copied out before it
    // goes away.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// Calls fill(buffer, size) with a doubling buffer until the answer fits; fill returns the length written,
// or a negative value with errno ERANGE to ask for more room, or another negative value on failure.
template <typename Fill> std::string GrowingRead(Fill fill)
{
    for (size_t size = 256; size <= (1u << 20); size *= 2)
    {
        std::vector<char> buffer(size);
        const long length = fill(buffer.data(), size);
        // A length equal to the buffer size is not accepted, as the answer may have been cut; the
        // loop then tries twice the size, up to 1 MiB.
        if (length >= 0 && static_cast<size_t>(length) < size)
            return std::string(buffer.data(), static_cast<size_t>(length));
        if (length < 0 && errno != ERANGE)
            return {};
    }
    return {};
}
} // namespace

std::string UserDataDirectory()
{
    if (const char* data = AbsoluteEnv("XDG_DATA_HOME"))
        return data;
    return HomeDirectory() + "/.local/share";
}

std::string CommonDataDirectory()
{
    if (const char* common = AbsoluteEnv("VX_COMMON_APPDATA"))
        return common;
    return "/usr/local/share";
}

std::string TempDirectory()
{
    const char* temp = NonEmptyEnv("TMPDIR");
    if (!temp)
        temp = NonEmptyEnv("XDG_RUNTIME_DIR");
    std::string folder = temp ? temp : P_tmpdir;
    // The string has at least one character here, since empty variables were passed over, so
    // back() is valid.
    if (folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string CurrentDirectory()
{
    return GrowingRead(
        [](char* buffer, size_t size) -> long
        { return ::getcwd(buffer, size) ? static_cast<long>(std::char_traits<char>::length(buffer)) : -1; });
}

std::string ExecutableDirectory()
{
    const std::string exe = GrowingRead(
        [](char* buffer, size_t size) -> long
        {
            const ssize_t length = ::readlink("/proc/self/exe", buffer, size);
            // readlink cuts a long path silently, so a completely filled buffer is reported as too
            // small.
            if (length >= 0 && static_cast<size_t>(length) == size)
            {
                errno = ERANGE;
                return -1;
            }
            return length;
        });
    const size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos)
        return CurrentDirectory();
    // Keeps the slash: "/opt/app/game" gives "/opt/app/".
    return exe.substr(0, slash + 1);
}

} // namespace vx::platform
