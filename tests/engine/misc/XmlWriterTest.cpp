/*
 * Writes small documents with CXmlWriter and compares the joined chunks with the exact expected
 * text, including spaces and line breaks. Elements are nested objects that finish their tags in
 * Close or on destruction, so the tests put them in an inner scope and read the result after it.
 * One test also feeds the output back through ParseXml.
 */
#include "vx/misc/XmlWriter.h"

#include "vx/misc/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::misc
{
namespace
{

const std::string s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class XmlWriterTest : public testing::Test
{
protected:
    // The text as a save writes it: the chunks one after another.
    static std::string Saved(const CXmlWriter& writer)
    {
        std::string text;
        for (const std::span<const char> chunk : writer.GetChunks())
            text.append(chunk.data(), chunk.size());
        return text;
    }
};

TEST_F(XmlWriterTest, FreshWriterSavesOnlyTheDeclaration)
{
    CXmlWriter writer;
    EXPECT_EQ(Saved(writer), s_Declaration);
}

TEST_F(XmlWriterTest, RootWithAttributesAndNoChildren)
{
    CXmlWriter writer;
    {
        CXmlWriter::CElement root(writer, "profile");
        root.WriteAttribute("name", "Ann");
        root.WriteAttribute("level", "7");
    }
    // A space follows each attribute, which is why one stands before the slash.
    EXPECT_EQ(Saved(writer), s_Declaration + "<profile name=\"Ann\" level=\"7\" />\n");
}

TEST_F(XmlWriterTest, FirstChildClosesParentStartTagOnce)
{
    CXmlWriter writer;
    {
        CXmlWriter::CElement root(writer, "root");
        root.WriteAttribute("v", "1");
        CXmlWriter::CElement first(root, "a");
        first.Close();
        // The second Close must add nothing, and neither may the destructor that follows later.
        first.Close();
        CXmlWriter::CElement second(root, "b");
        CXmlWriter::CElement inner(second, "c");
        // Locals go in reverse order, so c is closed before b and b before root, which gives
        // properly nested end tags.
        inner.WriteAttribute("x", "y");
    }
    EXPECT_EQ(Saved(writer), s_Declaration + "<root v=\"1\" >\n<a />\n<b >\n<c x=\"y\" />\n</b>\n</root>\n");
}

TEST_F(XmlWriterTest, AttributeValuesAreEscapedAndReadBackUnchanged)
{
    // Only the ampersand, the less-than sign and the double quote are expected to change; the
    // greater-than sign, the apostrophe and the two UTF-8 bytes pass through.
    const char* const value = "a&b <c> \"d\" 'e' \xC3\xA9";
    CXmlWriter writer;
    {
        CXmlWriter::CElement root(writer, "r");
        root.WriteAttribute("plain", "no special bytes");
        root.WriteAttribute("odd", value);
    }
    // ParseXml takes one contiguous buffer, so the chunks are joined first.
    const std::string text = Saved(writer);
    EXPECT_NE(text.find("plain=\"no special bytes\" "), std::string::npos);
    EXPECT_NE(text.find("odd=\"a&amp;b &lt;c> &quot;d&quot; 'e' \xC3\xA9\" "), std::string::npos);

    std::vector<std::string> values;
    const auto onAttribute = +[](void* c, XmlElement*, int, XmlSlice, XmlSlice v, bool)
    {
        static_cast<std::vector<std::string>*>(c)->emplace_back(v.View());
        return true;
    };
    ASSERT_EQ(ParseXml(text.data(), text.size(), &values, nullptr, onAttribute, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(values, (std::vector<std::string>{"no special bytes", value}));
}

TEST_F(XmlWriterTest, TextLongerThanAChunkIsWrittenIntact)
{
    std::string big(300 * 1024, '\0');
    // The repeating alphabet makes a lost, doubled or swapped stretch visible, which a single fill
    // character would hide.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    CXmlWriter writer;
    writer.Append(big.data(), static_cast<int64_t>(big.size()));
    writer.Append("tail");
    EXPECT_EQ(Saved(writer), s_Declaration + big + "tail");
}

} // namespace
} // namespace vx::misc
