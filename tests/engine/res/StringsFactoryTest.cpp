/*
 * Checks how the strings factory loads tables from XML, packed blocks and language containers, and
 * how it answers lookups from them. Packed and Container build the binary inputs, and the fixture
 * wraps them in records for OnNewResource. Lookups ask an external source first, then the loaded
 * tables from the latest to the earliest. GetString turns a miss into a text, while FindString
 * returns null.
 */
#include "vx/res/factories/StringsFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/StringTable.h"
#include "vx/res/StringsContainer.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

using test::CFactoryRecord;

std::string Packed(const std::map<int32_t, std::u16string>& strings)
{
    CStringTable table;
    PackStringTable16(table, strings);
    const std::vector<uint8_t> block = WritePackedStringTable(table);
    // Built from a byte range, because the block contains zero bytes that would cut a C string
    // short.
    return std::string(block.begin(), block.end());
}

// Takes a list of pairs and not a map, since the order of the tables decides which one is the
// fallback.
std::string Container(const std::vector<std::pair<const char*, std::string>>& tables)
{
    std::vector<std::pair<IdString, std::vector<uint8_t>>> blocks;
    for (const auto& [language, table] : tables)
        blocks.emplace_back(IdString(language), std::vector<uint8_t>(table.begin(), table.end()));
    const std::vector<uint8_t> bytes = CStringsContainer::Write(blocks);
    return std::string(bytes.begin(), bytes.end());
}

// Gives each test a factory for German. The "_b_" at the start of the file name marks prebuilt
// data, so LoadXml and LoadPrebuilt differ in that name as well as in the bytes.
class StringsFactoryTest : public testing::Test
{
protected:
    Result LoadXml(const char* id, const std::string& body)
    {
        return factory.OnNewResource(CFactoryRecord(AssetTypeStrings, id, "strings.xml").View(),
                                     test::ArrayData(test::XmlText("<Strings>" + body + "</Strings>")));
    }
    Result LoadPrebuilt(const IdString& type, const char* id, const std::string& block)
    {
        // The data is made from the address of block, so tests that keep the asset loaded also
        // keep the string in a local variable.
        return factory.OnNewResource(CFactoryRecord(type, id, "_b_strings").View(), test::ViewData({&block}));
    }
    std::u16string Get(int32_t id) { return factory.GetString(id); }

    // Declared before the factory, so it is created first and destroyed last.
    test::CInstalledManager manager;
    CStringsFactory factory{IdString("de")};
};

TEST_F(StringsFactoryTest, TheLastLoadedTableWins)
{
    ASSERT_EQ(LoadXml("first", "<s id=\"1\">one</s><s id=\"2\">two</s>"), ResOk);
    EXPECT_EQ(Get(1), u"one");
    // The second table covers id 1 but lacks id 2, which is still found in the first. Releasing it
    // brings "one" back, so a later table hides earlier strings without overwriting them.
    const std::string later = Packed({{1, u"eins"}});
    ASSERT_EQ(LoadPrebuilt(AssetTypeStrings, "second", later), ResOk);
    EXPECT_EQ(Get(1), u"eins");
    EXPECT_EQ(Get(2), u"two");

    ASSERT_EQ(factory.ReleaseResource(IdString("second")), ResOk);
    EXPECT_EQ(Get(1), u"one");
    EXPECT_EQ(factory.ReleaseResource(IdString("second")), ResNotFound);
}

// Callers of GetString can use the result without a null check; FindString is the call that tells
// a miss from a text.
TEST_F(StringsFactoryTest, AMissGivesTheMissTextNeverNull)
{
    EXPECT_EQ(Get(7), u"! string 7 is not found !");
    EXPECT_EQ(factory.FindString(7), nullptr);
}

TEST_F(StringsFactoryTest, AContainerGivesTheTableOfTheLanguageElseTheFirst)
{
    // Only the chosen table of a container is used. With "de" present, id 1 gives "Hallo"; the
    // second container has no "de", so its first table answers id 2 with "Bye".
    const std::string withGerman =
        Container({{"en", Packed({{1, u"Hello"}})}, {"de", Packed({{1, u"Hallo"}})}});
    ASSERT_EQ(LoadPrebuilt(AssetTypeStrings2, "ui", withGerman), ResOk);
    EXPECT_EQ(Get(1), u"Hallo");

    const std::string withoutGerman =
        Container({{"en", Packed({{2, u"Bye"}})}, {"fr", Packed({{2, u"Salut"}})}});
    ASSERT_EQ(LoadPrebuilt(AssetTypeStrings2, "more", withoutGerman), ResOk);
    EXPECT_EQ(Get(2), u"Bye");
    EXPECT_TRUE(factory.HasResource(IdString("more")));
}

TEST_F(StringsFactoryTest, UnusableContainersAreRefused)
{
    test::CLogCapture log;
    // A container without tables and a damaged one both give ResNotFound, but only the damaged one
    // is logged as malformed.
    EXPECT_EQ(LoadPrebuilt(AssetTypeStrings2, "empty", Container({})), ResNotFound);
    std::string cut = Container({{"en", Packed({{1, u"Hello"}})}});
    // The last block now reaches one byte past the end of the container.
    cut.pop_back();
    EXPECT_EQ(LoadPrebuilt(AssetTypeStrings2, "cut", cut), ResNotFound);
    EXPECT_EQ(log.CountContaining("Strings container of asset 'cut' is malformed"), 1u);
    EXPECT_FALSE(factory.HasResource(IdString("empty")));
    EXPECT_FALSE(factory.HasResource(IdString("cut")));
}

