#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vx::res
{

class CPackagePrefetchCtx;

// The base of every object that needs packages while it lives (windows, scenes): the wanted package ids,
// the current prefetch context, loading at once or polled over frames, and hooks that tell the object
// when its packages are requested, loaded or released. The hooks do nothing here.
class CPackagesHolder
{
public:
    CPackagesHolder() = default;
    // Leaves the manager at once, without a hook; dropping the context unloads its packages.
    virtual ~CPackagesHolder();
    CPackagesHolder(const CPackagesHolder&) = delete;
    CPackagesHolder& operator=(const CPackagesHolder&) = delete;

    virtual void OnPackagesRequested(bool asynchronous);
    virtual void OnPackagesReleased();
    virtual void OnPackagesLoaded();
    virtual void OnAllPackagesFound();
    virtual void OnPollingStarted();
    virtual void OnPollingStopped();

    // Appends the ids of the space-separated list not yet wanted; refreshes and answers true when any.
    bool SetPackages(std::string_view packageList);
    // The wanted ids not found missing, in wanted order.
    std::vector<IdString> GetPackagesToLoad() const;
    // A new context replaces the current one; asynchronously the holder then polls until all are Loaded.
    void LoadPackages(bool asynchronous);
    void ReleasePackages();
    void WaitForPackages();
    void RefreshPackages();
    // The manager's per-frame call for an active holder.
    void Poll();
    void StartPolling();
    void StopPolling(bool immediately);
    void StopPollingIfDone();

    void SetPollInterval(uint32_t intervalMs) { m_PollInterval = intervalMs; }
    bool IsLoaded() const { return m_Loaded; }
    const std::vector<IdString>& GetWantedPackages() const { return m_Wanted; }
    const std::vector<IdString>& GetMissingPackages() const { return m_Missing; }
    const std::shared_ptr<CPackagePrefetchCtx>& GetPrefetchContext() const { return m_Context; }

private:
    // Sets loaded from the context and raises OnPackagesLoaded when it is.
    void CheckLoaded();

    std::vector<IdString> m_Wanted;
    std::vector<IdString> m_Missing;
    std::shared_ptr<CPackagePrefetchCtx> m_Context;
    uint32_t m_PollInterval = 0;
    uint32_t m_LastPoll = 0;
    bool m_Loaded = false;
};

} // namespace vx::res
