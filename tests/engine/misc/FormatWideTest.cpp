/*
 * Exercises a printf-like formatter for char16_t text: flags, widths, precisions, conversions,
 * counting through %n and the cut at the buffer's capacity. Tables of expectations go through
 * Format, which supplies the buffer, and ExpectAll, which compares the results. Tests of the cut
 * call the formatter directly on buffers with a guard character behind the end.
 */
#include "vx/misc/FormatWide.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace
{
using vx::misc::FormatWideString;

// The returned length must match the terminator's position, so a miscount fails here even when the
// text is right. Output past 255 characters would come back cut.
template <typename... Args> std::u16string Format(const char16_t* format, Args... args)
{
    char16_t buffer[256];
    const size_t length = FormatWideString(buffer, 256, format, args...);
    EXPECT_EQ(length, std::char_traits<char16_t>::length(buffer));
    return std::u16string(buffer, length);
}

struct Case
{
    std::u16string actual;
    std::u16string expected;
};

void ExpectAll(std::initializer_list<Case> cases)
{
    // Both sides are converted so that a failure prints as plain UTF-8 text.
    for (const Case& c : cases)
        EXPECT_EQ(vx::misc::ToUtf8(c.actual), vx::misc::ToUtf8(c.expected));
}

TEST(FormatWideTest, Integers)
{
    // The h forms keep the low 16 bits: 70000 - 65536 = 4464, and 0x12345 leaves 0x2345. A
    // negative star width such as -3 means left alignment in a width of 3. The # flag is accepted
    // but adds no 0x, unlike standard printf.
    ExpectAll({
        {Format(u"%5d|", -42), u"  -42|"},
        {Format(u"%05d", -42), u"-0042"},
        {Format(u"%-5d|", -42), u"-42  |"},
        {Format(u"%d %i", INT_MIN, INT_MAX), u"-2147483648 2147483647"},
        {Format(u"%+d % d %+d", 5, 5, -5), u"+5  5 -5"},
        {Format(u"%.3d|%6.3d|%-6.3d|", 7, 7, 7), u"007|   007|007   |"},
        {Format(u"%08.3d", 7), u"00000007"}, // zeros: the larger of precision and width fill
        {Format(u"%u", -1), u"4294967295"},
        {Format(u"%o %x %X", 8, 0xBEEF, 0xBEEF), u"10 beef BEEF"},
        {Format(u"%hd %hu %hx", 70000, 70000, 0x12345), u"4464 4464 2345"},
        {Format(u"%ld %lu", 12, 34), u"12 34"},
        {Format(u"%*d|%-*d|", 4, 1, 4, 2), u"   1|2   |"},
        {Format(u"%*d|", -3, 1), u"1  |"},
        {Format(u"%#x", 255), u"ff"},
    });
}

TEST(FormatWideTest, FixedPoint)
{
    // Exact halves round away from zero: 2.5 gives 3 and 2.25 gives +2.3, where glibc's printf
    // would round to even. A negative value that rounds to zero keeps its minus sign.
    ExpectAll({
        {Format(u"%f", 3.5), u"3.500000"},
        {Format(u"%.2f", 1.05), u"1.05"},
        {Format(u"%.1f", 0.96), u"1.0"},
        {Format(u"%.0f", 2.5), u"3"},
        {Format(u"%.12f", 1.0 / 3.0), u"0.333333333"},
        {Format(u"%.3f", -0.0004), u"-0.000"},
        {Format(u"%8.2f|%-8.2f|%08.2f", -1.5, 1.5, -1.5), u"   -1.50|1.50    |-0001.50"},
        {Format(u"%+.1f", 2.25), u"+2.3"},
        {Format(u"%.0f", 4294967296.0), u"4294967296"},
        {Format(u"%.1f", 1e20), u"100000000000000000000.0"},
    });
}

TEST(FormatWideTest, ExponentAndGeneralConsumeTheirArgumentAndPrintNothing)
{
    // A conversion that prints nothing must still consume its double, or later ones could read the
    // wrong argument: three doubles go by before %s reaches its text.
    ExpectAll({
        {Format(u"%e|%d", 1.5, 7), u"|7"},
        {Format(u"%E%g%G%s", 1.0, 2.0, 3.0, u"next"), u"next"},
    });
}

TEST(FormatWideTest, StringsAndCharacters)
{
    // The placeholder for a null string is padded like other text: its six characters in a width
    // of 8 get two spaces in front.
    ExpectAll({
        {Format(u"%s", u"caf\x00E9"), u"caf\x00E9"},
        {Format(u"%ls", u"wide"), u"wide"},
        {Format(u"%6s|%-6s|", u"ab", u"ab"), u"    ab|ab    |"},
        {Format(u"%.2s", u"abcdef"), u"ab"},
        {Format(u"%s", static_cast<const char16_t*>(nullptr)), u"<NULL>"},
        {Format(u"[%8s]", static_cast<const char16_t*>(nullptr)), u"[  <NULL>]"},
        {Format(u"%c%c", u'o', u'k'), u"ok"},
        {Format(u"%3c|", u'x'), u"  x|"},
    });
}

TEST(FormatWideTest, SpecialConversions)
{
    // %w swallows the character after it as well, while the unknown %q drops only itself. A format
    // that ends inside a conversion prints nothing for it. %p gives lowercase hex without a prefix
    // or leading zeros.
    ExpectAll({
        {Format(u"100%%"), u"100%"},
        {Format(u"a%wzb"), u"ab"},
        {Format(u"a%qb"), u"ab"},
        {Format(u"%p", reinterpret_cast<void*>(0xABC0)), u"abc0"},
        {Format(u"%p", reinterpret_cast<void*>(0xFFFFFFFF80000000)), u"ffffffff80000000"},
        {Format(u"end%"), u"end"},
        {Format(u"end%-5"), u"end"},
        {Format(u"end%w"), u"end"},
    });
}

TEST(FormatWideTest, CountStoresTheCharactersProducedSoFar)
{
    int count = -1;
    int16_t shortCount = -1;
    // At %hn the output holds abc and the five-wide field, 3 + 5 = 8. The h matters: the target
    // has only 16 bits, so a full int store would run past it.
    EXPECT_EQ(Format(u"abc%n%5d%hn", &count, 1, &shortCount), u"abc    1");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shortCount, 8);
}

