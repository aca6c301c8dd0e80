#include "vx/misc/XmlWriter.h"

#include "vx/misc/XmlReader.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace vx::misc
{
namespace
{

const std::string s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class XmlWriterTest : public testing::Test
{
protected:
    CPathString Target() const { return CPathString(m_Path.u16string()); }

    std::string Saved(CXmlWriter& writer)
    {
        EXPECT_TRUE(writer.SaveToFile(Target()));
        return ReadBack();
    }

    std::string ReadBack() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::CTempDir m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "settings.xml";
    test::CLogCapture m_Log;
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
        first.Close();
        CXmlWriter::CElement second(root, "b");
        CXmlWriter::CElement inner(second, "c");
        inner.WriteAttribute("x", "y");
    }
    EXPECT_EQ(Saved(writer), s_Declaration + "<root v=\"1\" >\n<a />\n<b >\n<c x=\"y\" />\n</b>\n</root>\n");
}

TEST_F(XmlWriterTest, AttributeValuesAreEscapedAndReadBackUnchanged)
{
    const char* const value = "a&b <c> \"d\" 'e' \xC3\xA9";
    CXmlWriter writer;
    {
        CXmlWriter::CElement root(writer, "r");
        root.WriteAttribute("plain", "no special bytes");
        root.WriteAttribute("odd", value);
    }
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
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    CXmlWriter writer;
    writer.Append(big.data(), static_cast<int64_t>(big.size()));
    writer.Append("tail");
    EXPECT_EQ(Saved(writer), s_Declaration + big + "tail");
}

TEST_F(XmlWriterTest, UnopenableTargetIsLoggedAndReportsFalse)
{
    CXmlWriter writer;
    const auto missing = m_Dir.Path() / "none" / "x.xml";
    EXPECT_FALSE(writer.SaveToFile(CPathString(missing.u16string())));
    EXPECT_EQ(m_Log.Count("xmlwriter", 3, "Cannot open file to save (\"" + missing.string() + "\")"), 1u);
}

// RLIMIT_FSIZE makes writes past the limit fail with EFBIG (SIGXFSZ ignored), like a full disk.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        m_Applied = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    bool Applied() const { return m_Applied; }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int);
    bool m_Applied = false;
};

TEST_F(XmlWriterTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    std::ofstream(m_Path, std::ios::binary) << "old settings";
    CXmlWriter writer;
    writer.Append(std::string(64 * 1024, 'x').c_str());

    bool saved = true;
    {
        const CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Applied());
        saved = writer.SaveToFile(Target());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBack(), "old settings");
    EXPECT_FALSE(std::filesystem::exists(m_Path.string() + ".tmp"));
    EXPECT_EQ(m_Log.Count("xmlwriter", 3, "Cannot write file to save (\"" + m_Path.string() + "\")"), 1u);
}

TEST_F(XmlWriterTest, SuccessfulSaveReplacesTheOldFile)
{
    std::ofstream(m_Path, std::ios::binary) << "old settings";
    CXmlWriter writer;
    EXPECT_EQ(Saved(writer), s_Declaration);
    EXPECT_FALSE(std::filesystem::exists(m_Path.string() + ".tmp"));
}

} // namespace
} // namespace vx::misc
