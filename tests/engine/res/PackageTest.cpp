/*
 * Tests how a package is opened, which profile it picks, and how its assets reach and leave a
 * factory. Most tests build a package in memory with CPackageWriter, damage chosen bytes if need
 * be, open the result as a CPackage and read the outcome from a recording factory and the captured
 * log. Asynchronous work moves on with Update, so the tests count frames and compare the frame of
 * each event. A package must be opened before it is loaded, and load calls are counted against
 * unload calls. The last group works on real files, to follow when they are mapped.
 */
#include "support/ResTestSupport.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/res/Package.h"
#include "vx/res/PackageLayout.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace
{

using namespace vx;
using namespace vx::res;
using vx::test::CRecordingFactory;
using vx::tools::CPackageWriter;
using vx::tools::SPackageContent;
using L = SPackageLayout;
using Events = std::vector<CRecordingFactory::SEvent>;

// Shared by all tests here. The usual path is a content builder, then Bytes, then Open, then Load
// or Step, and last a look at m_Factory and m_Log. Packages made by Open are not registered with
// the manager, so nothing but the test itself updates them.
class resPackageTest : public vx::test::CResTest
{
protected:
    // A package "p" of three File assets a, b, c with blocks "A0", "B0"+"B1", "C0".
    static SPackageContent ThreeAssets(const char* id = "p")
    {
        // The package id is also passed to each asset, so a package renamed through the parameter
        // stays consistent.
        const IdString packageId(id);
        return vx::test::MakePackage(id, {vx::test::MakeAsset(AssetTypeFile, "a", packageId, "A0"),
                                          vx::test::MakeAsset(AssetTypeFile, "b", packageId, "B0", "B1"),
                                          vx::test::MakeAsset(AssetTypeFile, "c", packageId, "C0")});
    }

    // Profiles "Windows" and "Small" (blocks suffixed "s"), the alias "Tablet" -> "Small".
    static SPackageContent TwoProfiles()
    {
        SPackageContent content = ThreeAssets();
        const IdString packageId("p");
        // Profiles and asset lists run in parallel: the second list belongs to the second name.
        // Both lists hold the same ids in the same order, and the "s" in the data shows which one
        // was used.
        content.profiles.push_back(IdString("Small"));
        content.assets.push_back({vx::test::MakeAsset(AssetTypeFile, "a", packageId, "A0s"),
                                  vx::test::MakeAsset(AssetTypeFile, "b", packageId, "B0s", "B1s"),
                                  vx::test::MakeAsset(AssetTypeFile, "c", packageId, "C0s")});
        content.aliases.emplace_back(IdString("Tablet"), IdString("Small"));
        return content;
    }

    static std::vector<uint8_t> Bytes(const SPackageContent& content)
    {
        return CPackageWriter::Write(content);
    }

    // The file offset of asset's entry field in profile record `profile`.
    static size_t EntryField(const std::vector<uint8_t>& bytes, uint32_t profile, uint32_t asset,
                             uint32_t field)
    {
        // The asset count is common to the profiles, so their records have equal size and can be
        // stepped over by multiplying. For profile 0 and asset 1 the result is the header, plus
        // the offset of the entries, plus one entry, plus the field.
        const uint32_t count = misc::CByteView(bytes.data(), bytes.size()).U16(L::AssetCountOffset);
        return L::HeaderSize + profile * L::ProfileRecordSize(count) + L::ProfileEntriesOffset +
               asset * L::EntrySize + field;
    }

    // Hands back the package even when opening fails, so a test can go on to check its state.
    // Callers pass temporary byte vectors and use the package afterwards, so the mapping must not
    // depend on the vector.
    std::unique_ptr<CPackage> Open(const std::vector<uint8_t>& bytes, const char* profile = "Windows",
                                   Result expected = ResOk)
    {
        auto package = std::make_unique<CPackage>(Manager(), IdString(profile), CPathString());
        EXPECT_EQ(package->LoadHeader(m_Env.MapReadOnly(bytes)), expected);
        return package;
    }

    // One frame of a package that is not registered with the manager.
    void Step(CPackage& package)
    {
        // Counted before the update, so events of the first Step carry frame 1 and those of a Load
        // called before any Step carry frame 0.
        ++m_Frame;
        package.Update();
    }
    // The factory's new/release events, without its per-frame calls.
    Events AssetEvents() const
    {
        // The recorder also notes its per-frame calls, which would swamp the exact comparisons in
        // the asynchronous tests.
        Events events;
        for (const auto& event : m_Factory.events)
        {
            if (event.event == "new" || event.event == "release")
                events.push_back(event);
        }
        return events;
    }

    // Refers to the frame counter of the base class, which is constructed earlier. Later changes
    // to m_Frame therefore show up in the recorded events.
    CRecordingFactory m_Factory{{&AssetTypeFile}, m_Frame};
};

// Two lines are expected: the package names the reason, and the manager adds that registration
// failed.
TEST_F(resPackageTest, WrongMagicIsRefused)
{
    std::vector<uint8_t> bytes = Bytes(ThreeAssets());
    bytes[2] = 'Z';
    IdString id;
    EXPECT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(bytes), id), ResRefused);
    EXPECT_EQ(m_Log.Count("res", 3, "Package has wrong magic"), 1u);
    EXPECT_EQ(m_Log.Count("res", 3, "Can not register package"), 1u);
}

