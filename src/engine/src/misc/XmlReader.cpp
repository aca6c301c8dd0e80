/*
 * Parses XML held in memory in one forward pass and reports elements, attributes and text through
 * callbacks, without building a tree. ParseXml sets up a CXmlParser, whose Run reads the
 * declaration and then goes from one '<' to the next, handing each tag to ReadEndTag or
 * ReadStartTagOrComment. These share a fixed stack of open elements; during a callback the current
 * element is m_Stack[m_Depth], with its parents below. Names and plain values are slices of the
 * caller's buffer, while those containing '&' are decoded into a scratch buffer that the next
 * decoding overwrites.
 */
#include "vx/misc/XmlReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace vx::misc
{
namespace
{
// Only this much of the declaration is searched for "xml" and the encoding.
constexpr size_t s_DeclarationScan = 255;
constexpr size_t s_MinScratch = 128;
// Larger character references are clamped here; anything above U+10FFFF decodes to U+FFFD.
constexpr uint32_t s_MaxReference = 0x110000;

struct SCharTables
{
    // Names consist of ASCII letters, digits and '_'; any other byte ends one.
    std::array<bool, 256> identifier{};
    // UTF-8 sequence length taken from the lead byte; 1 for every other byte.
    std::array<uint8_t, 256> sequence{};
};

constexpr SCharTables MakeCharTables()
{
    SCharTables tables;
    for (int c = 0; c < 256; ++c)
    {
        tables.identifier[c] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        tables.sequence[c] = c >= 0xC0 && c <= 0xDF   ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 1;
    }
    return tables;
}

constexpr SCharTables s_Chars = MakeCharTables();

struct SNamedReference
{
    std::string_view text;
    char value;
};

constexpr SNamedReference s_NamedReferences[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''},
};

inline uint8_t Byte(const char* p)
{
    // Where char is signed, a byte such as 0xC3 would otherwise become a negative table index.
    return static_cast<uint8_t>(*p);
}

inline bool IsIdentifier(const char* p)
{
    return s_Chars.identifier[Byte(p)];
}

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Called only for values from 0x80 up, so there is no one-byte form. 0x20AC takes three bytes:
// 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, which is E2 82 AC.
char* AppendUtf8(char* out, uint32_t c)
{
    if (c >= s_MaxReference || (c >= 0xD800 && c < 0xE000))
        c = 0xFFFD;
    if (c < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
    }
    else
    {
        if (c < 0x10000)
        {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
        }
        else
        {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

class CXmlParser
{
public:
    CXmlParser(const char* buffer, size_t size, void* context, XmlElementHandler onElementStart,
               XmlAttributeHandler onAttribute, XmlElementHandler onStartTagEnd,
               XmlElementHandler onElementEnd, XmlTextHandler onText)
        : m_Pos(buffer), m_End(buffer + size), m_Context(context), m_OnElementStart(onElementStart),
          m_OnAttribute(onAttribute), m_OnStartTagEnd(onStartTagEnd), m_OnElementEnd(onElementEnd),
          m_OnText(onText)
    {
    }

    int Run();

private:
    // Stop means a handler asked to end the parse, which Run reports as success. Error covers
    // malformed input and nesting deeper than XmlStackDepth.
    enum class Step
    {
        Continue,
        Stop,
        Error,
    };

    bool ReadDeclaration();
    Step ReadEndTag();
    Step ReadStartTagOrComment();
    Step ReadAttribute(const char*& p);
    const char* FindClosingQuote(const char* start, char quote) const;
    XmlSlice Decode(const char* start, size_t length, bool terminate);
    const char* DecodeReference(const char* p, const char* end, char*& out) const;

    bool Call(XmlElementHandler handler) { return !handler || handler(m_Context, m_Stack, m_Depth); }

    const char* m_Pos;
    const char* const m_End;
    void* const m_Context;
    const XmlElementHandler m_OnElementStart;
    const XmlAttributeHandler m_OnAttribute;
    const XmlElementHandler m_OnStartTagEnd;
    const XmlElementHandler m_OnElementEnd;
    const XmlTextHandler m_OnText;

    bool m_Utf8 = false;
    int m_Depth = 0;
    XmlElement m_Stack[XmlStackDepth]{};
    std::unique_ptr<char[]> m_Scratch;
    size_t m_ScratchSize = 0;
};

int CXmlParser::Run()
{
    // Slices carry 32-bit lengths, so a larger buffer is refused here and the later casts cannot
    // truncate.
    if (m_End - m_Pos > std::numeric_limits<uint32_t>::max())
        return 0;
    if (!ReadDeclaration())
        return 0;
    for (;;)
    {
        // Text is passed over here; its element already points to where it starts, and ReadEndTag
        // measures it. Running out of '<' ends the parse with 1 at any depth.
        m_Pos = static_cast<const char*>(std::memchr(m_Pos, '<', m_End - m_Pos));
        if (!m_Pos)
            return 1;
        if (m_Pos + 1 == m_End)
            return 0;
        const Step step = m_Pos[1] == '/' ? ReadEndTag() : ReadStartTagOrComment();
        if (step != Step::Continue)
            return step == Step::Stop ? 1 : 0;
    }
}

// Fails unless "xml" occurs in the scanned part before the first '>'. UTF-8 is recognised only in
// all lower or all upper case; otherwise the parser treats each byte as a character.
bool CXmlParser::ReadDeclaration()
{
    const char* close = static_cast<const char*>(std::memchr(m_Pos, '>', m_End - m_Pos));
    if (!close)
        return false;
    // The declaration is examined as a terminated text of at most 255 bytes, in place.
    const size_t scan = ::strnlen(m_Pos, std::min<size_t>(close + 1 - m_Pos, s_DeclarationScan));
    const std::string_view declaration(m_Pos, scan);
    if (declaration.find("xml") == std::string_view::npos)
        return false;
    m_Utf8 = declaration.find("utf-8") != std::string_view::npos ||
             declaration.find("UTF-8") != std::string_view::npos;
    m_Pos = close + 1;
    return true;
}

// Closes the innermost open element by depth alone, without comparing names. The text handler runs
// before the end handler, and an empty "</>" pops the element without calling either.
CXmlParser::Step CXmlParser::ReadEndTag()
{
    if (m_Depth == 0)
        return Step::Error;
    const char* const open = m_Pos;
    const char* const afterSlash = open + 2;
    const char* close = static_cast<const char*>(std::memchr(afterSlash, '>', m_End - afterSlash));
    if (!close)
        return Step::Error;
    --m_Depth;
    m_Pos = close + 1;
    if (close == afterSlash)
        return Step::Continue;

    XmlElement& element = m_Stack[m_Depth];
    // In "<a>hi</a>" the text pointer was set just after the first '>', so the length is 2. After
    // a child or a comment the pointer is null and no text is reported.
    if (element.text)
        element.textLength = static_cast<uint32_t>(open - element.text);
    if (m_OnText && element.text)
    {
        const char* const rawText = element.text;
        const uint32_t rawLength = element.textLength;
        if (std::memchr(rawText, '&', rawLength))
        {
            const XmlSlice decoded = Decode(rawText, rawLength, true);
            element.text = decoded.data;
            element.textLength = decoded.length;
        }
        const bool go = m_OnText(m_Context, m_Stack, m_Depth, m_Utf8);
        // The decoded text stands in only during the text handler. The slot then points into the
        // caller's buffer again, since the scratch memory is reused.
        element.text = rawText;
        element.textLength = rawLength;
        if (!go)
            return Step::Stop;
    }
    return Call(m_OnElementEnd) ? Step::Continue : Step::Stop;
}

CXmlParser::Step CXmlParser::ReadStartTagOrComment()
{
    // A child or a comment discards the parent's text: for "<a>x<b/>y</a>" the text handler is not
    // called for a.
    if (m_Depth > 0)
        m_Stack[m_Depth - 1].text = nullptr;

    const char* p = m_Pos;
    if (m_End - p >= 4 && std::memcmp(p, "<!--", 4) == 0)
    {
        const char* close = static_cast<const char*>(::memmem(p + 4, m_End - (p + 4), "-->", 3));
        if (!close)
            return Step::Error;
        m_Pos = close + 3;
        return Step::Continue;
    }

    ++p;
    while (p < m_End && *p == ' ')
        ++p;
    while (p < m_End && !IsIdentifier(p))
        ++p;
    const char* const name = p;
    while (p < m_End && IsIdentifier(p))
        ++p;
    // The depth check keeps the writes below inside m_Stack.
    if (p == m_End || m_Depth >= XmlStackDepth)
        return Step::Error;

    XmlElement& element = m_Stack[m_Depth];
    element.name = name;
    element.nameLength = static_cast<uint32_t>(p - name);
    element.text = nullptr;
    element.textLength = 0;
    if (!Call(m_OnElementStart))
        return Step::Stop;

    for (;;)
    {
        while (p < m_End && !IsIdentifier(p) && *p != '/' && *p != '>')
            ++p;
        if (p == m_End)
            return Step::Error;
        if (*p == '/' || *p == '>')
            break;
        const Step step = ReadAttribute(p);
        if (step != Step::Continue)
            return step;
    }

    if (!Call(m_OnStartTagEnd))
        return Step::Stop;
    // A self-closing element gets its end callback here without a text callback, and m_Depth stays
    // unchanged because no end tag will follow.
    if (*p == '/')
    {
        if (p + 1 == m_End || p[1] != '>')
            return Step::Error;
        m_Pos = p + 2;
        return Call(m_OnElementEnd) ? Step::Continue : Step::Stop;
    }
    element.text = p + 1;
    ++m_Depth;
    m_Pos = p + 1;
    return Step::Continue;
}

// Expects p on the first character of a name and leaves it past the closing quote. Whatever lies
// between name and opening quote is skipped, so id = '7' gives the name id and the value 7.
CXmlParser::Step CXmlParser::ReadAttribute(const char*& p)
{
    const char* const name = p;
    while (p < m_End && IsIdentifier(p))
        ++p;
    const XmlSlice nameSlice{name, static_cast<uint32_t>(p - name)};
    while (p < m_End && *p != '"' && *p != '\'')
        ++p;
    if (p == m_End)
        return Step::Error;
    const char* const value = p + 1;
    const char* const close = FindClosingQuote(value, *p);
    if (!close || close + 1 == m_End)
        return Step::Error;
    p = close + 1;

    if (!m_OnAttribute)
        return Step::Continue;
    const size_t length = close - value;
    const XmlSlice valueSlice = std::memchr(value, '&', length)
                                    ? Decode(value, length, false)
                                    : XmlSlice{value, static_cast<uint32_t>(length)};
    return m_OnAttribute(m_Context, m_Stack, m_Depth, nameSlice, valueSlice, m_Utf8) ? Step::Continue
                                                                                     : Step::Stop;
}

// In UTF-8 mode the scan steps over whole sequences, so a quote byte inside one is not the end.
const char* CXmlParser::FindClosingQuote(const char* start, char quote) const
{
    if (!m_Utf8)
        return static_cast<const char*>(std::memchr(start, quote, m_End - start));
    for (const char* p = start; p < m_End;)
    {
        if (*p == quote)
            return p;
        const size_t step = s_Chars.sequence[Byte(p)];
        if (step > static_cast<size_t>(m_End - p))
            return nullptr;
        p += step;
    }
    return nullptr;
}

XmlSlice CXmlParser::Decode(const char* start, size_t length, bool terminate)
{
    // Decoding never lengthens the text: the longest reference result (4 bytes) comes from at least 5.
    const size_t needed = std::max(s_MinScratch, length + 1);
    if (m_ScratchSize < needed)
    {
        m_Scratch.reset(new char[needed]);
        m_ScratchSize = needed;
    }
    char* out = m_Scratch.get();
    const char* const end = start + length;
    for (const char* p = start; p < end;)
    {
        if (*p == '&')
        {
            p = DecodeReference(p, end, out);
            continue;
        }
        // In UTF-8 mode a whole sequence is copied at once, and the limit keeps a truncated one
        // from reading past the text.
        const size_t step = m_Utf8 ? std::min<size_t>(s_Chars.sequence[Byte(p)], end - p) : 1;
        std::memcpy(out, p, step);
        out += step;
        p += step;
    }
    const auto decodedLength = static_cast<uint32_t>(out - m_Scratch.get());
    // The terminator is not counted in the length, and undecoded slices have none, so handlers
    // must go by the length.
    if (terminate)
        *out = '\0';
    return {m_Scratch.get(), decodedLength};
}

// Decodes the reference at p ('&') into out and answers where reading goes on; an unknown reference
// copies the '&' as it is.
const char* CXmlParser::DecodeReference(const char* p, const char* end, char*& out) const
{
    const size_t left = end - p;
    // The names include their semicolon, so "&lt" without one matches nothing and its '&' is
    // copied as it is.
    for (const SNamedReference& reference : s_NamedReferences)
    {
        if (left >= reference.text.size() &&
            std::memcmp(p, reference.text.data(), reference.text.size()) == 0)
        {
            *out++ = reference.value;
            return p + reference.text.size();
        }
    }

    const char* q = p + 2;
    if (left < 3 || p[1] != '#')
        q = end;
    const bool hex = q < end && *q == 'x';
    if (hex)
        ++q;
    uint32_t value = 0;
    int digits = 0;
    // Clamping after every digit prevents overflow however many follow: 0x110000 * 16 + 15 still
    // fits in 32 bits.
    for (int digit; q < end && (digit = DigitValue(*q, hex)) >= 0; ++q, ++digits)
        value = std::min(value * (hex ? 16 : 10) + static_cast<uint32_t>(digit), s_MaxReference);
    if (digits == 0)
    {
        *out++ = '&';
        return p + 1;
    }
    // The semicolon is optional. In UTF-8 mode "&#233;" has three digits and becomes C3 A9, while
    // "&#xE9;" has two and becomes the single byte E9.
    if (q < end && *q == ';')
        ++q;
    // One and two digits stay one byte; longer references are code points.
    if (digits > 2 && m_Utf8 && value >= 0x80)
        out = AppendUtf8(out, value);
    else
        *out++ = static_cast<char>(value);
    return q;
}

} // namespace

// Answers 1 when the input is used up or a handler returns false, and 0 for a null buffer or input
// that cannot be parsed. Any handler may be null, which counts as agreeing to go on.
int ParseXml(const char* buffer, size_t size, void* context, XmlElementHandler onElementStart,
             XmlAttributeHandler onAttribute, XmlElementHandler onStartTagEnd, XmlElementHandler onElementEnd,
             XmlTextHandler onText)
{
    if (!buffer)
        return 0;
    CXmlParser parser(buffer, size, context, onElementStart, onAttribute, onStartTagEnd, onElementEnd,
                      onText);
    return parser.Run();
}

} // namespace vx::misc
