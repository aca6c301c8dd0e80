/*
 * Runs ParseXml over in-memory documents and turns its callbacks into a flat list of strings, so
 * that a whole parse can be compared as one line of text. The recorder travels through the parser
 * as the context pointer, and its static handlers cast it back and append to its list. A table of
 * documents checks the return value together with the events, including those reported before an
 * error. Separate tests cover nesting depth, stopping early, null handlers, data kept in the
 * element stack and every truncated length of one document.
 */
#include "vx/misc/XmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::misc
{
namespace
{

// Writes every callback as one readable event; a handler answers false once stopAfter events were seen.
struct CRecorder
{
    std::vector<std::string> events;
    // No list of events grows this long, so by default every handler answers true and reading goes
    // on.
    size_t stopAfter = SIZE_MAX;

    bool Add(std::string event)
    {
        events.push_back(std::move(event));
        // The event is stored before the comparison, so the one that reaches the limit is still
        // recorded. With stopAfter 2 the first call compares 1 < 2 and goes on, the second
        // compares 2 < 2 and answers false.
        return events.size() < stopAfter;
    }

    // The context must be the recorder that Parse passes as this; the cast has no check of its
    // own.
    static CRecorder& Of(void* context) { return *static_cast<CRecorder*>(context); }

    static bool OnStart(void* c, XmlElement* stack, int depth)
    {
        return Of(c).Add("start " + std::string(stack[depth].Name()) + "@" + std::to_string(depth));
    }
    static bool OnAttribute(void* c, XmlElement*, int, XmlSlice name, XmlSlice value, bool)
    {
        return Of(c).Add("attr " + std::string(name.View()) + "=" + std::string(value.View()));
    }
    static bool OnStartTagEnd(void* c, XmlElement*, int depth)
    {
        return Of(c).Add("tagend@" + std::to_string(depth));
    }
    static bool OnEnd(void* c, XmlElement* stack, int depth)
    {
        return Of(c).Add("end " + std::string(stack[depth].Name()) + "@" + std::to_string(depth));
    }
    static bool OnText(void* c, XmlElement* stack, int depth, bool utf8)
    {
        // The encoding flag shows up as the prefix, and the quotes make an empty text visible as
        // ''.
        return Of(c).Add(std::string(utf8 ? "utext " : "text ") + "'" + std::string(stack[depth].Text()) +
                         "'");
    }

    // Returns what ParseXml returned. Earlier events are not cleared, so a second call on the same
    // recorder would append to them; the tests make a new recorder for each document.
    int Parse(const std::string& document)
    {
        // An exact-size heap copy, so reading a byte past the end is caught by the address sanitizer.
        const auto buffer = std::make_unique<char[]>(document.size());
        std::copy(document.begin(), document.end(), buffer.get());
        return ParseXml(buffer.get(), document.size(), this, &OnStart, &OnAttribute, &OnStartTagEnd, &OnEnd,
                        &OnText);
    }

    std::string Joined() const
    {
        std::string all;
        // The separator goes in front of every event but the first, so "a" and "b" give "a | b"
        // and no events give an empty string.
        for (const std::string& event : events)
            all += (all.empty() ? "" : " | ") + event;
        return all;
    }
};

// One row of the table: the document, the expected return value and the expected Joined() text.
// Where result is 0, events still lists what was reported before reading failed.
struct ReaderCase
{
    const char* name;
    std::string document;
    int result;
    std::string events;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short case name
// instead of the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlReaderCaseTest : public testing::TestWithParam<ReaderCase>
{
};

TEST_P(XmlReaderCaseTest, ReportsDocumentedEvents)
{
    CRecorder recorder;
    EXPECT_EQ(recorder.Parse(GetParam().document), GetParam().result);
    EXPECT_EQ(recorder.Joined(), GetParam().events);
}

// This declaration names no encoding, so rows built on it expect "text" events, while rows built
// on the UTF-8 one expect "utext".
const std::string s_Decl = "<?xml version=\"1.0\"?>";
const std::string s_Utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Some rows need arithmetic. &#321; is 0x141, and outside UTF-8 mode only its low byte 0x41, the
// letter A, is expected. In UTF-8 mode &#x20AC; becomes the three bytes E2 82 AC. The byte E0
// opens a three-byte sequence, so the two quotes after it count as part of the value and the third
// quote ends it. The 300 spaces push "xml" past the first 255 bytes. Text t1 and t3 is dropped
// because their element has a child, while an element left open at the end still gives 1.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlReaderCaseTest,
    testing::Values(
        ReaderCase{"OnlyDeclaration", s_Decl, 1, ""}, ReaderCase{"NoGreaterThan", "<?xml", 0, ""},
        ReaderCase{"FirstTagWithoutXml", "<root a=\"1\"/>", 0, ""},
        ReaderCase{"ByteOrderMarkIsPartOfDeclaration", "\xEF\xBB\xBF" + s_Decl + "<a/>", 1,
                   "start a@0 | tagend@0 | end a@0"},
        ReaderCase{"DeclarationBeyond255BytesIsNotSearched", "<?" + std::string(300, ' ') + "xml?><a/>", 0,
                   ""},
        ReaderCase{"Utf8FlagFromLowerCaseEncoding", "<?xml encoding='utf-8'?><a>t</a>", 1,
                   "start a@0 | tagend@0 | utext 't' | end a@0"},
        ReaderCase{"NamesStopAtNonIdentifierBytes", s_Decl + "<a-b c.d=\"1\" e:f='2'/>", 1,
                   "start a@0 | attr b=1 | attr e=2 | tagend@0 | end a@0"},
        ReaderCase{"EmptyElementWithTwoAttributes", s_Decl + "<item first = 'one two' second=\"2\"/>", 1,
                   "start item@0 | attr first=one two | attr second=2 | tagend@0 | end item@0"},
        ReaderCase{"TextOnlyForLeafElements", s_Decl + "<a>t1<b>t2</b>t3</a>", 1,
                   "start a@0 | tagend@0 | start b@1 | tagend@1 | text 't2' | end b@1 | end a@0"},
        ReaderCase{"EmptyTextIsReported", s_Decl + "<a></a>", 1, "start a@0 | tagend@0 | text '' | end a@0"},
        ReaderCase{"AnonymousEndTagClosesSilently", s_Decl + "<a><b></></a>", 1,
                   "start a@0 | tagend@0 | start b@1 | tagend@1 | end a@0"},
        ReaderCase{"EndTagNameIsNotCompared", s_Decl + "<a>x</z>", 1,
                   "start a@0 | tagend@0 | text 'x' | end a@0"},
        ReaderCase{"ReferencesInValues",
                   s_Decl + "<a v=\"a &amp; b\" w='&#65;&#x41;&#x4a;&#9;' u='&lt;&gt;&quot;&apos;'/>", 1,
                   "start a@0 | attr v=a & b | attr w=AAJ\t | attr u=<>\"' | tagend@0 | end a@0"},
        ReaderCase{"UnknownReferencesAreCopied", s_Decl + "<a v='&nbsp; &#; &' />", 1,
                   "start a@0 | attr v=&nbsp; &#; & | tagend@0 | end a@0"},
        ReaderCase{"LongReferenceIsUtf8InUtf8Mode", s_Utf8Decl + "<a v='&#233;&#x20AC;'>&#x1F600;</a>", 1,
                   "start a@0 | attr v=\xC3\xA9\xE2\x82\xAC | tagend@0 | utext '\xF0\x9F\x98\x80' | end a@0"},
        ReaderCase{"LongReferenceIsOneByteOtherwise", s_Decl + "<a v='&#321;'/>", 1,
                   "start a@0 | attr v=A | tagend@0 | end a@0"},
        ReaderCase{"DecodedTextIsReported", s_Decl + "<a>x &lt; y</a>", 1,
                   "start a@0 | tagend@0 | text 'x < y' | end a@0"},
        ReaderCase{"CommentsProduceNoCallback", s_Decl + "<!-- c --><a><!-- <b> --></a>", 1,
                   "start a@0 | tagend@0 | end a@0"},
        ReaderCase{"OpenCommentIsAnError", s_Decl + "<a><!-- c", 0, "start a@0 | tagend@0"},
        ReaderCase{"MultiByteValuesPassUnchanged",
                   s_Utf8Decl + "<a v='\xC3\xA9&amp;\xE2\x82\xAC'>\xC3\xA9</a>", 1,
                   "start a@0 | attr v=\xC3\xA9&\xE2\x82\xAC | tagend@0 | utext '\xC3\xA9' | end a@0"},
        ReaderCase{"QuoteInsideASequenceDoesNotEndTheValue", s_Utf8Decl + "<a v='\xE0''x'/>", 1,
                   "start a@0 | attr v=\xE0''x | tagend@0 | end a@0"},
        ReaderCase{"LessThanAsLastByte", s_Decl + "<a><", 0, "start a@0 | tagend@0"},
        ReaderCase{"NameRunsIntoEnd", s_Decl + "<abc", 0, ""},
        ReaderCase{"ValueRunsIntoEnd", s_Decl + "<a v='x", 0, "start a@0"},
        ReaderCase{"EndRightAfterValue", s_Decl + "<a v='x'", 0, "start a@0"},
        ReaderCase{"SlashWithoutGreaterThan", s_Decl + "<a/ >", 0, "start a@0 | tagend@0"},
        ReaderCase{"EndTagWithoutGreaterThan", s_Decl + "<a></a", 0, "start a@0 | tagend@0"},
        ReaderCase{"StrayEndTagIsAnError", s_Decl + "<a/></a>", 0, "start a@0 | tagend@0 | end a@0"},
        ReaderCase{"OpenElementsAtEndAreNotReported", s_Decl + "<a><b>text", 1,
                   "start a@0 | tagend@0 | start b@1 | tagend@1"}));

// Builds depth elements inside one another with nothing between the tags, so only the innermost
// one is a leaf and yields an empty text. A depth of 0 leaves just the declaration.
std::string Nested(int depth)
{
    std::string document = s_Decl;
    for (int i = 0; i < depth; ++i)
        document += "<e>";
    for (int i = 0; i < depth; ++i)
        document += "</e>";
    return document;
}

TEST(XmlReaderTest, SixtyFourLevelsParseAndSixtyFiveFail)
{
    CRecorder atLimit;
    EXPECT_EQ(atLimit.Parse(Nested(64)), 1);
    // Each of the 64 levels gives a start, a tag end and an end, and the leaf adds one text: 193
    // events. This has to be an ASSERT because the next lines index into the list.
    ASSERT_EQ(atLimit.events.size(), 64u * 3 + 1);
    // Level d puts its start at index 2d and its tag end at 2d + 1, so index 126 is the start of
    // level 63, 127 its tag end and 128 the text.
    EXPECT_EQ(atLimit.events[64 * 2 - 2], "start e@63");
    EXPECT_EQ(atLimit.events[64 * 2], "text ''");
    EXPECT_EQ(atLimit.events.back(), "end e@0");

    CRecorder beyond;
    EXPECT_EQ(beyond.Parse(Nested(65)), 0);
    // The 65th start tag fails before it is reported, which leaves the tag end of level 63 as the
    // last event.
    EXPECT_EQ(beyond.events.back(), "tagend@63");
}

TEST(XmlReaderTest, StoppingHandlerEndsReadingWithSuccess)
{
    CRecorder recorder;
    // The second event is the first attribute, so w, the tag end and the child b must not appear,
    // and the early stop still counts as success.
    recorder.stopAfter = 2;
    EXPECT_EQ(recorder.Parse(s_Decl + "<a v='1' w='2'><b/></a>"), 1);
    EXPECT_EQ(recorder.Joined(), "start a@0 | attr v=1");
}

TEST(XmlReaderTest, NullHandlersAreSkipped)
{
    // The document holds an attribute with a reference, a text and a child element, so each of the
    // five handlers would have an occasion to be called.
    const std::string document = s_Decl + "<a v='&amp;'>t<b/></a>";
    EXPECT_EQ(
        ParseXml(document.data(), document.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(XmlReaderTest, UserWordsSurviveBetweenCallbacks)
{
    struct Context
    {
        std::vector<void*> seen;
    } context;
    const auto onStart = +[](void*, XmlElement* stack, int depth)
    {
        // The name pointer serves as a value unique to each element. The const_cast only fits it
        // into the untyped word; nothing writes through it.
        stack[depth].user[0] = const_cast<char*>(stack[depth].name);
        return true;
    };
    const auto onEnd = +[](void* c, XmlElement* stack, int depth)
    {
        static_cast<Context*>(c)->seen.push_back(stack[depth].user[0]);
        // The end handlers run for b, c and then a. A mismatch at b or c would stop reading and
        // leave fewer than three entries.
        return stack[depth].user[0] == stack[depth].name;
    };
    const std::string document = s_Decl + "<a><b x='1'/><c>t</c></a>";
    EXPECT_EQ(ParseXml(document.data(), document.size(), &context, onStart, nullptr, nullptr, onEnd, nullptr),
              1);
    EXPECT_EQ(context.seen.size(), 3u);
}

TEST(XmlReaderTest, DecodedTextIsTerminatedAndRestoredAfterCallback)
{
    struct Context
    {
        std::string terminated;
        const char* rawText = nullptr;
    } context;
    const auto onText = +[](void* c, XmlElement* stack, int depth, bool)
    {
        // Assigning from the bare pointer reads up to a zero byte, so this relies on the
        // terminator being there during the callback. The characters are copied because the
        // pointer is changed back afterwards.
        static_cast<Context*>(c)->terminated = stack[depth].text;
        return true;
    };
    const auto onEnd = +[](void* c, XmlElement* stack, int depth)
    {
        static_cast<Context*>(c)->rawText = stack[depth].text;
        return true;
    };
    const std::string document = s_Decl + "<a>1 &amp; 2</a>";
    ASSERT_EQ(ParseXml(document.data(), document.size(), &context, nullptr, nullptr, nullptr, onEnd, onText),
              1);
    EXPECT_EQ(context.terminated, "1 & 2");
    // By the end callback the text pointer must again lead to the undecoded bytes in the document
    // itself, so addresses are compared, not characters.
    EXPECT_EQ(context.rawText, document.data() + document.find("1 &"));
}

// Every prefix of a document rich in constructs; the sanitizer catches any read past the exact-size buffer.
TEST(XmlReaderTest, EveryPrefixOfADocumentStaysInsideTheBuffer)
{
    std::string document = s_Utf8Decl + "<root kind=\"sweep\">\n";
    // The size at the start of each round becomes the item id. The rounds include references with
    // no semicolon, such as &#1234 before a multi-byte character and &#12 before an end tag, so
    // the cuts below fall inside many kinds of construct.
    while (document.size() < 2048)
    {
        document += "  <item id='" + std::to_string(document.size()) +
                    "' text=\"a &amp; b &#65; &#x20AC; &#1234"
                    "\xC3\xA9\" other='\xE2\x82\xAC'>leaf &lt;&gt; \xF0\x9F\x98\x80 &#x4</item>\n"
                    "  <!-- comment --><empty/><open>&#12</open>\n";
    }
    document += "</root>\n";
    // The bounds include the empty buffer and the complete document. Since most cuts land in the
    // middle of something, only the range of the result is checked, not which value it has.
    for (size_t size = 0; size <= document.size(); ++size)
    {
        CRecorder recorder;
        const int result = recorder.Parse(document.substr(0, size));
        ASSERT_TRUE(result == 0 || result == 1);
    }
}

} // namespace
} // namespace vx::misc
