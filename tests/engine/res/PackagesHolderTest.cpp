/*
 * Checks how a packages holder turns a list of ids into a prefetch context, follows the loading
 * and reports it through hooks. A recording subclass writes the hooks as strings into a log owned
 * by the fixture, so their order and their absence can both be compared. The usual flow is
 * SetPackages, then LoadPackages, then one Manager().Update() per simulated frame: an asynchronous
 * load is carried on and reported by those updates, while a synchronous one is complete on return.
 * Time stands still unless a test sets it.
 */
#include "support/ResTestSupport.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/core/TimeSystem.h"
#include "vx/res/Package.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace vx;
using namespace vx::res;
using vx::tools::CPackageWriter;

// Records its hooks as "name:hook"; a hook may run an extra action once.
class CRecordingHolder final : public CPackagesHolder
{
public:
    // The log is held by reference and may be shared by several holders, which is why each entry
    // carries the holder's name. It has to outlive the holder.
    CRecordingHolder(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    void OnPackagesRequested(bool asynchronous) override
    {
        Record(asynchronous ? "requested-async" : "requested");
    }
    void OnPackagesReleased() override { Record("released"); }
    void OnPackagesLoaded() override
    {
        Record("loaded");
        // The exchange empties the member before the call, so the action runs a single time. The
        // callable lives in a temporary during the call, which lets the action assign onLoaded
        // again without destroying itself.
        if (onLoaded)
            std::exchange(onLoaded, nullptr)();
    }
    void OnPollingStarted() override { Record("started"); }
    void OnPollingStopped() override { Record("stopped"); }

    std::function<void()> onLoaded;

private:
    void Record(const char* hook) { m_Log.push_back(m_Name + ":" + hook); }

    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Registers packages "a" and "b", holding the file assets a1, a2 and b1, b2. Both are registered
// but not loaded when a test body starts.
class resPackagesHolderTest : public vx::test::CResTest
{
protected:
    resPackagesHolderTest()
    {
        for (const char* id : {"a", "b"})
        {
            const IdString packageId(id);
            IdString registered;
            const auto content = vx::test::MakePackage(
                id, {vx::test::MakeAsset(AssetTypeFile, (std::string(id) + "1").c_str(), packageId),
                     vx::test::MakeAsset(AssetTypeFile, (std::string(id) + "2").c_str(), packageId)});
            Manager().RegisterPackage(m_Env.MapReadOnly(CPackageWriter::Write(content)), registered);
        }
        // The time system is a singleton, so a time set by an earlier test would otherwise carry
        // over into this one.
        SetTime(0);
    }

    static void SetTime(int32_t ms) { core::CTimeSystem::Instance().GetRootGroup().SetTotal(ms); }
    // Dereferences the lookup result without a check, so the id must belong to a registered
    // package.
    CPackage::EState State(const char* id) const
    {
        return m_Installed.manager->FindPackage(IdString(id), false)->GetState();
    }

    vx::test::CRecordingFactory m_Factory{{&AssetTypeFile}, m_Frame};
    std::vector<std::string> m_Hooks;
};

TEST_F(resPackagesHolderTest, SetPackagesAppendsOnlyNewIds)
{
    CRecordingHolder holder(m_Hooks, "h");
    // The two spaces enclose an empty piece, which is dropped silently, and the second "a" is a
    // duplicate. That leaves a and b in order of first appearance. The result tells whether
    // something was appended, hence false for the "b" that follows.
    EXPECT_TRUE(holder.SetPackages("a  b a"));
    EXPECT_EQ(holder.GetWantedPackages(), (std::vector<IdString>{IdString("a"), IdString("b")}));
    EXPECT_FALSE(holder.SetPackages("b"));
    EXPECT_TRUE(holder.GetMissingPackages().empty());
    EXPECT_EQ(m_Log.CountContaining("Can not find package"), 0u);
}

TEST_F(resPackagesHolderTest, OverLongPiecesAreLoggedAndSkipped)
{
    CRecordingHolder holder(m_Hooks, "h");
    // 88 characters are already too many: the number in the message is an exclusive limit. The
    // piece is dropped alone, and "a" after it is still taken.
    const std::string tooLong(88, 'z');
    EXPECT_TRUE(holder.SetPackages(tooLong + " a"));
    EXPECT_EQ(holder.GetWantedPackages(), std::vector<IdString>{IdString("a")});
    EXPECT_EQ(m_Log.Count("res", 3, "String length '" + tooLong + "' is too long, must be 88 chars"), 1u);
}

TEST_F(resPackagesHolderTest, AllIdsMissingGiveAnEmptyLoadedContext)
{
    CRecordingHolder holder(m_Hooks, "h");
    // True although neither package exists: the result does not tell whether the ids can be
    // loaded.
    EXPECT_TRUE(holder.SetPackages("m n"));
    EXPECT_EQ(m_Log.Count("res", 3, "Can not find package 'm'"), 1u);
    EXPECT_TRUE(holder.GetPackagesToLoad().empty());
    // With nothing to load, a context is still created. Having no links it counts as loaded at
    // once, so "loaded" directly follows "requested" and no polling hooks appear.
    holder.LoadPackages(false);
    ASSERT_NE(holder.GetPrefetchContext(), nullptr);
    EXPECT_EQ(holder.GetPrefetchContext()->GetLinkCount(), 0u);
    EXPECT_TRUE(holder.IsLoaded());
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"h:requested", "h:loaded"}));
}

