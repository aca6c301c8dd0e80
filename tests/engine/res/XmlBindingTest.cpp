/*
 * Checks how XML is delivered to bound objects and how asset descriptors and project profiles are
 * read by that means. CRecorder logs each event that LoadXmlObject sends it, so the parameterized
 * cases can compare the exact order of offers, attributes and ends. Further tests cover id limits,
 * the binary descriptor head, ownership and copying of descriptors, and the choice of a profile.
 * XML inputs need a declaration in front, since the reader refuses text without one.
 */
#include "vx/res/XmlBinding.h"
#include "support/LogCapture.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/GuiAssetDesc.h"
#include "vx/res/ProjectProfiles.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace vx;
using namespace vx::res;

// Records what reaches it as "element.attribute=value", "end:element" and "child-end:element" lines, and
// binds the children whose names it is told to take.
class CRecorder : public CXmlSelfLoadedData
{
public:
    CRecorder(std::vector<std::string>& log, std::string name, std::vector<std::string> takes = {},
              std::string refuseAt = {})
        : m_Log(log), m_Name(std::move(name)), m_Takes(std::move(takes)), m_RefuseAt(std::move(refuseAt))
    {
    }

    // The result and the binding are separate answers. False stops the whole reading; true with no
    // object set skips the element and its subtree; true with an object sends the events of the
    // subtree to that object.
    bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override
    {
        const std::string name(stack[depth].Name());
        m_Log.push_back(m_Name + " offered " + name);
        if (name == m_RefuseAt)
            return false;
        if (std::find(m_Takes.begin(), m_Takes.end(), name) == m_Takes.end())
            return true;
        // A child gets an empty list of names to take, so it binds nothing below itself, but it
        // inherits the refused name. Held by unique_ptr, it keeps its address when the vector
        // grows, which the raw pointer in the binding relies on.
        m_Children.push_back(
            std::make_unique<CRecorder>(m_Log, name, std::vector<std::string>(), m_RefuseAt));
        binding.object = m_Children.back().get();
        // This name comes back in OnChildElementEnd, where it is logged.
        binding.name = IdString(name);
        return true;
    }

    bool OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool) override
    {
        m_Log.push_back(m_Name + "." + std::string(name) + "=" + std::string(value));
        return true;
    }

    bool OnElementEnd() override
    {
        m_Log.push_back("end:" + m_Name);
        return true;
    }

    bool OnChildElementEnd(const SXmlBinding& child) override
    {
        m_Log.push_back("child-end:" + std::string(child.name.Text()));
        return true;
    }

private:
    // Shared with all children, so that the events of parent and child appear in one list in the
    // order they arrived.
    std::vector<std::string>& m_Log;
    std::string m_Name;
    std::vector<std::string> m_Takes;
    // Empty by default, which matches no element, as an XML element always has a name.
    std::string m_RefuseAt;
    std::vector<std::unique_ptr<CRecorder>> m_Children;
};

// Put in front of the test documents, because LoadXmlObject refuses XML that does not start with a
// declaration.
constexpr char Declaration[] = "<?xml version=\"1.0\"?>";

struct SBindingCase
{
    const char* name;
    // Name of the element to which the root object is bound. It may lie deeper in the document;
    // when empty, the document root itself is offered as a child.
    const char* rootName;
    const char* body;
    std::vector<std::string> takes;
    Result result;
    std::vector<std::string> log;
};

void PrintTo(const SBindingCase& c, std::ostream* out)
{
    *out << c.name;
}

class resXmlBindingTest : public testing::TestWithParam<SBindingCase>
{
};

TEST_P(resXmlBindingTest, DeliversEventsToBoundObjectsOnly)
{
    const SBindingCase& c = GetParam();
    std::vector<std::string> log;
    // Every case uses the same refused name, so an element called "refuse" ends the reading
    // wherever it is offered.
    CRecorder root(log, "root", c.takes, "refuse");
    const std::string xml = std::string(Declaration) + c.body;
    EXPECT_EQ(LoadXmlObject(root, IdString(c.rootName), xml), c.result);
    EXPECT_EQ(log, c.log);
}