// The warning is counted twice because the header is read twice, by Open and by RegisterPackage.
// The package itself answers ResEmptyPackage, which the manager turns into ResRefused.
TEST_F(resPackageTest, EmptyPackageWarnsAndIsNotRegistered)
{
    const std::vector<uint8_t> bytes = Bytes(vx::test::MakePackage("p", {}));
    Open(bytes, "Windows", ResEmptyPackage);
    IdString id;
    EXPECT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(bytes), id), ResRefused);
    EXPECT_EQ(m_Log.Count("res", 2, "Package 'p' is empty"), 2u);
    EXPECT_EQ(m_Log.Count("res", 3, "Can not register package"), 1u);
    EXPECT_TRUE(Manager().GetPackages().empty());
}

// The first two cases show an empty name in the log, because the package id has not been read
// successfully at that point. From the third on the id is known and must be quoted.
TEST_F(resPackageTest, DamagedHeaderFieldsAreRefusedNamingPackageAndField)
{
    const std::vector<uint8_t> good = Bytes(TwoProfiles());
    // The alias table follows the two profile records, each sized for three assets.
    const uint32_t aliasTable = L::HeaderSize + 2 * L::ProfileRecordSize(3);
    const struct
    {
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* line;
    } cases[] = {
        {[](std::vector<uint8_t>& b) { b.resize(L::HeaderSize - 1); }, "Package '' is damaged: header"},
        {[](std::vector<uint8_t>& b) { misc::WriteLeU16(&b[L::PackageIdOffset], 88); },
         "Package '' is damaged: package id"},
        {[](std::vector<uint8_t>& b) { b[L::ProfileCountOffset] = 40; },
         "Package 'p' is damaged: profile records"},
        {[](std::vector<uint8_t>& b) { misc::WriteLeU16(&b[L::HeaderSize + 2], 87); },
         "Package 'p' is damaged: profile name"},
        {[=](std::vector<uint8_t>& b) { misc::WriteLeU32(&b[aliasTable], 0x40000000); },
         "Package 'p' is damaged: alias table"},
        {[=](std::vector<uint8_t>& b) { misc::WriteLeU16(&b[aliasTable + 4 + 96 + 2], 0); },
         "Package 'p' is damaged: alias entry"},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a fresh copy, so that one damage cannot hide behind another.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        m_Log.Clear();
        Open(bytes, "Windows", ResRefused);
        EXPECT_EQ(m_Log.Count("res", 3, c.line), 1u) << c.line;
    }
}

