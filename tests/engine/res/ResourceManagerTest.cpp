/*
 * Checks the resource manager: registering packages from memory or from loose files, choosing a
 * profile, prefetching, unregistering, and handing assets to factories by type. Packages are built
 * in memory, written to bytes and registered through the test environment; a recording factory
 * then keeps the asset ids it holds and the events it received, which shows what loading really
 * delivered and in which order. Loads are counted per package, and several tests depend on that
 * count. Log lines are compared exactly, since they are how a refusal names its cause.
 */
#include "support/ResTestSupport.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/Package.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace
{

using namespace vx;
using namespace vx::res;
using vx::test::CRecordingFactory;
using vx::tools::CPackageWriter;
using vx::tools::SPackageContent;

class resManagerTest : public vx::test::CResTest
{
protected:
    // Builds a package whose assets are all of the file type and name the package as their owner.
    // A test that needs a second profile or another type alters the returned content before
    // registering it.
    static SPackageContent Package(const char* id, std::vector<const char*> assets = {"x"})
    {
        std::vector<tools::SPackageAsset> packaged;
        for (const char* asset : assets)
            packaged.push_back(vx::test::MakeAsset(AssetTypeFile, asset, IdString(id)));
        return vx::test::MakePackage(id, std::move(packaged));
    }

    // Drops the id that registration reports, since callers already know it from the content.
    Result Register(const SPackageContent& content)
    {
        IdString id;
        return Manager().RegisterPackage(m_Env.MapReadOnly(CPackageWriter::Write(content)), id);
    }

    void WriteLoose(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = m_Temp.Path() / "packages" / name;
        // The name may contain a folder, as in "sub/twin.pkg", which has to exist before the
        // stream can open the file.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before Init looks for it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(resManagerTest, DuplicateRegistrationIsRefusedAndTheFirstKeepsWorking)
{
    CRecordingFactory factory({&AssetTypeFile}, m_Frame);
    ASSERT_EQ(Register(Package("p")), ResOk);
    // The second package carries asset y instead of x. The factory ending up with x therefore
    // proves that the first registration was kept and not replaced.
    EXPECT_EQ(Register(Package("p", {"y"})), ResAlreadyPresent);
    EXPECT_EQ(m_Log.Count("res", 3, "Package 'p' has non unique id"), 1u);
    ASSERT_EQ(Manager().GetPackages().size(), 1u);
    ASSERT_EQ(Manager().GetPackages()[0]->Load(false), ResOk);
    EXPECT_EQ(factory.held, std::set<std::string>{"x"});
}

TEST_F(resManagerTest, InitWithRegisteredPackagesOnlySwitchesTheirProfile)
{
    // A valid package on disk that Init must leave alone, because a package is already registered.
    WriteLoose("loose.pkg", CPackageWriter::Write(Package("loose")));
    SPackageContent content = Package("p");
    content.profiles.push_back(IdString("Small"));
    // The asset lists run parallel to the profiles, so the added profile "Small" needs a list of
    // its own; a copy of the first will do.
    content.assets.push_back(content.assets[0]);
    ASSERT_EQ(Register(content), ResOk);

    ASSERT_EQ(Manager().Init(IdString("Small")), ResOk);
    EXPECT_EQ(Manager().GetProfile(), IdString("Small"));
    ASSERT_EQ(Manager().GetPackages().size(), 1u);
    EXPECT_EQ(Manager().GetPackages()[0]->GetProfile(), IdString("Small"));
    EXPECT_EQ(m_Log.Count("res", 1, "Init resource system for profile 'Small'."), 1u);
    EXPECT_EQ(m_Log.Count("res", 1, "SearchForPackages returned: 0x00000000"), 1u);
    // The search itself is not entered, though its result is logged as success above.
    EXPECT_EQ(m_Log.Count("res", 1, "CResourceManager::SearchForBinPackages()"), 0u);
}

TEST_F(resManagerTest, InitWithTheDefaultProfileNameTakesTheApplicationsDefault)
{
    // No "project/assetprofiles.xml" below the test folder.
    m_Env.defaultProfile = IdString("Fallback");
    // The default name and an empty id are treated alike: each is replaced by the application's
    // default profile. Each pass logs one line, hence the two counted below.
    for (const IdString& requested : {DefaultProfileName, IdString()})
    {
        ASSERT_EQ(Manager().Init(requested), ResOk);
        EXPECT_EQ(Manager().GetProfile(), IdString("Fallback"));
    }
    EXPECT_EQ(m_Log.Count("res", 1, "Init resource system for profile 'Fallback'."), 2u);
}

TEST_F(resManagerTest, InitWithoutPackagesRegistersLoosePackages)
{
    WriteLoose("good.pkg", CPackageWriter::Write(Package("good")));
    WriteLoose("bad.pkg", std::vector<uint8_t>(200, 7));
    // Has the id of good.pkg but asset y, and lies in a subfolder. Its duplicate message shows
    // that the search descends into folders; the x loaded at the end shows which of the two was
    // kept.
    WriteLoose("sub/twin.pkg", CPackageWriter::Write(Package("good", {"y"})));
    // Holds a valid package, so the file extension alone keeps it from being registered.
    WriteLoose("notes.txt", CPackageWriter::Write(Package("text")));

    ASSERT_EQ(Manager().Init(IdString("Windows")), ResOk);
    ASSERT_EQ(Manager().GetPackages().size(), 1u);
    const std::shared_ptr<CPackage> good = Manager().FindPackage(IdString("good"), false);
    ASSERT_NE(good, nullptr);
    // Loose packages are not backed by a mapping, and so no live mappings remain either.
    EXPECT_FALSE(good->IsMapped());
    const std::string bad = (m_Temp.Path() / "packages" / "bad.pkg").string();
    EXPECT_EQ(m_Log.Count("res", 3, "Can not load package from '" + bad + "'"), 1u);
    EXPECT_EQ(m_Log.Count("res", 3, "Package 'good' has non unique id"), 1u);
    EXPECT_EQ(m_Env.liveMappings, 0);

    CRecordingFactory factory({&AssetTypeFile}, m_Frame);
    ASSERT_EQ(good->Load(false), ResOk);
    EXPECT_EQ(factory.held, std::set<std::string>{"x"});
}

TEST_F(resManagerTest, UnregisteringAPackageOfTwoPrefetchesKeepsItLoaded)
{
    ASSERT_EQ(Register(Package("p")), ResOk);
    auto first = std::make_shared<CPackagePrefetchCtx>();
    auto second = std::make_shared<CPackagePrefetchCtx>();
    ASSERT_EQ(Manager().PrefetchPackage(IdString("p"), first), ResOk);
    ASSERT_EQ(Manager().PrefetchPackage(IdString("p"), second), ResOk);
    first->FinishAll();

    // Each prefetch counts as one load of the package, making two. The refused call still gives
    // one of them up, so the count is 1 afterwards and the package stays loaded.
    EXPECT_EQ(Manager().UnregisterPackage(IdString("p")), ResStillInUse);
    EXPECT_EQ(m_Log.Count("res", 3, "Can not unregister package 'p'"), 1u);
    const auto package = Manager().FindPackage(IdString("p"), true);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetLoadCount(), 1u);
}

// A screen waiting for its packages: without a budget each call moves one asset of every loading package,
// in turn, and leaves packages that are not loading alone.
TEST_F(resManagerTest, LoadingForNoTimeMovesOneAssetOfEachLoadingPackagePerCall)
{
    CRecordingFactory factory({&AssetTypeFile}, m_Frame);
    ASSERT_EQ(Register(Package("p", {"a", "b", "c"})), ResOk);
    ASSERT_EQ(Register(Package("q", {"x", "y"})), ResOk);
    ASSERT_EQ(Register(Package("done", {"d"})), ResOk);
    // Two assets, so that one is still held while the package is unloading.
    ASSERT_EQ(Register(Package("leaving", {"l1", "l2"})), ResOk);
    ASSERT_EQ(Manager().FindPackage(IdString("done"), false)->Load(false), ResOk);
    const std::shared_ptr<CPackage> leaving = Manager().FindPackage(IdString("leaving"), false);
    ASSERT_EQ(leaving->Load(false), ResOk);
    auto context = std::make_shared<CPackagePrefetchCtx>();
    // For "done" and "leaving" this adds a second load to the one made directly above. "p" and "q"
    // start loading here, but receive their first asset only from LoadFor.
    for (const char* id : {"p", "done", "q", "leaving"})
        ASSERT_EQ(Manager().PrefetchPackage(IdString(id), context), ResOk);
    // One holder fewer: "leaving" unloads asynchronously while the context still links it.
    ASSERT_EQ(leaving->Unload(false, true), ResStillInUse);
    // The first Unload took the count from 2 to 1 and answered that the package is in use; this
    // one reaches 0 and starts the unloading.
    ASSERT_EQ(leaving->Unload(false, true), ResOk);
    ASSERT_EQ(leaving->GetState(), CPackage::PackageStateUnloading);
    factory.events.clear();

    std::vector<std::vector<std::string>> calls;
    for (int call = 0; call < 4; ++call)
    {
        factory.events.clear();
        // A budget of zero still moves one asset per loading package. With p = a, b, c and q = x,
        // y, the calls give a and x, then b and y, then c alone, then nothing.
        context->LoadFor(std::chrono::steady_clock::duration::zero());
        std::vector<std::string> ids;
        for (const CRecordingFactory::SEvent& event : factory.events)
            ids.push_back(event.event + " " + event.id);
        calls.push_back(ids);
    }
    EXPECT_EQ(calls,
              (std::vector<std::vector<std::string>>{{"new a", "new x"}, {"new b", "new y"}, {"new c"}, {}}));
    EXPECT_EQ(leaving->GetState(), CPackage::PackageStateUnloading);
    // No update has run, so the unloading has not got to l2: LoadFor neither continues it nor
    // turns it back into a load.
    EXPECT_TRUE(factory.held.count("l2"));
    EXPECT_FALSE(context->AreAllLoaded()) << "the unloading package";
}

TEST_F(resManagerTest, LoadingWithTimeToSpareFinishesEveryLoadInOneCallAndSkipsDeadLinks)
{
    CRecordingFactory factory({&AssetTypeFile}, m_Frame);
    ASSERT_EQ(Register(Package("p", {"a", "b", "c"})), ResOk);
    ASSERT_EQ(Register(Package("gone", {"g"})), ResOk);
    auto context = std::make_shared<CPackagePrefetchCtx>();
    // Linked first, so that the dead link stands in front of "p" and has to be stepped over to
    // reach it.
    ASSERT_EQ(Manager().PrefetchPackage(IdString("gone"), context), ResOk);
    ASSERT_EQ(Manager().PrefetchPackage(IdString("p"), context), ResOk);
    ASSERT_EQ(Manager().UnregisterPackage(IdString("gone")), ResOk);
    m_Log.Clear();

    // An hour is far more than the work needs, so the call ends because everything is loaded and
    // not because time ran out.
    context->LoadFor(std::chrono::hours(1));
    // "g" comes first because it was delivered before its package was unregistered, not by
    // LoadFor, for which that link is already dead.
    EXPECT_EQ(factory.Ids("new"), (std::vector<std::string>{"g", "a", "b", "c"}));
    EXPECT_EQ(Manager().FindPackage(IdString("p"), false)->GetState(), CPackage::PackageStateLoaded);
    // LoadFor passes a dead link silently, whereas waiting through a holder logs an error for it.
    EXPECT_EQ(m_Log.CountAtLeast(2), 0u);
    // A further call finds nothing left to load, so the count stays at four.
    context->LoadFor(std::chrono::hours(1));
    EXPECT_EQ(factory.Ids("new").size(), 4u);
}

TEST_F(resManagerTest, UnknownPackagesAreReported)
{
    auto context = std::make_shared<CPackagePrefetchCtx>();
    EXPECT_EQ(Manager().PrefetchPackage(IdString("nope"), context), ResNotRegistered);
    // The missing context decides the result before the id is looked up. This call adds no line,
    // so the two counted below come from the other prefetch and from the unregistering.
    EXPECT_EQ(Manager().PrefetchPackage(IdString("nope"), nullptr), ResNotLoaded);
    EXPECT_EQ(context->GetLinkCount(), 0u);
    EXPECT_EQ(Manager().UnregisterPackage(IdString("nope")), ResNotRegistered);
    EXPECT_EQ(m_Log.Count("res", 3, "Package 'nope' is not registered"), 2u);
    // An empty id gets the same result as an unknown one, but without a log line.
    EXPECT_EQ(Manager().UnregisterPackage(IdString()), ResNotRegistered);
    EXPECT_EQ(m_Log.Count("res", 3, "Package '' is not registered"), 0u);
}

TEST_F(resManagerTest, NoAssetIsEverLoadedOnDemand)
{
    // An empty id, an ordinary asset name and one that reads like a package all get the same
    // answer; no package is registered here.
    for (const char* id : {"", "x", "main_package"})
    {
        EXPECT_EQ(Manager().LoadAsset(IdString(id)), ResNotLoaded);
        IdString collection;
        EXPECT_EQ(Manager().FindAssetCollection(IdString(id), collection), ResNotLoaded);
    }
}

TEST_F(resManagerTest, AFactoryIsCalledOncePerCallWhateverItsNames)
{
    // Serves three types and is thus found under three names. Calling once per name would give
    // three "update" events where one is expected.
    CRecordingFactory images({&AssetTypeImage, &AssetTypeAtlas, &AssetTypeAnimatedImage}, m_Frame);
    CRecordingFactory files({&AssetTypeFile}, m_Frame);
    Manager().Update();
    Manager().ReleaseAllResources();
    for (const CRecordingFactory* factory : {&images, &files})
    {
        EXPECT_EQ(factory->Ids("update").size(), 1u);
        EXPECT_EQ(factory->Ids("release-all").size(), 1u);
    }
}

TEST_F(resManagerTest, LaterFactoryTakesANameAndDestroyingEitherRemovesIt)
{
    // In both passes the name ends up unserved. Destroying the later factory does not bring the
    // earlier one back, and destroying the earlier one clears the name even though the later one
    // had taken it.
    for (const bool destroyLater : {false, true})
    {
        auto earlier = std::make_unique<CRecordingFactory>(
            std::initializer_list<const IdString*>{&AssetTypeFile}, m_Frame);
        auto later = std::make_unique<CRecordingFactory>(
            std::initializer_list<const IdString*>{&AssetTypeFile}, m_Frame);
        EXPECT_EQ(Manager().FindFactory(AssetTypeFile), later.get());
        (destroyLater ? later : earlier).reset();
        EXPECT_EQ(Manager().FindFactory(AssetTypeFile), nullptr);
    }
}

TEST_F(resManagerTest, DispatchOfAnUnservedTypeIsNotFound)
{
    // Serves a type that the package does not contain, so its file asset finds no factory. The
    // load still succeeds, and the package counts as loaded.
    CRecordingFactory factory({&AssetTypeGui}, m_Frame);
    ASSERT_EQ(Register(Package("p")), ResOk);
    const auto package = Manager().FindPackage(IdString("p"), false);
    ASSERT_EQ(package->Load(false), ResOk);
    EXPECT_TRUE(factory.received.empty());
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
}

TEST_F(resManagerTest, FactoryRefusesAnIdItHoldsAndAnUnknownType)
{
    CRecordingFactory factory({&AssetTypeFile, &AssetTypeClip}, m_Frame);
    // Three assets go in but one arrives: the second x is refused because the factory already
    // holds that id, and the sound has no factory. Neither makes the load fail.
    SPackageContent content = Package("p", {"x", "x"});
    content.assets[0].push_back(vx::test::MakeAsset(AssetTypeSound, "s", IdString("p")));
    ASSERT_EQ(Register(content), ResOk);
    ASSERT_EQ(Manager().FindPackage(IdString("p"), false)->Load(false), ResOk);
    EXPECT_EQ(factory.received.size(), 1u);

    // A factory asked for a type it does not serve.
    const tools::SPackageAsset sound = vx::test::MakeAsset(AssetTypeSound, "s", IdString("p"));
    SAssetDescHead head;
    // The head is read from the bytes of the record, and the view passed below refers to the same
    // bytes, so "sound" must outlive the call.
    ASSERT_TRUE(head.Read(misc::CByteView(sound.record.data(), sound.record.size())));
    auto data = std::make_unique<CAssetData>();
    data->blockCount = 1;
    data->blocks[0] = fs::CFileData{new uint8_t[4]{}, 4, fs::FileDataArray};
    // Called directly, because the manager picks factories by type and would not bring a sound
    // here. The data is handed over even though the asset is refused.
    EXPECT_EQ(factory.OnNewResource(
                  CAssetRecordView(misc::CByteView(sound.record.data(), sound.record.size()), head),
                  std::move(data)),
              ResNotFound);
    EXPECT_EQ(m_Log.Count("res", 3, "CRecordingFactory::OnNewResource called with invalid asset: s"), 1u);
}

TEST_F(resManagerTest, GetAssetDataNeedsTheDescriptorsLoadedPackage)
{
    ASSERT_EQ(Register(Package("p", {"x"})), ResOk);
    CCommonAssetDesc desc(AssetTypeFile, IdString("x"), IdString());
    // The lookup goes by this package id; the descriptor itself is not tied to a package object.
    desc.SetPackageId(IdString("p"));
    std::unique_ptr<CAssetData> data;
    // Being registered is not enough: until the package is loaded it has no active profile to look
    // the asset up in.
    EXPECT_EQ(Manager().GetAssetData(desc, data), ResNoProfile);
    ASSERT_EQ(Manager().FindPackage(IdString("p"), false)->Load(false), ResOk);
    ASSERT_EQ(Manager().GetAssetData(desc, data), ResOk);
    EXPECT_EQ(data->blockCount, 1u);
}

TEST_F(resManagerTest, ReleaseAllRunsItsHookFirstThenUnloadsEverything)
{
    CRecordingFactory factory({&AssetTypeFile}, m_Frame);
    ASSERT_EQ(Register(Package("p", {"x", "y"})), ResOk);
    const auto package = Manager().FindPackage(IdString("p"), false);
    ASSERT_EQ(package->Load(false), ResOk);
    // Loaded twice on purpose: a single ordinary unload would leave it in use, but releasing
    // everything has to bring it down whatever the count.
    ASSERT_EQ(package->Load(false), ResOk);
    int hooks = 0;
    Manager().SetReleaseHook(
        [&]
        {
            ++hooks;
            // Checked inside the hook, while the assets must still be held; afterwards it would be
            // too late to tell the order.
            EXPECT_TRUE(factory.Ids("release").empty());
        });

    EXPECT_EQ(Manager().ReleaseAllResources(), ResOk);
    Manager().SetReleaseHook({}); // the manager outlives the hook's captures
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateOpened);
    EXPECT_EQ(factory.Ids("release"), (std::vector<std::string>{"x", "y"}));
    // Factories get their own release call last, after the packages have handed back x and y one
    // by one.
    EXPECT_EQ(factory.events.back().event, "release-all");
}

} // namespace
