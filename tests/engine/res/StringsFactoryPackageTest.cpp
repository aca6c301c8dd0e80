/*
 * Loads the main package of a built game pack and checks what reaches the factories under a given
 * locale. The strings factory must answer in the language of that locale, while
 * CRecordingGraphicsFactory collects the image descriptors delivered beside it. Releasing the
 * package must empty both again.
 */
#include "vx/res/factories/StringsFactory.h"

#include "support/ResTestSupport.h"
#include "support/ScopedLocale.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace vx::res
{
namespace
{

// Stands in for the graphics factory: keeps the image descriptors it is given.
class CRecordingGraphicsFactory final : public CResourceFactory
{
public:
    // These three types are the ones OnNewResource can turn into a descriptor; a type added here
    // needs a matching branch there.
    CRecordingGraphicsFactory()
        : CResourceFactory({&AssetTypeImage, &AssetTypeAtlas, &AssetTypeAnimatedImage3})
    {
    }

    // The descriptor comes from the record alone, so the data is destroyed before the result is
    // checked, on success and failure alike. A second record with the same id replaces the first
    // descriptor.
    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override
    {
        std::unique_ptr<CImageAssetDesc> desc;
        if (record.GetType() == AssetTypeAnimatedImage3)
            desc = CAnimImageAssetDescV3::FromRecord(record);
        else
            desc = CImageAssetDesc::FromRecord(record);
        CAssetData::Destroy(std::move(data), true);
        if (!desc)
            return ResNotFound;
        images[std::string(record.GetId().Text())] = std::move(desc);
        return ResOk;
    }
    bool HasResource(const IdString& id) const override { return images.count(std::string(id.Text())) != 0; }
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString&, const IdString&, const IdString&) override
    {
        return nullptr;
    }
    Result ReleaseResource(const IdString& id) override
    {
        // erase returns the number of removed entries, so an unknown id gives ResNotFound.
        return images.erase(std::string(id.Text())) ? ResOk : ResNotFound;
    }
    Result ReleaseAll() override
    {
        images.clear();
        return ResOk;
    }

    std::map<std::string, std::unique_ptr<CImageAssetDesc>> images;
};

struct LanguageCase
{
    const char* lang;
    std::u16string welcome;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << "LANG=" << c.lang;
}

class StringsFactoryPackageTest : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(StringsFactoryPackageTest, MainPackageDeliversTheStringsOfTheLanguageAndItsImages)
{
    // Set before anything else is built, so that all objects below are created under the language
    // of the case. The factories come after the manager and are therefore destroyed before it.
    const test::CScopedLocale locale(GetParam().lang);
    test::CInstalledManager installed;
    CStringsFactory strings;
    CFilesFactory files;
    CRecordingGraphicsFactory graphics;

    vx::test::CBuiltGamePacks game(installed.manager.get());
    fs::CGamePackManager& packs = game.packs;
    ASSERT_TRUE(packs.RegisterPackages(GamePackName));
    CPackagesHolder holder;
    holder.SetPackages(MainPackageName.Text());
    // The checks below need the assets delivered, so the test waits for the packages first.
    holder.WaitForPackages();

    EXPECT_EQ(std::u16string(strings.GetString(9001)), GetParam().welcome);
    ASSERT_EQ(graphics.images.count("gui_cursors_hand"), 1u);
    // operator[] would insert a null descriptor for a missing id, so the count is asserted before
    // each dereference.
    const CImageAssetDesc& hand = *graphics.images["gui_cursors_hand"];
    EXPECT_TRUE(hand.IsValidated());
    EXPECT_EQ(hand.GetTexRect(), (CImageAssetDesc::Rect{0.5f, 0.0f, 1.0f, 0.5f}));
    ASSERT_EQ(graphics.images.count("windmill"), 1u);
    // The cast holds because OnNewResource builds this class for records of type
    // AssetTypeAnimatedImage3.
    EXPECT_EQ(static_cast<const CAnimImageAssetDescV3&>(*graphics.images["windmill"]).GetSequence().total,
              720u);
    EXPECT_EQ(graphics.images.count("bg_meadow"), 1u);

    holder.ReleasePackages();
    packs.UnregisterPackages(GamePackName);
    // FindString is used since GetString answers a miss with a text instead of null.
    EXPECT_EQ(strings.FindString(9001), nullptr);
    EXPECT_TRUE(graphics.images.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, StringsFactoryPackageTest,
    testing::Values(LanguageCase{"de_DE.UTF-8", u"Willkommen! Die Felder hinter der M\u00fchle warten."},
                    LanguageCase{"C", u"Welcome to the meadow! The fields are waiting."}));

} // namespace
} // namespace vx::res