// A header without profiles leaves the package unopened, and a later Load is refused as well. The
// log line is a warning, at level 2, unlike the level 3 lines for damage.
TEST_F(resPackageTest, NoProfileRecordIsRefused)
{
    std::vector<uint8_t> bytes = Bytes(ThreeAssets());
    bytes[L::ProfileCountOffset] = 0;
    const auto package = Open(bytes, "Windows", ResNoProfile);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateNotOpened);
    EXPECT_EQ(package->Load(false), ResEmptyPackage);
    EXPECT_EQ(m_Log.Count("res", 2, "Package 'p' does not contains requested profile"), 1u);
}

// Which profile record a profile name selects, seen through the data its assets deliver.
TEST_F(resPackageTest, ProfileRecordChoice)
{
    // A profile's own name wins directly, and "Tablet" reaches "Small" through the alias. With
    // flags 3 the alias table is ignored although its bytes are still there. In the fourth case
    // the first matching alias points to a missing profile, and the second one is not tried.
    // Whatever finds no match gets the first record, recognisable by "A0" without the suffix.
    const struct
    {
        const char* profile;
        uint8_t flags;
        std::vector<std::pair<IdString, IdString>> aliases;
        const char* firstBlock;
    } cases[] = {
        {"Small", 1, {{IdString("Tablet"), IdString("Small")}}, "A0s"},
        {"Tablet", 1, {{IdString("Tablet"), IdString("Small")}}, "A0s"},
        {"Tablet", 3, {{IdString("Tablet"), IdString("Small")}}, "A0"}, // no alias table
        {"Tablet",
         1,
         {{IdString("Tablet"), IdString("Missing")}, {IdString("Tablet"), IdString("Small")}},
         "A0"},
        {"Unknown", 1, {{IdString("Tablet"), IdString("Small")}}, "A0"},
    };
    for (const auto& c : cases)
    {
        SPackageContent content = TwoProfiles();
        content.aliases = c.aliases;
        std::vector<uint8_t> bytes = Bytes(content);
        // Set on the finished bytes, so the flag can contradict what the writer stored.
        bytes[L::FlagsOffset] = c.flags;
        m_Factory.received.clear();
        const auto package = Open(bytes, c.profile);
        ASSERT_EQ(package->Load(false), ResOk);
        ASSERT_EQ(m_Factory.received.size(), 3u);
        EXPECT_EQ(m_Factory.received[0].second, std::vector<std::string>{c.firstBlock})
            << c.profile << int(c.flags);
        package->Unload(false, false);
    }
}

// The blocks of an asset are taken in order and end at the first absent one. Asset b still has its
// second block in the file, yet it arrives with none, and it is delivered all the same.
TEST_F(resPackageTest, MissingBlockZeroHidesBlockOne)
{
    std::vector<uint8_t> bytes = Bytes(ThreeAssets());
    misc::WriteLeU32(&bytes[EntryField(bytes, 0, 1, L::EntryBlockOffset[0])], L::NoBlock);
    const auto package = Open(bytes);
    ASSERT_EQ(package->Load(false), ResOk);
    ASSERT_EQ(m_Factory.received.size(), 3u);
    EXPECT_EQ(m_Factory.received[0].second, std::vector<std::string>{"A0"});
    EXPECT_TRUE(m_Factory.received[1].second.empty());
}