TEST_F(resPackagesHolderTest, AsynchronousLoadIsReportedOnceThenPollingStops)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a b");
    holder.LoadPackages(true);
    // The asynchronous request returns with the package still loading; the updates below have to
    // finish it.
    EXPECT_EQ(State("a"), CPackage::PackageStateLoading);
    // Five frames are more than the two-asset packages need. The surplus shows that "loaded" is
    // not repeated and that the holder drops out of the active ones by itself.
    for (int frame = 0; frame < 5; ++frame)
        Manager().Update();
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"h:requested-async", "h:started", "h:loaded", "h:stopped"}));
    EXPECT_TRUE(holder.IsLoaded());
    EXPECT_FALSE(Manager().IsHolderActive(&holder));
}

TEST_F(resPackagesHolderTest, ReleasingTheContextUnloadsItsPackages)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a");
    holder.LoadPackages(false);
    EXPECT_EQ(State("a"), CPackage::PackageStateLoaded);
    holder.ReleasePackages();
    // Unloading is given some frames to run. Afterwards the package is back in the opened state,
    // still registered but without assets in the factory.
    for (int frame = 0; frame < 3; ++frame)
        Manager().Update();
    EXPECT_EQ(State("a"), CPackage::PackageStateOpened);
    EXPECT_TRUE(m_Factory.held.empty());
}

TEST_F(resPackagesHolderTest, ReloadingKeepsEveryAssetOfPackagesInBothContexts)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a");
    holder.LoadPackages(false);
    // The second load replaces the first context while "a" belongs to both. If the old context
    // were let go before the new one had its hold on the package, the assets would be released and
    // loaded again, and "release" events would show up.
    holder.LoadPackages(false);
    EXPECT_EQ(State("a"), CPackage::PackageStateLoaded);
    EXPECT_TRUE(m_Factory.Ids("release").empty());
}

TEST_F(resPackagesHolderTest, StartAndStopInOneFrameRaiseNoHook)
{
    CRecordingHolder holder(m_Hooks, "h");
    // StartPolling raises no hook by itself. The stop comes before the next update, so that update
    // finds nothing to start and "started" and "stopped" are both left out.
    holder.StartPolling();
    holder.StopPolling(false);
    Manager().Update();
    EXPECT_FALSE(Manager().IsHolderActive(&holder));
    EXPECT_TRUE(m_Hooks.empty());
}

TEST_F(resPackagesHolderTest, DestroyingAPollingHolderRaisesNoHook)
{
    auto holder = std::make_unique<CRecordingHolder>(m_Hooks, "h");
    holder->SetPackages("a");
    holder->LoadPackages(true);
    // This update makes the holder active, so the destruction below hits a holder the manager is
    // really polling.
    Manager().Update();
    ASSERT_TRUE(Manager().IsHolderActive(holder.get()));
    m_Hooks.clear();
    holder.reset();
    // Updates after the destruction must not call into the dead holder; a hook raised from here or
    // from its destructor would appear in the cleared log.
    Manager().Update();
    Manager().Update();
    EXPECT_TRUE(m_Hooks.empty());
}

