/*
 * Turns a font geometry XML text into an SFontGeometry. ReadGeometry gives the XML parser an
 * SReading as context; OnAttribute picks a handler by element and attribute name and stores the
 * value there, and OnElementEnd files the current glyph when a Char element closes. The state is
 * not cleared between elements, so a Char or Pair that omits an attribute keeps the value of the
 * one before. Attribute order matters as well, since some values are computed from others already
 * read.
 */
#include "FontGeometryReader.h"

#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace vx::graphics
{
namespace
{

constexpr char FontLog[] = "font";

// The order mirrors ElementKeys, because ElementOf casts the table index to this type. ElementNone
// equals the table size, which is what MatchKey returns when nothing matches.
enum Element
{
    ElementFont,
    ElementChar,
    ElementPair,
    ElementNone,
};

// A name matches a key it is a case-insensitive prefix of; the first matching key of the table wins.
template <size_t N> size_t MatchKey(std::string_view name, const std::array<std::string_view, N>& keys)
{
    // Table order settles short names: "P" gives Padding because it stands before PixHeight, while
    // "Pi" reaches PixHeight. An empty name matches the first key, and a name longer than a key
    // never matches it. The uint8_t casts keep tolower defined for bytes above 127.
    for (size_t i = 0; i < N; ++i)
        if (name.size() <= keys[i].size() &&
            std::equal(name.begin(), name.end(), keys[i].begin(),
                       [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
            return i;
    return N;
}

constexpr std::array<std::string_view, 3> ElementKeys = {"Font", "Char", "Pair"};
// Same order as FontKeys, as the index found by MatchKey is used directly as the key.
enum FontKey
{
    KeyPadding,
    KeySpace,
    KeyPixHeight,
    KeyBaseline,
    KeySymbolGap,
    KeyLineGap,
    KeyKernPairs,
    KeyKernData,
    KeyVersion,
};
constexpr std::array<std::string_view, 9> FontKeys = {
    "Padding", "Space", "PixHeight", "Baseline", "SymbolGap", "LineGap", "KernPairs", "KernData", "Version"};
enum CharKey
{
    KeyRect,
    KeyWidth,
    KeyCode,
    KeyTopOffset,
};
constexpr std::array<std::string_view, 4> CharKeys = {"Rect", "Width", "Code", "TopOffset"};
constexpr std::array<std::string_view, 2> PairKeys = {"Chars", "Value"};

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view SkipSpace(std::string_view text)
{
    while (!text.empty() && IsCSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

int32_t Clamp(int64_t value)
{
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Sign and digits as C reads them, clamped to int32: base 10, or base 0 as "%i" decides (0x hexadecimal,
// 0 octal, else decimal). False without digits; `text` moves past what was read.
bool ScanInteger(std::string_view& text, int base, int32_t& out)
{
    // Scanning works on a copy, so a failed scan leaves both `text` and `out` as they were.
    std::string_view rest = SkipSpace(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
    {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (base == 0)
    {
        // The prefix counts as hexadecimal only with a hex digit behind it: "0x1F" gives 31,
        // whereas "0xg" is read as octal 0 and scanning stops at the x.
        const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
                         std::isxdigit(uint8_t(rest[2]));
        base = hex ? 16 : !rest.empty() && rest[0] == '0' ? 8 : 10;
        if (hex)
            rest.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    // An unsigned target makes from_chars refuse a further minus sign, so "+-5" has no digits here
    // and fails.
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (ptr == rest.data())
        return false;
    // The limit is 2^31, one above the largest int32, so that -2147483648 survives; a positive
    // value of that size is brought down to 2147483647 by Clamp. On overflow from_chars leaves the
    // magnitude at 0 but still moves past the digits, hence the separate test of the error code.
    const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    if (ec == std::errc::result_out_of_range || magnitude > limit)
        magnitude = limit;
    out = Clamp(negative ? -int64_t(magnitude) : int64_t(magnitude));
    text = rest.substr(size_t(ptr - rest.data()));
    return true;
}

// Up to `count` numbers; those not present keep their values.
void ScanCIntegers(std::string_view text, int32_t* values, size_t count)
{
    for (size_t i = 0; i < count && ScanInteger(text, 0, values[i]); ++i)
    {
    }
}

// C's atof, truncated toward zero and clamped to int32; NaN and no number give 0.
int32_t ParseCFloatTruncated(std::string_view text)
{
    // from_chars accepts neither leading whitespace nor a plus sign, so both are removed first.
    text = SkipSpace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (std::isnan(value))
        return 0;
    // The clamp happens while the value is still a double, because converting an out-of-range
    // double to int32 is undefined. "12.9" gives 12 and "-12.9" gives -12.
    return int32_t(std::clamp(std::trunc(value), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Everything carried from one parser callback to the next; ReadGeometry keeps only `geometry` at
// the end.
struct SReading
{
    SFontGeometry geometry;
    // Glyph being filled by Char attributes, copied into the map when the element ends.
    SFontGeometry::SGlyph current;
    int32_t rect[4] = {}; // x1 y1 x2 y2 as last read
    std::u16string chars;
    // Texts already recorded as pairs, kept to detect repeats.
    std::set<std::u16string> pairChars;
};

Element ElementOf(const misc::XmlElement& element)
{
    return Element(MatchKey(element.Name(), ElementKeys));
}

void OnFontAttribute(CFontData::SMetrics& g, int32_t& version, size_t key, std::string_view value)
{
    switch (key)
    {
    case KeyPadding:
    {
        // Written left top right bottom, kept left right top bottom.
        int32_t ltrb[4] = {g.padding[0], g.padding[2], g.padding[1], g.padding[3]};
        // The array starts with the present padding, so a short list changes only its leading
        // sides: "1 2" sets left and top. A full "1 2 3 4" is stored as 1, 3, 2, 4.
        ScanCIntegers(value, ltrb, 4);
        g.padding[0] = ltrb[0];
        g.padding[1] = ltrb[2];
        g.padding[2] = ltrb[1];
        g.padding[3] = ltrb[3];
        break;
    }
    case KeySpace:
        g.space = ParseCInt(value);
        break;
    case KeyPixHeight:
        // The stored height excludes top and bottom padding, so Padding has to be read before it:
        // 40 with top 2 and bottom 3 gives 35. The 64-bit subtraction cannot overflow before the
        // clamp.
        g.pixHeight = Clamp(int64_t(ParseCInt(value)) - g.padding[2] - g.padding[3]);
        break;
    case KeyBaseline:
        // Stored as the remaining height above the given value, using the pixHeight known at this
        // moment: 35 and 8 give 27. PixHeight therefore has to come first.
        g.baseline = Clamp(int64_t(g.pixHeight) - ParseCInt(value));
        break;
    case KeySymbolGap:
        g.symbolGap = ParseCInt(value);
        break;
    case KeyLineGap:
        g.lineGap = ParseCInt(value);
        break;
    case KeyVersion:
        version = ParseCInt(value);
        break;
    default:
        break;
    }
}

void OnCharAttribute(SReading& r, size_t key, std::string_view value)
{
    SFontGeometry::SGlyph& glyph = r.current;
    switch (key)
    {
    case KeyRect:
    {
        ScanCIntegers(value, r.rect, 4);
        // "%hi" keeps the low 16 bits of each number.
        const int16_t x1 = int16_t(r.rect[0]), y1 = int16_t(r.rect[1]);
        const int16_t x2 = int16_t(r.rect[2]), y2 = int16_t(r.rect[3]);
        glyph.x = x1;
        glyph.y = y1;
        glyph.width = int16_t(x2 - x1);
        // Below version 2 the bottom row is inclusive: y1 10 and y2 20 give height 11, from
        // version 2 on they give 10. The version starts at 0, so a rectangle read before any
        // Version attribute counts as old.
        glyph.height = int16_t(y2 - y1 + (r.geometry.version < 2 ? 1 : 0));
        break;
    }
    case KeyWidth:
        glyph.advance = ParseCFloatTruncated(value);
        break;
    case KeyCode:
    {
        const std::u16string code = misc::Utf8ToWide(value);
        // Only the first UTF-16 unit is kept. A character outside the basic plane therefore leaves
        // a surrogate here, which OnElementEnd drops.
        glyph.code = code.empty() ? 0 : uint16_t(code[0]);
        break;
    }
    case KeyTopOffset:
        glyph.topOffset = ParseCInt(value);
        break;
    default:
        break;
    }
}

bool OnAttribute(void* context, misc::XmlElement* stack, int depth, misc::XmlSlice name, misc::XmlSlice value,
                 bool)
{
    auto& r = *static_cast<SReading*>(context);
    const std::string_view text = value.View();
    switch (ElementOf(stack[depth]))
    {
    case ElementFont:
        OnFontAttribute(r.geometry.metrics, r.geometry.version, MatchKey(name.View(), FontKeys), text);
        break;
    case ElementChar:
        OnCharAttribute(r, MatchKey(name.View(), CharKeys), text);
        break;
    case ElementPair:
        switch (MatchKey(name.View(), PairKeys))
        {
        case 0:
            r.chars = misc::Utf8ToWide(text);
            break;
        case 1:
            // Value is what records a pair, using the chars text last read, so Chars has to
            // precede it in the element. The first value of a text wins and repeats are dropped.
            if (r.pairChars.insert(r.chars).second)
                r.geometry.pairs.push_back({r.chars, std::string(text)});
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

// Files the finished glyph under its code. A later Char with the same code replaces the earlier
// one, unlike pairs, where the first stays.
bool OnElementEnd(void* context, misc::XmlElement* stack, int depth)
{
    auto& r = *static_cast<SReading*>(context);
    if (ElementOf(stack[depth]) != ElementChar)
        return true;
    // A surrogate unit would stand for the first half of every character behind it.
    if (r.current.code >= 0xD800 && r.current.code <= 0xDFFF)
        VX_LOG(FontLog, misc::LogWarning, "Font character U+%04X is a surrogate unit and is ignored",
               unsigned(r.current.code));
    else
        r.geometry.glyphs[r.current.code] = r.current;
    return true;
}

} // namespace

int32_t ParseCInt(std::string_view text)
{
    int32_t value = 0;
    // The result can be ignored because a failed scan leaves `value` at 0.
    ScanInteger(text, 10, value);
    return value;
}

SFontGeometry ReadGeometry(std::string_view text)
{
    SReading reading;
    // A damaged text keeps what was read before the damage.
    misc::ParseXml(text.data(), text.size(), &reading, nullptr, &OnAttribute, nullptr, &OnElementEnd,
                   nullptr);
    return std::move(reading.geometry);
}

} // namespace vx::graphics