// In the first case Doc is not the wanted root, so its attribute a is not reported. With an empty
// root name no "end:root" follows, since the root object belongs to no element. In the case of the
// nested c, the inner end tag must not close the outer binding: x is still offered to c
// afterwards. A refusal or broken XML leaves the earlier log lines in place, without end events
// for the elements still open.
INSTANTIATE_TEST_SUITE_P(
    Cases, resXmlBindingTest,
    testing::Values(
        SBindingCase{"InnerRootElementIsBound",
                     "Profiles",
                     "<Doc a='1'><Profiles current='x'><profile name='p'/></Profiles></Doc>",
                     {"profile"},
                     ResOk,
                     {"root.current=x", "root offered profile", "profile.name=p", "end:profile",
                      "child-end:profile", "end:root"}},
        SBindingCase{"SkippedSubtreesReachNobody",
                     "R",
                     "<R><skip a='1'><c b='2'/></skip><c d='3'><e f='4'/></c></R>",
                     {"c"},
                     ResOk,
                     {"root offered skip", "root offered c", "c.d=3", "c offered e", "end:c", "child-end:c",
                      "end:root"}},
        SBindingCase{"EmptyRootNameOffersTheDocumentRootAsChild",
                     "",
                     "<Doc a='1'/>",
                     {"Doc"},
                     ResOk,
                     {"root offered Doc", "Doc.a=1", "end:Doc", "child-end:Doc"}},
        SBindingCase{"SkippedElementOfTheBoundNameDoesNotEndIt",
                     "R",
                     "<R><c><c/><x k='v'/></c></R>",
                     {"c"},
                     ResOk,
                     {"root offered c", "c offered c", "c offered x", "end:c", "child-end:c", "end:root"}},
        SBindingCase{"HandlerFalseFailsTheReading",
                     "R",
                     "<R a='1'><refuse/><c/></R>",
                     {"c"},
                     ResRefused,
                     {"root.a=1", "root offered refuse"}},
        SBindingCase{"MalformedXmlFailsKeepingWhatWasBound",
                     "R",
                     "<R a='1'><c/><d",
                     {},
                     ResRefused,
                     {"root.a=1", "root offered c"}},
        SBindingCase{"NoRootElementBindsNothing", "R", "<Other a='1'><x/></Other>", {}, ResOk, {}}),
    [](const testing::TestParamInfo<SBindingCase>& info) { return std::string(info.param.name); });

// Differs from a document that merely lacks the wanted element, which gives ResOk: here there is
// no readable XML at all, so the result is ResRefused.
TEST(resXmlBinding, EmptyDataIsRefused)
{
    std::vector<std::string> log;
    CRecorder root(log, "root");
    EXPECT_EQ(LoadXmlObject(root, IdString("R"), std::string_view()), ResRefused);
    EXPECT_EQ(LoadXmlObject(root, IdString("R"), "<R/>"), ResRefused); // no declaration
    EXPECT_TRUE(log.empty());
}

TEST(resXmlBinding, ReadIdAttributeKeeps87CharactersAndEmptiesLongerIds)
{
    vx::test::CLogCapture capture;
    // The longest id that fits has 87 characters. One more does not shorten the id but empties it,
    // and the log line quotes the full value.
    const std::string fits(87, 'a');
    EXPECT_EQ(ReadIdAttribute(fits).Text(), fits);
    EXPECT_EQ(capture.Lines().size(), 0u);

    const std::string tooLong(88, 'b');
    EXPECT_TRUE(ReadIdAttribute(tooLong).IsEmpty());
    EXPECT_EQ(capture.Count("xml", 3, "String length '" + tooLong + "' is too long, must be 88 chars"), 1u);
}