TEST(FormatWideTest, CountIncludesOutputDroppedAtTheCapacity)
{
    char16_t buffer[4];
    int count = 0;
    // Three characters and the terminator fill the buffer, yet %n reports all six.
    FormatWideString(buffer, 4, u"abcdef%n", &count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::u16string(buffer), u"abc");
}

// A buffer of exactly `capacity` characters on the heap, so any write past it is a sanitizer error.
struct CExactBuffer
{
    explicit CExactBuffer(size_t capacity)
        : data(std::make_unique<char16_t[]>(capacity + 1)), capacity(capacity)
    {
        // The extra element at index capacity is a guard: the tests look for its '#' afterwards to
        // see that nothing was written there.
        std::fill_n(data.get(), capacity + 1, u'#');
    }
    // Declared before capacity and therefore built first; its initializer reads the constructor's
    // parameter of that name, not the member.
    std::unique_ptr<char16_t[]> data;
    size_t capacity;
};

TEST(FormatWideTest, OutputIsCutToTheCapacityWithTheTerminatorLast)
{
    struct CutCase
    {
        size_t capacity;
        const char16_t* expected;
    };
    // The full text has six characters, so 7 is the smallest capacity that holds it, and 1 leaves
    // room for the terminator alone. The returned length is that of the cut text, not the full
    // length snprintf would report.
    const CutCase cases[] = {{1, u""}, {2, u"-"}, {5, u"-42 "}, {7, u"-42 ok"}, {64, u"-42 ok"}};
    for (const CutCase& c : cases)
    {
        CExactBuffer buffer(c.capacity);
        const size_t length = FormatWideString(buffer.data.get(), c.capacity, u"%d %s", -42, u"ok");
        EXPECT_EQ(std::u16string(buffer.data.get()), c.expected) << c.capacity;
        EXPECT_EQ(length, std::char_traits<char16_t>::length(c.expected)) << c.capacity;
        EXPECT_EQ(buffer.data[c.capacity], u'#') << c.capacity;
    }
}

