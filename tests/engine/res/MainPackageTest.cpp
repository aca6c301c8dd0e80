/*
 * Runs a built game pack through the whole chain: pack manager, package registration, packages
 * holder and a factory that records what arrives. The pack must exist in VX_GAME_DIR before the
 * test runs. The end goes in reverse, releasing the packages before the pack is unregistered, and
 * must leave neither packages nor resources.
 */
#include "ResTestSupport.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/res/Package.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace vx;
using namespace vx::res;

// The game folder the build makes: "game.pack" holding "main_package.pkg" built from data/main_package.
TEST(resMainPackage, BuiltGamePackRegistersAndPrefetchesMainPackage)
{
    vx::test::CInstalledManager installed;
    int frame = 0;
    vx::test::CRecordingFactory files({&AssetTypeFile}, frame);

    fs::CGamePackManager packs;
    fs::CFileAccessProviders::SRoots roots;
    roots.workingDir = CPathString(u"" VX_GAME_DIR);
    const fs::CFileAccessProviders providers(roots, packs);
    packs.Init(providers);
    // Has to be set before RegisterPackages, since the packages found there are registered with
    // this manager.
    packs.SetPackageRegistrar(installed.manager.get());
    ASSERT_TRUE(packs.RegisterPackages(GamePackName));

    CPackagesHolder holder;
    EXPECT_TRUE(holder.SetPackages(MainPackageName.Text()));
    // The load may still be under way here, so the state is checked after this wait.
    holder.WaitForPackages();
    const auto package = installed.manager->FindPackage(MainPackageName, true);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
    EXPECT_TRUE(files.HasResource(IdString("main_placeholder")));

    holder.ReleasePackages();
    packs.UnregisterPackages(GamePackName);
    EXPECT_TRUE(installed.manager->GetPackages().empty());
    EXPECT_FALSE(files.HasResource(IdString("main_placeholder")));
}

} // namespace
