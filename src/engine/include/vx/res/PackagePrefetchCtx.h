#pragma once

#include <chrono>
#include <memory>
#include <vector>

namespace vx::res
{

class CPackage;

// One request for a set of packages: each package it links was loaded once on its behalf and is unloaded
// once, asynchronously, when the context goes. Links are weak: the manager owns the packages.
class CPackagePrefetchCtx
{
public:
    CPackagePrefetchCtx() = default;
    ~CPackagePrefetchCtx();
    CPackagePrefetchCtx(const CPackagePrefetchCtx&) = delete;
    CPackagePrefetchCtx& operator=(const CPackagePrefetchCtx&) = delete;

    void AddPackage(const std::shared_ptr<CPackage>& package) { m_Packages.push_back(package); }
    // Completes every linked package's pending load.
    void FinishAll();
    // Hands over pending assets of the linked packages that are loading, one asset of each in turn, until
    // none is loading or the budget is spent; each loading package moves at least one asset. A screen that
    // waits for its packages calls it once a frame, so that they load in fewer frames while it still draws.
    void LoadFor(std::chrono::steady_clock::duration budget);
    // A dead link (its package was unregistered) is reported and counts as loaded.
    bool AreAllLoaded() const;
    size_t GetLinkCount() const { return m_Packages.size(); }

private:
    std::vector<std::weak_ptr<CPackage>> m_Packages;
};

} // namespace vx::res
