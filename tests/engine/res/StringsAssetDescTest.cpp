/*
 * Checks how a strings descriptor is filled from XML and compared. Bind loads a Strings_2 element
 * into a CStringsAssetDesc, whose container then lists one table per string child in document
 * order.
 */
#include "vx/res/StringsAssetDesc.h"

#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

Result Bind(CStringsAssetDesc& desc, const std::string& body)
{
    // The root name has to match the element, because LoadXmlObject also returns ResOk when it
    // finds no such element.
    return LoadXmlObject(desc, IdString("Strings_2"),
                         "<?xml version=\"1.0\"?>\n<Strings_2 id=\"ui\" file=\"_b_ui\">" + body +
                             "</Strings_2>");
}

TEST(StringsAssetDescTest, TableLanguagesComeFromTheHashInTheFileName)
{
    CStringsAssetDesc desc(AssetTypeStrings2, IdString(), IdString("p"));
    // The language is the part between "#" and the extension: "t/ui#de.xml" gives "de", "a#pt_BR"
    // gives "pt_BR", and a name without "#" gives an empty language.
    ASSERT_EQ(Bind(desc, "<string file=\"t/ui#de.xml\"/><string file=\"ui.xml\"/><string file=\"a#pt_BR\"/>"),
              ResOk);
    EXPECT_EQ(std::string(desc.GetFirstFile().CStr()), "_b_ui");
    ASSERT_NE(desc.GetContainer(), nullptr);
    const auto& tables = desc.GetContainer()->Tables();
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].language, IdString("de"));
    EXPECT_EQ(tables[0].file, IdString("t/ui#de.xml"));
    EXPECT_TRUE(tables[1].language.IsEmpty());
    EXPECT_EQ(tables[2].language, IdString("pt_BR"));
    EXPECT_EQ(desc.GetDescSize(), 500u);
}

TEST(StringsAssetDescTest, EqualityComparesTheTablesInOrder)
{
    CStringsAssetDesc a(AssetTypeStrings2, IdString(), IdString("p"));
    CStringsAssetDesc b(AssetTypeStrings2, IdString(), IdString("p"));
    EXPECT_TRUE(a.Equals(b));
    ASSERT_EQ(Bind(a, "<string file=\"x#en.xml\"/><string file=\"x#de.xml\"/>"), ResOk);
    EXPECT_FALSE(a.Equals(b));
    // The same two tables in swapped order count as different.
    ASSERT_EQ(Bind(b, "<string file=\"x#de.xml\"/><string file=\"x#en.xml\"/>"), ResOk);
    EXPECT_FALSE(a.Equals(b));
    b.Reset();
    EXPECT_EQ(b.GetContainer(), nullptr);
    ASSERT_EQ(Bind(b, "<string file=\"x#en.xml\"/><string file=\"x#de.xml\"/>"), ResOk);
    EXPECT_TRUE(a.Equals(b));
}

} // namespace
} // namespace vx::res