TEST_F(StringsFactoryTest, AContainerRecordWithoutPrebuiltDataIsRefused)
{
    test::CLogCapture log;
    const std::string xml = test::XmlText("<Strings/>");
    // The name "ui.xml" lacks the "_b_" prefix, so the record does not announce prebuilt data, and
    // a container has no XML form to fall back on.
    EXPECT_EQ(factory.OnNewResource(CFactoryRecord(AssetTypeStrings2, "ui", "ui.xml").View(),
                                    test::ViewData({&xml})),
              ResNotFound);
    EXPECT_EQ(log.Count("strings", 3, "Can not create strings asset 'ui' from bindump without data."), 1u);
}

TEST_F(StringsFactoryTest, MalformedTablesAreRefused)
{
    std::string odd = Packed({{1, u"x"}});
    // The text size of "x" with its terminator is 4 bytes; 3 is no whole number of 16-bit units. A
    // bad block gives ResNotFound, while broken XML gives ResRefused.
    odd[0] = 3;
    EXPECT_EQ(LoadPrebuilt(AssetTypeStrings, "odd", odd), ResNotFound);
    EXPECT_EQ(LoadXml("broken", "<s id=\"1"), ResRefused);
    EXPECT_FALSE(factory.HasResource(IdString("odd")));
    EXPECT_FALSE(factory.HasResource(IdString("broken")));
}

TEST_F(StringsFactoryTest, ASecondAssetOfALoadedIdIsRefused)
{
    ASSERT_EQ(LoadXml("ui", "<s id=\"1\">one</s>"), ResOk);
    // The refused load leaves the first table in place; replacing an asset takes a release first.
    EXPECT_EQ(LoadXml("ui", "<s id=\"1\">other</s>"), ResAlreadyPresent);
    EXPECT_EQ(Get(1), u"one");
}

TEST_F(StringsFactoryTest, AnAssetOfAnotherTypeIsLogged)
{
    test::CLogCapture log;
    const std::string block = "x";
    EXPECT_EQ(factory.OnNewResource(CFactoryRecord(AssetTypeFile, "f").View(), test::ViewData({&block})),
              ResNotFound);
    EXPECT_EQ(log.Count("res", 3, "CCStringsFactory::OnNewResource called with invalid asset: f"), 1u);
}

class CFixedSource final : public IExtStringsSource
{
public:
    // Null means that this source has no answer, which sends the lookup on to the tables.
    const char16_t* GetString(int32_t id) override { return id == 5 ? u"external" : nullptr; }
};

TEST_F(StringsFactoryTest, AnAnsweringExternalSourceWinsSilently)
{
    ASSERT_EQ(LoadXml("ui", "<s id=\"5\">table</s><s id=\"6\">six</s>"), ResOk);
    // Id 5 exists in both places and the source wins; id 6 is unknown to the source and comes from
    // the table.
    factory.SetExtStringsSource(std::make_shared<CFixedSource>());
    test::CLogCapture log;
    EXPECT_EQ(Get(5), u"external");
    EXPECT_EQ(Get(6), u"six");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StringsFactoryDebugTest, TheDebugFlagLogsEveryTableLookup)
{
    test::CInstalledManager manager;
    // Builds its own factory because the debug flag is a constructor argument that the fixture
    // leaves out.
    CStringsFactory factory(IdString("en"), true);
    const std::string block = Packed({{1, u"one"}});
    ASSERT_EQ(
        factory.OnNewResource(CFactoryRecord(AssetTypeStrings, "s", "_b_s").View(), test::ViewData({&block})),
        ResOk);
    // Captured after loading, so the lines stem from the two lookups: one hit and one miss.
    test::CLogCapture log;
    factory.GetString(1);
    factory.GetString(2);
    EXPECT_EQ(log.Count("sre", 1, "String 1 - OK."), 1u);
    EXPECT_EQ(log.Count("sre", 1, "String 2 - failed."), 1u);
}

TEST_F(StringsFactoryTest, ExpandsNarrowTextFromUtf8)
{
    ASSERT_EQ(LoadXml("ui", "<s id=\"12\">twelve</s>"), ResOk);
    // The bytes C3 A9 are decoded to the single character U+00E9 before the reference is expanded.
    EXPECT_EQ(factory.ExpandReferences("\xC3\xA9$12"), u"\u00e9twelve");
    // The cast selects the narrow overload; a null text expands to an empty one.
    EXPECT_EQ(factory.ExpandReferences(static_cast<const char*>(nullptr)), u"");
    // A reference to an unknown id puts the miss text into the result.
    EXPECT_EQ(factory.ExpandReferences(u"$3"), u"! string 3 is not found !");
}

TEST_F(StringsFactoryTest, ReleaseAllEmptiesEveryTable)
{
    ASSERT_EQ(LoadXml("a", "<s id=\"1\">one</s>"), ResOk);
    const std::string container = Container({{"de", Packed({{2, u"zwei"}})}});
    // One asset of each type is loaded, since ReleaseAll has to clear plain tables and containers
    // alike.
    ASSERT_EQ(LoadPrebuilt(AssetTypeStrings2, "b", container), ResOk);
    EXPECT_EQ(factory.ReleaseAll(), ResOk);
    EXPECT_EQ(factory.FindString(1), nullptr);
    EXPECT_EQ(factory.FindString(2), nullptr);
    EXPECT_FALSE(factory.HasResource(IdString("b")));
}

} // namespace
} // namespace vx::res