TEST(FormatWideTest, CapacityZeroWritesNothing)
{
    char16_t untouched = u'#';
    EXPECT_EQ(FormatWideString(&untouched, 0, u"text %d", 1), 0u);
    EXPECT_EQ(untouched, u'#');
}

TEST(FormatWideTest, HugeWidthsAndPrecisionsStayInsideTheBuffer)
{
    using Call = std::function<void(char16_t*, size_t)>;
    // Each call produces more than the 15 characters that fit, so the buffer must end up full. The
    // last one needs its second number: with the precision held at nine digits, the first part
    // takes only 12 characters, separator included.
    const std::pair<const char*, Call> calls[] = {
        {"width", [](char16_t* b, size_t n) { FormatWideString(b, n, u"%2000000000d", 5); }},
        {"precision", [](char16_t* b, size_t n) { FormatWideString(b, n, u"%.2000000000d", 5); }},
        {"overflowing width",
         [](char16_t* b, size_t n) { FormatWideString(b, n, u"%99999999999999999999d", 5); }},
        {"star width", [](char16_t* b, size_t n) { FormatWideString(b, n, u"%0*d", INT_MAX, 5); }},
        {"string width", [](char16_t* b, size_t n) { FormatWideString(b, n, u"%-2000000000s", u"x"); }},
        {"fixed precision",
         [](char16_t* b, size_t n) { FormatWideString(b, n, u"%.500f|%f", 1.0 / 3.0, 1e300); }},
    };
    for (const auto& [what, call] : calls)
    {
        CExactBuffer buffer(16);
        call(buffer.data.get(), buffer.capacity);
        EXPECT_EQ(std::char_traits<char16_t>::length(buffer.data.get()), 15u) << what;
        EXPECT_EQ(buffer.data[16], u'#') << what;
    }
}

TEST(FormatWideTest, FixedPrecisionIsHeldAtNineDigits)
{
    EXPECT_EQ(Format(u"%.500f", 0.5), u"0.500000000");
}

TEST(FormatWideTest, PrecisionLimitsHowFarAStringIsRead)
{
    // Not terminated within the three characters read.
    const char16_t unterminated[3] = {u'a', u'b', u'c'};
    // The heap block ends right after the third character, so a memory checker can catch a read of
    // a fourth.
    const auto text = std::make_unique<char16_t[]>(3);
    std::copy_n(unterminated, 3, text.get());
    EXPECT_EQ(Format(u"%.3s", text.get()), u"abc");
}

TEST(FormatWideTest, VaListFormReturnsTheBuffer)
{
    char16_t buffer[16];
    // A va_list can only be started in a function with a C-style ellipsis, which this lambda has;
    // a template pack would not do.
    auto call = [&](const char16_t* format, ...)
    {
        va_list args;
        va_start(args, format);
        const char16_t* result = vx::misc::FormatWide(buffer, 16, format, args);
        va_end(args);
        return result;
    };
    EXPECT_EQ(call(u"%d-%d", 1, 2), buffer);
    EXPECT_EQ(std::u16string(buffer), u"1-2");
}

TEST(FormatWideTest, NullFormatGivesEmptyText)
{
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(FormatWideString(buffer, 4, nullptr), 0u);
    EXPECT_EQ(buffer[0], 0);
}

} // namespace
