/*
 * Decides which process of a user counts as first for a product, using an exclusive flock on a
 * file, and lets later ones knock on the first through a Unix datagram socket. ClaimFor finds the
 * folder, tries the lock, then either knocks through Notify or binds the socket through Listen;
 * PollNotify later drains the knocks. The lock alone decides, so the socket file is created and
 * removed only while it is held.
 */
#include "platform/shell/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx::platform
{
namespace
{

// Ours, a real folder (not a link), nobody else may enter.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// False when the path and its closing zero do not fit in sun_path; with the 108 bytes Linux gives
// it, 107 characters are the longest path that passes.
bool FillSocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string ErrorText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

CSingleInstance::~CSingleInstance()
{
    Release();
}

std::string CSingleInstance::SafeName(const std::string& product)
{
    std::string safe = product;
    for (char& c : safe)
    {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed)
            c = '_';
    }
    return safe;
}

std::string CSingleInstance::RuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;

    const char* temp = std::getenv("TMPDIR");
    const std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/vx-" + std::to_string(getuid());
    // The folder may exist from an earlier run, so the check below decides, not the result of
    // mkdir.
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string CSingleInstance::LockPath(const std::string& folder, const std::string& product)
{
    return folder + "/" + SafeName(product) + "MutexVX.lock";
}

bool CSingleInstance::IsClaimed(const std::string& product)
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return false;
    // Without O_CREAT a product nobody has claimed yet has no file, which counts as not held.
    const int file = open(LockPath(folder, product).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return false;
    // flock belongs to the open file, not the process, so this probe also sees a lock held by the
    // caller's own instance.
    const bool held = flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file); // also drops the lock if the probe took it
    return held;
}

CSingleInstance::Claim CSingleInstance::ClaimFor(const std::string& product)
{
    // A lock kept from an earlier claim would make a repeated claim of the same product answer
    // Second to its own holder.
    Release();
    const std::string folder = RuntimeFolder();
    if (folder.empty())
    {
        m_Reason = "no private runtime folder";
        return Claim::Unavailable;
    }
    const std::string lockPath = LockPath(folder, product);
    const std::string socketPath = folder + "/Notify" + SafeName(product) + ".sock";

    m_LockFile = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_LockFile < 0)
    {
        m_Reason = ErrorText(lockPath.c_str());
        return Claim::Unavailable;
    }
    if (flock(m_LockFile, LOCK_EX | LOCK_NB) != 0)
    {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        m_Reason = held ? std::string() : ErrorText(lockPath.c_str());
        close(m_LockFile);
        m_LockFile = -1;
        if (!held)
            return Claim::Unavailable;
        Notify(socketPath);
        return Claim::Second;
    }
    // Without the socket we still hold the lock; only the hand-over to this instance is lost.
    Listen(socketPath);
    return Claim::First;
}

void CSingleInstance::Notify(const std::string& socketPath)
{
    sockaddr_un address;
    if (!FillSocketAddress(socketPath, address))
        return;
    const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0)
        return;
    const char knock = 1;
    // A full queue at the holder must not block this start; ClaimFor answers Second whether or not
    // the knock arrives.
    sendto(sender, &knock, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    close(sender);
}

void CSingleInstance::Listen(const std::string& socketPath)
{
    sockaddr_un address;
    if (!FillSocketAddress(socketPath, address))
        return;
    m_Socket = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
        return;
    // A socket left by a holder that died; the lock says it is ours now.
    unlink(socketPath.c_str());
    if (bind(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(m_Socket);
        m_Socket = -1;
        return;
    }
    m_SocketPath = socketPath;
}

bool CSingleInstance::PollNotify()
{
    if (m_Socket < 0)
        return false;
    bool knocked = false;
    char buffer[16];
    // Several waiting knocks collapse into one true answer; the loop ends when the empty socket
    // makes recv return -1.
    while (recv(m_Socket, buffer, sizeof(buffer), MSG_DONTWAIT) >= 0)
        knocked = true;
    return knocked;
}

// The socket goes before the lock: once the lock is free a new first instance may bind the same
// path, and a later unlink would remove its socket. Resetting both descriptors to -1 makes a
// repeated call, such as the destructor's, do nothing.
void CSingleInstance::Release()
{
    if (m_Socket >= 0)
    {
        close(m_Socket);
        unlink(m_SocketPath.c_str());
        m_Socket = -1;
        m_SocketPath.clear();
    }
    if (m_LockFile >= 0)
    {
        close(m_LockFile);
        m_LockFile = -1;
    }
}

} // namespace vx::platform