// Damage to one entry costs that asset alone: Load still answers ResOk, and a and c arrive. Values
// such as 0xFFFFFFF0 would wrap to a small offset if added to a base of 16 or more in 32 bits, so
// the range check has to be made in wider arithmetic.
TEST_F(resPackageTest, OutOfFileOffsetsRefuseOnlyThatAsset)
{
    const struct
    {
        uint32_t field;
        uint32_t value;
        const char* line;
    } cases[] = {
        {L::EntryDescOffset, 0xFFFFFFF0, "Package 'p' is damaged: asset 1 descriptor"},
        {L::EntryBlockOffset[0], 0x7FFFFFFF, "Package 'p' is damaged: asset 1 data block 0"},
        {L::EntryBlockOffset[1], 0xFFFFFFFE, "Package 'p' is damaged: asset 1 data block 1"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = Bytes(ThreeAssets());
        misc::WriteLeU32(&bytes[EntryField(bytes, 0, 1, c.field)], c.value);
        m_Factory.received.clear();
        m_Log.Clear();
        const auto package = Open(bytes);
        ASSERT_EQ(package->Load(false), ResOk);
        ASSERT_EQ(m_Factory.received.size(), 2u) << c.line;
        EXPECT_EQ(m_Factory.received[0].first, "a");
        EXPECT_EQ(m_Factory.received[1].first, "c");
        EXPECT_EQ(m_Log.Count("res", 3, c.line), 1u);
        package->Unload(false, false);
        // The skipped asset must not upset the unload, which has to release a and c and nothing
        // for b.
        EXPECT_TRUE(m_Factory.held.empty());
    }
}

TEST_F(resPackageTest, BlockCountPastTheEndRefusesTheAsset)
{
    std::vector<uint8_t> bytes = Bytes(ThreeAssets());
    const misc::CByteView view(bytes.data(), bytes.size());
    // An entry's block offset is relative to the data base, so the two are added to find the place
    // in the file.
    const uint64_t block =
        uint64_t{view.U32(L::DataBaseOffset)} + view.U32(EntryField(bytes, 0, 2, L::EntryBlockOffset[0]));
    // Overwrites the first word of the block, not its entry. The offset stays valid and the check
    // has to catch the content.
    misc::WriteLeU32(&bytes[block], 0xFFFFFFFF);
    const auto package = Open(bytes);
    ASSERT_EQ(package->Load(false), ResOk);
    EXPECT_EQ(m_Factory.held, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(m_Log.Count("res", 3, "Package 'p' is damaged: asset 2 data block 0"), 1u);
}

// Every prefix of a package in a heap buffer of exactly its size: the header is refused or each asset is
// delivered or skipped with a line; the sanitizer sees any read past the end.
TEST_F(resPackageTest, EveryTruncationIsRefusedOrSkippedWithoutOverRead)
{
    const std::vector<uint8_t> full = Bytes(TwoProfiles());
    for (const char* profile : {"Windows", "Tablet"})
    {
        for (size_t length = 0; length <= full.size(); ++length)
        {
            // Allocated at exactly the tested length, so a read one byte past the end leaves the
            // allocation. A vector could have spare capacity behind its data.
            auto buffer = std::make_unique<uint8_t[]>(length);
            std::memcpy(buffer.get(), full.data(), length);
            m_Factory.received.clear();
            m_Log.Clear();
            // Declared after the buffer and so destroyed before it; the package is given a view
            // and does not own the memory.
            CPackage package(Manager(), IdString(profile), CPathString());
            if (package.LoadHeader(
                    fs::CFileData{buffer.get(), static_cast<uint32_t>(length), fs::FileDataView}) != ResOk)
            {
                // A refused header is fine for a cut package, but the full length must open.
                EXPECT_LT(length, full.size());
                continue;
            }
            ASSERT_EQ(package.Load(false), ResOk);
            // Of the three assets, each must be either delivered or named in one damage line, so
            // none is lost silently.
            EXPECT_EQ(m_Factory.received.size() + m_Log.CountContaining("is damaged: asset"), 3u) << length;
            if (length == full.size())
            {
                // Without this the sum above would also accept a complete package whose assets
                // were all refused.
                EXPECT_EQ(m_Factory.received.size(), 3u);
            }
            package.Unload(false, false);
        }
    }
}

// Id records with no hash or a wrong one, in a PROT_READ mapping: any write would fault.
TEST_F(resPackageTest, StoredHashesAreNeitherTrustedNorWritten)
{
    for (const uint16_t hash : {uint16_t{0}, uint16_t{0x1234}})
    {
        std::vector<uint8_t> bytes = Bytes(TwoProfiles());
        const misc::CByteView view(bytes.data(), bytes.size());
        // Descriptor offsets in the entries are relative to the descriptor base, so this is the
        // place of the first asset's descriptor in the file.
        const uint64_t desc =
            view.U32(L::DescBaseOffset) + view.U32(EntryField(bytes, 0, 0, L::EntryDescOffset));
        // Covers the ids of the package, the first profile and the first asset, and that asset's
        // type. The hash sits 4 bytes into an id record.
        for (const uint64_t record : {uint64_t{L::PackageIdOffset}, uint64_t{L::HeaderSize},
                                      desc + SAssetDescHead::IdOffset, desc + SAssetDescHead::TypeOffset})
            misc::WriteLeU16(&bytes[record + 4], hash);
        // The second round registers the same package id again, so the first must be gone. The
        // loop runs over a copy of the list because unregistering changes the list itself.
        Manager().UnloadAll();
        for (const auto& package : std::vector(Manager().GetPackages()))
            Manager().UnregisterPackage(package->GetId());

        IdString id;
        ASSERT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(bytes), id), ResOk);
        // The ids must compare equal to ones made from text, which shows that the stored hash was
        // not used.
        EXPECT_EQ(id, IdString("p"));
        const auto package = Manager().FindPackage(IdString("p"), false);
        ASSERT_NE(package, nullptr);
        ASSERT_EQ(package->Load(false), ResOk);
        EXPECT_TRUE(m_Factory.HasResource(IdString("a")));
        EXPECT_NE(Manager().FindPackage(IdString("p"), true), nullptr);
    }
}

