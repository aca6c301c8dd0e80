// Differential check against expat over generated documents of the subset both read the same way.
#include "vx/misc/XmlReader.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vx::misc
{
namespace
{

// Builds a random but well-formed document from a seed. It stays within what both readers report
// alike: text appears only in elements without children, and there are no comments, tabs or line
// breaks.
class CDocumentGenerator
{
public:
    explicit CDocumentGenerator(uint32_t seed) : m_Random(seed) {}

    std::string Generate()
    {
        std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        AppendElement(document, 0);
        return document;
    }

private:
    // Both ends are included, so Pick(0, 3) has four outcomes.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }

    std::string Name()
    {
        static constexpr char s_First[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        static constexpr char s_Rest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
        // sizeof also counts the terminating zero, so the last letter is at sizeof - 2. A digit
        // may not come first in an XML name, hence the two sets.
        std::string name(1, s_First[Pick(0, sizeof(s_First) - 2)]);
        for (int i = Pick(0, 8); i > 0; --i)
            name += s_Rest[Pick(0, sizeof(s_Rest) - 2)];
        return name;
    }

    std::string Content()
    {
        static const char* const s_Pieces[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
                                               " ",     "x",    "Q",    "7"};
        std::string text;
        for (int i = Pick(0, 12); i > 0; --i)
        {
            // 0 to 8 picks one of the nine pieces, 9 to 12 a numeric reference. References from 32
            // to 99 also cover characters such as '<' (60) and '&' (38) that could not stand there
            // unescaped.
            const int kind = Pick(0, 12);
            if (kind < 9)
                text += s_Pieces[kind];
            else
                text += "&#" + std::to_string(Pick(32, 99)) + ";";
        }
        return text;
    }

    void AppendElement(std::string& out, int depth)
    {
        const std::string name = Name();
        out += "<" + name;
        // The number behind the name differs for each attribute of an element and is its last
        // character. Two attributes can therefore not share a name, which expat would reject.
        for (int i = Pick(0, 4); i > 0; --i)
            out += " " + Name() + std::to_string(i) +
                   (Pick(0, 1) ? "=\"" + Content() + "\"" : "='" + Content() + "'");
        // The root has depth 0 and elements at depth 5 get no children, so the recursion ends
        // after six levels.
        const int children = depth < 5 ? Pick(0, 4) : 0;
        // About a quarter of the elements without children use the short form. The others get an
        // end tag, possibly with nothing in between.
        if (children == 0 && Pick(0, 3) == 0)
        {
            out += "/>";
            return;
        }
        out += ">";
        if (children == 0)
            out += Content();
        for (int i = 0; i < children; ++i)
            AppendElement(out, depth + 1);
        out += "</" + name + ">";
    }

    std::mt19937 m_Random;
};

// Turns the callbacks into a flat list of lines: S for a start, A for an attribute, T for text and
// E for an end. ReadWithExpat writes the same lines, so the lists can be compared directly. The
// lambdas capture nothing and reach the list through the context pointer, as plain function
// pointers require.
std::vector<std::string> ReadWithParseXml(const std::string& document)
{
    std::vector<std::string> events;
    const auto onStart = +[](void* c, XmlElement* stack, int depth)
    {
        static_cast<std::vector<std::string>*>(c)->push_back("S " + std::string(stack[depth].Name()));
        return true;
    };
    const auto onAttribute = +[](void* c, XmlElement*, int, XmlSlice name, XmlSlice value, bool)
    {
        static_cast<std::vector<std::string>*>(c)->push_back("A " + std::string(name.View()) + "=" +
                                                             std::string(value.View()));
        return true;
    };
    const auto onText = +[](void* c, XmlElement* stack, int depth, bool)
    {
        // Empty text is left out, because expat makes no call for it.
        if (stack[depth].textLength > 0)
            static_cast<std::vector<std::string>*>(c)->push_back("T " + std::string(stack[depth].Text()));
        return true;
    };
    const auto onEnd = +[](void* c, XmlElement*, int)
    {
        static_cast<std::vector<std::string>*>(c)->push_back("E");
        return true;
    };
    EXPECT_EQ(
        ParseXml(document.data(), document.size(), &events, onStart, onAttribute, nullptr, onEnd, onText), 1);
    return events;
}

struct ExpatState
{
    std::vector<std::string> events;
    std::string text;
    bool hadChild = false;
};

// Expat reports text as it comes across it and does not tie it to an element, so the text is
// gathered in the state and written out when the element ends.
std::vector<std::string> ReadWithExpat(const std::string& document)
{
    ExpatState state;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* c, const XML_Char* name, const XML_Char** attributes)
        {
            auto& s = *static_cast<ExpatState*>(c);
            s.events.push_back(std::string("S ") + name);
            // The array holds names and values in turn and ends with a null pointer.
            for (; *attributes; attributes += 2)
                s.events.push_back(std::string("A ") + attributes[0] + "=" + attributes[1]);
            s.text.clear();
            s.hadChild = false;
        },
        [](void* c, const XML_Char*)
        {
            auto& s = *static_cast<ExpatState*>(c);
            // Only an element without children gets a text line. Ending a child sets the flag for
            // its parent, and starting an element clears it.
            if (!s.hadChild && !s.text.empty())
                s.events.push_back("T " + s.text);
            s.events.push_back("E");
            s.text.clear();
            s.hadChild = true;
        });
    // Expat may deliver one text in several pieces, for example around a reference, so each piece
    // is appended. The pieces are not zero-terminated and come with a length.
    XML_SetCharacterDataHandler(
        parser, [](void* c, const XML_Char* text, int length)
        { static_cast<ExpatState*>(c)->text.append(text, static_cast<size_t>(length)); });
    EXPECT_EQ(XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1), XML_STATUS_OK)
        << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return state.events;
}

TEST(XmlReaderExpatTest, GeneratedDocumentsGiveTheSameElementsAttributesAndValues)
{
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        // The seed is printed with the document on a mismatch, so a failing case can be generated
        // again by itself.
        const std::string document = CDocumentGenerator(seed).Generate();
        ASSERT_EQ(ReadWithParseXml(document), ReadWithExpat(document)) << "seed " << seed << ": " << document;
    }
}

} // namespace
} // namespace vx::misc
