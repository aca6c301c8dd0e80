/*
 * Registers the built game pack with a resource manager, loads the main package from it and checks
 * that its strings arrive and go away again. The first test drives the package holder directly
 * with a recording factory, the second goes through the application's resource steps and the real
 * factories. In both, the package is released before the pack is unregistered, and the manager
 * goes last.
 */
#include "support/ResTestSupport.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/app/ResAppResources.h"
#include "vx/res/Package.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using namespace vx;
using namespace vx::res;

// The game folder the build makes: "game.pack" holding "main_package.pkg" built from data/main_package.
TEST(resMainPackage, BuiltGamePackRegistersAndPrefetchesMainPackage)
{
    vx::test::CInstalledManager installed;
    int frame = 0;
    // Stands in for the strings factory, so the load can be checked without the real one.
    vx::test::CRecordingFactory strings({&AssetTypeStrings2}, frame);

    vx::test::CBuiltGamePacks game(installed.manager.get());
    fs::CGamePackManager& packs = game.packs;
    ASSERT_TRUE(packs.RegisterPackages(GamePackName));

    CPackagesHolder holder;
    EXPECT_TRUE(holder.SetPackages(MainPackageName.Text()));
    // The state is checked right after this, so the test first has to wait until loading has
    // finished.
    holder.WaitForPackages();
    const auto package = installed.manager->FindPackage(MainPackageName, true);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetState(), CPackage::PackageStateLoaded);
    EXPECT_TRUE(strings.HasResource(IdString("strings")));

    holder.ReleasePackages();
    packs.UnregisterPackages(GamePackName);
    // Unregistering the pack also takes its packages out of the manager, not just their loaded
    // resources.
    EXPECT_TRUE(installed.manager->GetPackages().empty());
    EXPECT_FALSE(strings.HasResource(IdString("strings")));
}

// The application's resource steps in their order, on the built "game.pack".
TEST(resAppResources, StepsLoadMainPackageIntoTheFactoriesAndShutdownClearsThem)
{
    vx::test::CTempDir temp;
    vx::test::CMappedFilesEnvironment environment(temp.Path());
    app::CAppResources resources;
    resources.CreateResourceManager();
    ASSERT_NE(g_ResourceManager, nullptr);
    resources.InitResourceManager(IdString("Windows"));
    resources.CreateFactories();
    ASSERT_NE(g_FilesFactory, nullptr);
    ASSERT_NE(g_StringsFactory, nullptr);

    vx::test::CBuiltGamePacks game(resources.GetPackageRegistrar());
    fs::CGamePackManager& packs = game.packs;
    ASSERT_TRUE(packs.RegisterPackages(GamePackName));
    resources.PrefetchMainPackage();
    EXPECT_NE(g_ResourceManager->FindPackage(MainPackageName, true), nullptr);
    EXPECT_TRUE(g_StringsFactory->HasResource(IdString("strings")));
    resources.Update();
    // Text with nothing to expand comes back unchanged.
    EXPECT_EQ(resources.ExpandText(u"plain"), u"plain");

    resources.ReleaseMainPackage();
    resources.UnloadAll();
    packs.UnregisterPackages(GamePackName);
    // Has to be asked before DeleteFactories, which sets this pointer to null.
    EXPECT_FALSE(g_StringsFactory->HasResource(IdString("strings")));
    resources.DeleteFactories();
    EXPECT_EQ(g_StringsFactory, nullptr);
    EXPECT_EQ(g_ClipsFactory, nullptr);
    // The files factory outlives the others; it must go before the manager.
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
    EXPECT_EQ(g_ResourceManager, nullptr);
}

} // namespace