TEST(resXmlBinding, BinDumpNamesBeginWithThePrefix)
{
    // The prefix must open the whole path, not just its last part, so "d/_b_x" does not count. The
    // bare prefix "_b_" is enough, while "_b" is one character short.
    const std::vector<std::pair<std::u16string, bool>> cases = {{u"_b_x", true},    {u"_b_", true},
                                                                {u"d/_b_x", false}, {u"\\_b_x", false},
                                                                {u"", false},       {u"_b", false}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(IsBinDumpName(CPathString(path)), expected) << misc::ToUtf8(path);
    EXPECT_TRUE(HasBinDumpPrefix(std::string_view("_b_strings")));
    EXPECT_FALSE(HasBinDumpPrefix(std::string_view("strings_b_")));
}

// Gives every field a different value, so that a field read from the wrong place shows up. The
// flags likewise consist of four different bytes.
SAssetDescHead SampleHead()
{
    SAssetDescHead head;
    head.id = IdString("menu");
    head.type = AssetTypeGui;
    head.firstFile = IdString("gui/menu.xml");
    head.secondFile = IdString("gui/templates.xml");
    head.packageId = IdString("main_package");
    head.flags = 0x12345678;
    return head;
}

TEST(resXmlAssetDesc, WrittenHeadReadsBackWithSlotFieldsZero)
{
    // Filled with 0xEE beforehand, so the slot fields can read as zero only if Write sets them
    // itself.
    std::vector<uint8_t> record(SAssetDescHead::Size, 0xEE);
    SampleHead().Write(record.data());
    const misc::CByteView bytes(record.data(), record.size());
    for (uint32_t slot :
         {SAssetDescHead::ReservedOffset, SAssetDescHead::ProfileLinkOffset, SAssetDescHead::OwnedOffset})
        EXPECT_EQ(bytes.U32(slot), 0u) << slot;

    SAssetDescHead read;
    ASSERT_TRUE(read.Read(bytes));
    EXPECT_EQ(read.id, IdString("menu"));
    EXPECT_EQ(read.type, AssetTypeGui);
    EXPECT_EQ(read.firstFile, IdString("gui/menu.xml"));
    EXPECT_EQ(read.secondFile, IdString("gui/templates.xml"));
    EXPECT_EQ(read.packageId, IdString("main_package"));
    EXPECT_EQ(read.flags, 0x12345678u);
    // One byte less than the full head must make Read fail.
    EXPECT_FALSE(read.Read(misc::CByteView(record.data(), SAssetDescHead::Size - 1)));
}

TEST(resXmlAssetDesc, IdRecordsWithBadSizeOrCapacityAreMalformed)
{
    std::vector<uint8_t> record(SAssetDescHead::Size);
    SampleHead().Write(record.data());
    // Each fault breaks one id record: a size of 88 exceeds the maximum of 87, a capacity of 87 is
    // not the expected 88, and 0xFFFF is the largest size the field can express.
    const struct
    {
        uint32_t offset;
        uint16_t value;
    } faults[] = {{SAssetDescHead::IdOffset + IdRecordSizeOffset, 88},
                  {SAssetDescHead::TypeOffset + IdRecordCapacityOffset, 87},
                  {SAssetDescHead::PackageIdOffset + IdRecordSizeOffset, 0xFFFF}};
    for (const auto& fault : faults)
    {
        // Starts from an undamaged copy each time, so a refusal can only come from the current
        // fault.
        std::vector<uint8_t> damaged = record;
        misc::WriteLeU16(&damaged[fault.offset], fault.value);
        SAssetDescHead head;
        EXPECT_FALSE(head.Read(misc::CByteView(damaged.data(), damaged.size()))) << fault.offset;
    }
}

TEST(resXmlAssetDesc, DescriptorFromARecordIsOwnedWithoutProfileAndDeletable)
{
    std::vector<uint8_t> record(SAssetDescHead::Size);
    const SAssetDescHead head = SampleHead();
    head.Write(record.data());
    const CAssetRecordView view(misc::CByteView(record.data(), record.size()), head);

    // Must come from new, because DeleteIfOwned deletes it below. A descriptor built from a record
    // counts as owned and starts without a profile.
    auto* desc = new CGuiAssetDesc(view);
    EXPECT_TRUE(desc->IsOwned());
    EXPECT_EQ(desc->GetProfile(), nullptr);
    EXPECT_EQ(desc->GetSecondFile(), IdString("gui/templates.xml"));
    EXPECT_EQ(desc->GetDescSize(), SAssetDescHead::Size);

    CGuiAssetDesc copy;
    copy.CopyFrom(*desc);
    // Compared before the deletion, after which desc must not be used.
    EXPECT_TRUE(copy.Equals(*desc));
    // True reports that the descriptor was deleted; null is accepted and gives false.
    EXPECT_TRUE(CXmlAssetDesc::DeleteIfOwned(desc));
    EXPECT_FALSE(CXmlAssetDesc::DeleteIfOwned(nullptr));
}

TEST(resXmlAssetDesc, CopyKeepsASeparateProfileLink)
{
    CCommonAssetDesc source(AssetTypeFile, IdString("levels"), IdString("Small"));
    CCommonAssetDesc copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.GetProfile(), nullptr);
    // The addresses must differ while the names are equal: the copy has a link of its own and does
    // not point into the source.
    EXPECT_NE(copy.GetProfile(), source.GetProfile());
    EXPECT_EQ(*copy.GetProfile(), IdString("Small"));
}