TEST_F(resPackagesHolderTest, PollIntervalIsHonoured)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a");
    holder.SetPollInterval(100);
    holder.LoadPackages(true);
    // Finishes the loading right away, so that from here on only the clock decides. IsLoaded stays
    // false at 99 ms because the holder has not polled yet, and turns true at exactly 100.
    holder.GetPrefetchContext()->FinishAll();
    SetTime(99);
    Manager().Update();
    EXPECT_FALSE(holder.IsLoaded());
    SetTime(100);
    Manager().Update();
    EXPECT_TRUE(holder.IsLoaded());
}

TEST_F(resPackagesHolderTest, DeadLinkIsAssertedLoggedAndCountsAsLoaded)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a");
    holder.LoadPackages(false);
    // The context does not keep the package alive, so unregistering succeeds and leaves an expired
    // link behind.
    ASSERT_EQ(Manager().UnregisterPackage(IdString("a")), ResOk);
    m_Log.Clear();
    holder.WaitForPackages();
    const std::string line = "Abnormal usage of resources subsystem. One of your objects has link to the "
                             "package which had been deleted";
    EXPECT_EQ(m_Log.Count("res", 3, line), 1u);
    // At least one, because this line comes from the assertion and includes its condition text;
    // the exact count is checked only for the plain log line above.
    EXPECT_GE(m_Log.CountContaining("!i->expired() && \"Abnormal usage of resources subsystem. One"), 1u);
    EXPECT_TRUE(holder.GetPrefetchContext()->AreAllLoaded());
}

TEST_F(resPackagesHolderTest, HooksMayDestroyAndStartOtherHolders)
{
    auto victim = std::make_unique<CRecordingHolder>(m_Hooks, "victim");
    CRecordingHolder late(m_Hooks, "late");
    CRecordingHolder killer(m_Hooks, "killer");
    // The victim starts polling before the killer, so both are known to the manager when the
    // killer's hook runs.
    for (CRecordingHolder* holder : {victim.get(), &killer})
    {
        holder->SetPackages("a");
        holder->LoadPackages(true);
    }
    // Runs inside Manager().Update(), where it removes one polling holder and adds another. The
    // manager's walk over its holders has to survive both changes.
    killer.onLoaded = [&]
    {
        victim.reset();
        late.StartPolling();
    };
    for (int frame = 0; frame < 4; ++frame)
        Manager().Update();
    // A null victim proves that the hook ran; without this check the test could pass with nothing
    // destroyed.
    EXPECT_EQ(victim, nullptr);
    EXPECT_NE(std::find(m_Hooks.begin(), m_Hooks.end(), "late:started"), m_Hooks.end());
}

TEST_F(resPackagesHolderTest, UnloadAllReleasesActiveHoldersContexts)
{
    CRecordingHolder holder(m_Hooks, "h");
    holder.SetPackages("a");
    holder.LoadPackages(true);
    Manager().Update();
    m_Hooks.clear();
    // Takes effect within the call: the context is gone, the package is back to opened and polling
    // has ended, with no further update. The hooks come as "released", then "stopped".
    Manager().ReleaseAllResources();
    EXPECT_EQ(holder.GetPrefetchContext(), nullptr);
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"h:released", "h:stopped"}));
    EXPECT_EQ(State("a"), CPackage::PackageStateOpened);
}

TEST_F(resPackagesHolderTest, PrefetchPackagesReportsTheEmptyPieceBetweenTwoSpaces)
{
    auto context = std::make_shared<CPackagePrefetchCtx>();
    // Unlike SetPackages, this function looks up the empty piece and logs it as unregistered. The
    // result is still ResOk, and the links to a and b are made.
    EXPECT_EQ(PrefetchPackages("a  b", context), ResOk);
    EXPECT_EQ(context->GetLinkCount(), 2u);
    EXPECT_EQ(m_Log.Count("res", 3, "Package '' is not registered"), 1u);
    EXPECT_EQ(PrefetchPackages("a", nullptr), ResNotLoaded);
}

} // namespace