// Loads are counted whether synchronous or not. The first Unload takes the count from 2 to 1 and
// answers ResStillInUse, with nothing released.
TEST_F(resPackageTest, TwoLoadsAndOneUnloadStayLoaded)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(false), ResOk);
    ASSERT_EQ(package->Load(true), ResOk);
    EXPECT_EQ(package->Unload(false, false), ResStillInUse);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
    EXPECT_EQ(package->GetLoadCount(), 1u);
    EXPECT_EQ(m_Factory.Ids("release"), std::vector<std::string>{});
}

// Load alone delivers nothing and leaves the package loading; each of the next three updates
// brings one asset. The fourth Step adds no event.
TEST_F(resPackageTest, AsynchronousLoadDeliversOneAssetPerUpdate)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(true), ResOk);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoading);
    for (int i = 0; i < 4; ++i)
        Step(*package);
    EXPECT_EQ(AssetEvents(), (Events{{1, "new", "a"}, {2, "new", "b"}, {3, "new", "c"}}));
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
}

// A Load that comes before the first update cancels the pending unload. The events stay those of
// the synchronous load in frame 0: no release, and no asset delivered twice.
TEST_F(resPackageTest, LoadInTheFrameOfAnAsynchronousUnloadKeepsEveryAsset)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(false), ResOk);
    ASSERT_EQ(package->Unload(false, true), ResOk);
    ASSERT_EQ(package->Load(true), ResOk);
    for (int i = 0; i < 4; ++i)
        Step(*package);
    EXPECT_EQ(AssetEvents(), (Events{{0, "new", "a"}, {0, "new", "b"}, {0, "new", "c"}}));
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
}

