#pragma once

#include <string>

namespace vx::platform
{

// One running instance per product and user. The first instance holds an exclusive lock on
// "<product>MutexVX.lock" (the kernel drops it when the holder dies, so it is never stale) and listens on
// the datagram socket "Notify<product>.sock"; a later instance sends one byte there and gives way. Both
// live in $XDG_RUNTIME_DIR, else in a private "<temp>/vx-<uid>" folder.
class CSingleInstance
{
public:
    enum class Claim
    {
        First,       // we hold the lock
        Second,      // another instance holds it and has been notified
        Unavailable, // no usable folder or lock; the caller goes on as if first
    };

    CSingleInstance() = default;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;
    ~CSingleInstance();

    Claim ClaimFor(const std::string& product);
    // True when another instance knocked since the last poll.
    bool PollNotify();
    void Release();

    // Whether a running instance holds the product's lock; touches nothing and notifies nobody.
    static bool IsClaimed(const std::string& product);

    // The product reduced to [A-Za-z0-9._-], anything else becoming '_', so that it names a file inside
    // the folder and nothing else.
    static std::string SafeName(const std::string& product);
    // Empty when neither folder is usable.
    static std::string RuntimeFolder();
    const std::string& GetReason() const { return m_Reason; }

private:
    static std::string LockPath(const std::string& folder, const std::string& product);
    void Notify(const std::string& socketPath);
    void Listen(const std::string& socketPath);

    int m_LockFile = -1;
    int m_Socket = -1;
    std::string m_SocketPath;
    std::string m_Reason; // why the last claim was Unavailable
};

} // namespace vx::platform
