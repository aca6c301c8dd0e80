/*
 * Pins the exact bytes that WriteStyled makes from JSON values. Fixed tables cover scalars,
 * strings, array width and nesting, and Written strips the final line feed so that a case holds
 * just the text of its value. The last test compares whole documents with jsoncpp's StyledWriter
 * on trees from RandomTree, which draws from the shared generator that the test seeds first. Reals
 * are absent from those trees, so the number table alone covers them.
 */
#include "gamestate/statebase/marshal/WriteStyled.h"

#include "JsonText.h"

#include <gtest/gtest.h>

#include <json/writer.h>

#include "vx/misc/Random.h"

#include <cmath>
#include <limits>
#include <string>

namespace gamestate::marshal
{
namespace
{

using test::Parse;

// A one-line root writes its value and the final line feed.
std::string Written(const Json::Value& value)
{
    const std::string text = WriteStyled(value);
    EXPECT_EQ(text.back(), '\n');
    return text.substr(0, text.size() - 1);
}

TEST(StyledTextTest, NumbersBooleansAndNull)
{
    struct SCase
    {
        Json::Value value;
        const char* text;
    };
    // Whole numbers get one zero and short fractions two digits, while very small and very large
    // values switch to a three-digit exponent. 1e15 ends in a bare point. Infinities and NaN,
    // which JSON cannot express, come out as 0.0, yet negative zero keeps its sign. The lowest
    // 64-bit integer is spelled as a subtraction because its digits without the minus do not fit a
    // signed 64-bit literal.
    const SCase cases[] = {
        {0.0, "0.0"},
        {1.0, "1.0"},
        {0.5, "0.50"},
        {512.5, "512.50"},
        {100.0, "100.0"},
        {-512.5, "-512.50"},
        {static_cast<double>(0.1f), "0.1000000014901161"},
        {1e-5, "1.000000000000000e-005"},
        {1e20, "1.000000000000000e+020"},
        {-1.5e-300, "-1.500000000000000e-300"},
        {1e15, "1000000000000000."},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
        {-std::numeric_limits<double>::infinity(), "0.0"},
        {std::nan(""), "0.0"},
        {Json::Value(-148012286), "-148012286"},
        {Json::Value(Json::UInt(4146955010u)), "4146955010"},
        {Json::Value(Json::Int64(-9223372036854775807 - 1)), "-9223372036854775808"},
        {true, "true"},
        {false, "false"},
        {Json::Value(), "null"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Written(c.value), c.text) << c.text;
}

TEST(StyledTextTest, StringsEscapeQuotesBackslashesAndControlBytesOnly)
{
    struct SCase
    {
        std::string value;
        const char* text;
    };
    // The zero byte needs an explicit length, since a string built from the bare literal would end
    // before it and be empty. The slash, the UTF-8 bytes and 0x7F pass through unescaped.
    const SCase cases[] = {
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"\x01", "\"\\u0001\""},
        {"\x1F", "\"\\u001F\""},
        {std::string("\0", 1), "\"\\u0000\""},
        {"a/b", "\"a/b\""},
        {"caf\xC3\xA9 \x7F", "\"caf\xC3\xA9 \x7F\""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Written(Json::Value(c.value)), c.text) << c.text;
}

Json::Value Digits(int count)
{
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < count; ++i)
        array.append(i % 10);
    return array;
}

TEST(StyledTextTest, ShortArraysOfPlainValuesStayOnOneLine)
{
    EXPECT_EQ(Written(Digits(23)), "[ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 ]");
    std::string broken = "[";
    for (int i = 0; i < 24; ++i)
        broken += std::string(i ? "," : "") + "\n   " + std::to_string(i % 10);
    EXPECT_EQ(Written(Digits(24)), broken + "\n]");
    // Empty containers count as plain values, but one filled child breaks the outer array, however
    // short it is. An inner array is judged by itself, so [ 3 ] stays on one line.
    EXPECT_EQ(Written(Parse("[{}, []]")), "[ {}, [] ]");
    EXPECT_EQ(Written(Parse("[1, {\"a\": 2}]")), "[\n   1,\n   {\n      \"a\" : 2\n   }\n]");
    EXPECT_EQ(Written(Parse("[[3]]")), "[\n   [ 3 ]\n]");
}

TEST(StyledTextTest, MembersInByteOrderWithNestedValuesOnTheirLine)
{
    const Json::Value value = Parse(R"({"b": {"z": [], "y": {}}, "B": [1, [2]], "a": "x"})");
    EXPECT_EQ(WriteStyled(value), "{\n"
                                  "   \"B\" : [\n"
                                  "      1,\n"
                                  "      [ 2 ]\n"
                                  "   ],\n"
                                  "   \"a\" : \"x\",\n"
                                  "   \"b\" : {\n"
                                  "      \"y\" : {},\n"
                                  "      \"z\" : []\n"
                                  "   }\n"
                                  "}\n");
}

// A random tree without reals, control bytes and non-ASCII text, where the library's own styled writer makes
// the bytes the save files always had.
Json::Value RandomTree(int depth)
{
    // Kinds 4 to 6 nest. Past depth 3 the draw is limited to the four scalar kinds, which ends the
    // recursion at depth 4.
    const int kind = vx::misc::Rand() % (depth > 3 ? 4 : 7);
    switch (kind)
    {
    case 0:
        return Json::Value(vx::misc::Rand() - 16000);
    case 1:
        return Json::Value(vx::misc::Rand() % 2 == 0);
    case 2:
    {
        std::string text;
        for (int i = vx::misc::Rand() % 12; i > 0; --i)
            text += static_cast<char>(0x20 + vx::misc::Rand() % 95);
        return Json::Value(text);
    }
    case 3:
        return Json::Value(Json::UInt(vx::misc::Rand()) * 100000u);
    case 4:
    case 5:
    {
        Json::Value array(Json::arrayValue);
        for (int i = vx::misc::Rand() % 30; i > 0; --i)
            array.append(RandomTree(depth + 1));
        return array;
    }
    default:
    {
        Json::Value object(Json::objectValue);
        // A repeated key overwrites the earlier value, so the object can end up with fewer members
        // than the count drawn here.
        for (int i = vx::misc::Rand() % 6; i > 0; --i)
            object["k" + std::to_string(vx::misc::Rand() % 40)] = RandomTree(depth + 1);
        return object;
    }
    }
}

TEST(StyledTextTest, LayoutMatchesTheLibraryWriter)
{
    // The fixed seed restarts the shared sequence, so the tree number in a failure message points
    // at the same tree on the next run.
    vx::misc::Srand(2024);
    for (int i = 0; i < 300; ++i)
    {
        Json::Value root(Json::objectValue);
        root["root"] = RandomTree(0);
        Json::StyledWriter library;
        ASSERT_EQ(WriteStyled(root), library.write(root)) << "tree " << i;
    }
}

} // namespace
} // namespace gamestate::marshal