// The second file name depends on the class: CGuiAssetDesc takes templates_file and ignores file2,
// CCommonAssetDesc does the reverse. The common class accepts file1 or file for the first name,
// and attribute names are case-sensitive, so FILE2 has no effect.
TEST(resXmlAssetDesc, EachClassReadsItsOwnFileNames)
{
    const struct
    {
        std::unique_ptr<CXmlAssetDesc> desc;
        const char* root;
        const char* xml;
        const char* first;
        const char* second;
    } cases[] = {
        {std::make_unique<CGuiAssetDesc>(), "Gui", "<Gui id='g' file='a' templates_file='b' file2='x'/>", "a",
         "b"},
        {std::make_unique<CCommonAssetDesc>(), "File",
         "<File id='f' file1='a' file2='b' templates_file='x'/>", "a", "b"},
        {std::make_unique<CCommonAssetDesc>(), "File", "<File id='f' file='c' FILE2='x'/>", "c", ""},
    };
    for (const auto& c : cases)
    {
        const std::string xml = std::string(Declaration) + c.xml;
        ASSERT_EQ(LoadXmlObject(*c.desc, IdString(c.root), xml), ResOk);
        EXPECT_FALSE(c.desc->GetId().IsEmpty()) << c.xml;
        EXPECT_EQ(std::string(c.desc->GetFirstFile().Text()), c.first) << c.xml;
        EXPECT_EQ(std::string(c.desc->GetSecondFile().Text()), c.second) << c.xml;
        // Reset has to clear both names, whichever attributes they came from.
        c.desc->Reset();
        EXPECT_TRUE(c.desc->GetFirstFile().IsEmpty() && c.desc->GetSecondFile().IsEmpty());
    }
}

CProjectProfiles ProfilesFrom(const std::string& xml)
{
    // The file is only a pointer and a size over xml. The callers pass temporaries, so those bytes
    // are valid just until the call's full expression ends.
    const fs::CFileData file{reinterpret_cast<const uint8_t*>(xml.data()), static_cast<uint32_t>(xml.size()),
                             fs::FileDataView};
    return CProjectProfiles(&file);
}

// A requested name other than the default one is returned as it is, even if no file lists it. For
// an empty or default request the current profile of the file counts. The application default is
// used only when there is no file; a file that names no current profile or is malformed gives an
// empty name.
TEST(resProjectProfiles, ChoosesRequestedThenFileThenApplicationDefault)
{
    const CProjectProfiles missing(nullptr);
    const CProjectProfiles withCurrent =
        ProfilesFrom(std::string(Declaration) + "<Profiles current_profile='Small'/>");
    const CProjectProfiles withoutCurrent = ProfilesFrom(std::string(Declaration) + "<Profiles/>");
    const CProjectProfiles malformed = ProfilesFrom("<Profiles current_profile='Small'");
    const IdString appDefault("AppDefault");
    const struct
    {
        // A reference, so the profile objects have to be declared before the cases and outlive
        // them.
        const CProjectProfiles& profiles;
        IdString requested;
        const char* expected;
    } cases[] = {
        {missing, DefaultProfileName, "AppDefault"},
        {missing, IdString(), "AppDefault"},
        {missing, IdString("Tablet"), "Tablet"},
        {withCurrent, DefaultProfileName, "Small"},
        {withCurrent, IdString(), "Small"},
        {withCurrent, IdString("Tablet"), "Tablet"},
        {withoutCurrent, IdString(), ""},
        {malformed, DefaultProfileName, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.profiles.ChooseProfile(c.requested, appDefault).Text(), c.expected) << c.requested.CStr();
    // True although parsing failed: it tells that file data was given, not that it was valid.
    EXPECT_TRUE(malformed.WasFileRead());
    EXPECT_FALSE(missing.WasFileRead());
}

// The profile nested inside "a" and the element called other are both skipped, which leaves "a"
// and "c" in document order.
TEST(resProjectProfiles, OnlyChildrenOfTheRootAreProfileRecords)
{
    const CProjectProfiles profiles = ProfilesFrom(
        std::string(Declaration) +
        "<Profiles><profile name='a' reference='b'><profile name='nested'/></profile><other name='x'/>"
        "<profile name='c'/></Profiles>");
    ASSERT_EQ(profiles.GetProfiles().size(), 2u);
    EXPECT_EQ(profiles.GetProfiles()[0]->GetName(), IdString("a"));
    EXPECT_EQ(profiles.GetProfiles()[0]->GetReference(), IdString("b"));
    EXPECT_EQ(profiles.GetProfiles()[1]->GetName(), IdString("c"));
}

} // namespace