// After two updates a and b are there and c is not. The unload turns the process round: b goes in
// frame 3 and a in frame 4, and c is neither delivered nor released.
TEST_F(resPackageTest, UnloadDuringAnAsynchronousLoadReleasesWhatWasDeliveredLastFirst)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(true), ResOk);
    Step(*package);
    Step(*package);
    ASSERT_EQ(package->Unload(false, true), ResOk);
    for (int i = 0; i < 3; ++i)
        Step(*package);
    EXPECT_EQ(AssetEvents(),
              (Events{{1, "new", "a"}, {2, "new", "b"}, {3, "release", "b"}, {4, "release", "a"}}));
    EXPECT_EQ(package->GetState(), CPackage::PackageStateOpened);
}

// The second Load picks up where the first had got to: a came in frame 1, and b and c follow at
// once in the same frame, with a delivered just once. Both calls count, so two unloads are needed
// later.
TEST_F(resPackageTest, SynchronousLoadDuringAnAsynchronousOneFinishesItAndCountsTwo)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(true), ResOk);
    Step(*package);
    ASSERT_EQ(package->Load(false), ResOk);
    EXPECT_EQ(AssetEvents(), (Events{{1, "new", "a"}, {1, "new", "b"}, {1, "new", "c"}}));
    EXPECT_EQ(package->GetLoadCount(), 2u);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
}

// The Step releases c, the last asset, and the forced call releases the remaining two in forward
// order, hence c, a, b. The package is then fully unloaded, so one more Unload answers
// ResNotLoaded.
TEST_F(resPackageTest, ForcedUnloadFinishesAnAsynchronousUnloadAtOnce)
{
    const auto package = Open(Bytes(ThreeAssets()));
    ASSERT_EQ(package->Load(false), ResOk);
    ASSERT_EQ(package->Unload(false, true), ResOk);
    Step(*package);
    ASSERT_EQ(package->Unload(true, false), ResOk);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateOpened);
    EXPECT_EQ(package->GetLoadCount(), 0u);
    EXPECT_TRUE(m_Factory.held.empty());
    EXPECT_EQ(m_Factory.Ids("release"), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(package->Unload(false, false), ResNotLoaded);
}

// Both packages hold an asset x, and the factory keeps the one from the package loaded first.
// Unloading the second must therefore release y and leave x alone, or the first package would lose
// a resource it still counts on.
TEST_F(resPackageTest, UnloadReleasesOnlyWhatThePackageDelivered)
{
    const IdString a("A");
    const IdString b("B");
    const auto first =
        Open(Bytes(vx::test::MakePackage("A", {vx::test::MakeAsset(AssetTypeFile, "x", a, "fromA")})));
    const auto second =
        Open(Bytes(vx::test::MakePackage("B", {vx::test::MakeAsset(AssetTypeFile, "x", b, "fromB"),
                                               vx::test::MakeAsset(AssetTypeFile, "y", b)})));
    ASSERT_EQ(first->Load(false), ResOk);
    ASSERT_EQ(second->Load(false), ResOk);
    EXPECT_EQ(m_Factory.received.size(), 2u); // B's x was refused

    ASSERT_EQ(second->Unload(false, false), ResOk);
    EXPECT_EQ(m_Factory.held, std::set<std::string>{"x"});
    ASSERT_EQ(first->Unload(false, false), ResOk);
    EXPECT_TRUE(m_Factory.held.empty());
    EXPECT_EQ(m_Factory.Ids("release"), (std::vector<std::string>{"y", "x"}));
}

// The package has to be loaded before the question about the id matters: ResNotLoaded comes first,
// ResNotFound only afterwards. The block is handed out as a view, not as a copy of its own.
TEST_F(resPackageTest, GetAssetDataAnswersBlocksOfALoadedPackage)
{
    const auto package = Open(Bytes(ThreeAssets()));
    std::unique_ptr<CAssetData> data;
    EXPECT_EQ(package->GetAssetData(IdString("b"), data), ResNotLoaded);
    ASSERT_EQ(package->Load(false), ResOk);
    EXPECT_EQ(package->GetAssetData(IdString("zz"), data), ResNotFound);
    ASSERT_EQ(package->GetAssetData(IdString("b"), data), ResOk);
    ASSERT_EQ(data->blockCount, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->blocks[1].data), data->blocks[1].size), "B1");
    EXPECT_EQ(data->blocks[1].kind, fs::FileDataView);
}

// Adds packages that lie on disk and are opened by name, so that mapping and unmapping can be
// watched through the environment's count of live mappings.
class resFilePackageTest : public resPackageTest
{
protected:
    // Replaces a file of the same name. The stream is a temporary that closes at the end of the
    // statement, so the data is written out before a test opens the package.
    std::filesystem::path Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

// Open reads the header and lets go of the file. The mapping returns as soon as Load starts and
// stays through an asynchronous unload, until FinishLoading has run it to the end.
TEST_F(resFilePackageTest, MappedOnlyWhileLoaded)
{
    Write("p.pkg", Bytes(ThreeAssets()));
    CPackage package(Manager(), IdString("Windows"), CPathString());
    ASSERT_EQ(package.Open(CPathString(u"p.pkg")), ResOk);
    EXPECT_EQ(package.GetId(), IdString("p"));
    EXPECT_EQ(m_Env.liveMappings, 0);
    ASSERT_EQ(package.Load(true), ResOk);
    EXPECT_EQ(m_Env.liveMappings, 1);
    package.FinishLoading();
    ASSERT_EQ(package.Unload(false, true), ResOk);
    EXPECT_EQ(m_Env.liveMappings, 1);
    package.FinishLoading();
    EXPECT_EQ(m_Env.liveMappings, 0);
    EXPECT_EQ(m_Factory.Ids("release"), (std::vector<std::string>{"c", "b", "a"}));
}

// Load maps the file anew, so it may meet something other than what Open saw. A deleted file,
// unreadable content and a package with another id end alike: the load count stays 0, the state
// stays opened and no mapping is left behind.
TEST_F(resFilePackageTest, FileChangedBeforeLoadIsRefusedCleanly)
{
    const struct
    {
        const char* name;
        std::vector<uint8_t> replacement; // empty: the file is deleted
    } cases[] = {
        {"deleted", {}},
        {"garbage", std::vector<uint8_t>(300, 0x55)},
        {"other id", Bytes(ThreeAssets("q"))},
    };
    for (const auto& c : cases)
    {
        const std::filesystem::path path = Write("p.pkg", Bytes(ThreeAssets()));
        CPackage package(Manager(), IdString("Windows"), CPathString());
        ASSERT_EQ(package.Open(CPathString(u"p.pkg")), ResOk);
        // An empty replacement stands for deletion; the next round writes the original file again.
        if (c.replacement.empty())
            std::filesystem::remove(path);
        else
            Write("p.pkg", c.replacement);
        m_Log.Clear();
        EXPECT_EQ(package.Load(false), ResFileNotRead) << c.name;
        EXPECT_EQ(package.GetLoadCount(), 0u);
        EXPECT_EQ(package.GetState(), CPackage::PackageStateOpened);
        EXPECT_EQ(m_Log.Count("res", 3, "CPackage: can not map package: p.pkg"), 1u) << c.name;
        EXPECT_EQ(m_Env.liveMappings, 0);
        EXPECT_TRUE(m_Factory.held.empty());
    }
}

// Failing at Open leaves the package unopened, whereas a failure at Load, as in the test above,
// leaves it opened.
TEST_F(resFilePackageTest, UnreadableFileIsNotOpened)
{
    CPackage package(Manager(), IdString("Windows"), CPathString());
    EXPECT_EQ(package.Open(CPathString(u"none.pkg")), ResFileNotRead);
    EXPECT_EQ(m_Log.Count("res", 3, "CPackage: can not map package: none.pkg"), 1u);
    EXPECT_EQ(package.GetState(), CPackage::PackageStateNotOpened);
}

} // namespace
