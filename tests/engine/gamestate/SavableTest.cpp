/*
 * Exercises the tree of savable values: single values, lists and composite states that register
 * with a parent and are saved and loaded under their identifiers. The tests feed parsed JSON into
 * Load, compare what Save and Write produce, and count log lines and assertions to tell a silent
 * refusal from a reported one. Later tests go through single values type by type, first for what
 * each type accepts and then for what survives being written as text and parsed again.
 */
#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"
#include "gamestate/statebase/marshal/StyledWriter.h"
#include "gamestate/statebase/marshal/WriteStyled.h"

#include "JsonText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace gamestate
{
namespace
{

using test::Parse;

// The asserted expression as it appears in the log, logged when a value is given JSON of a type or
// range it does not take.
constexpr const char* s_WrongType = "0 && \"Wrong type\"";

struct CElement : CSavableGameState
{
    // A list makes its elements without arguments, so they start with no parent and an empty
    // identifier.
    CElement() : CSavableGameState(nullptr, vx::IdString()) {}
    CSavable<int> m_Value{this, "v"};
};

struct CInner : CSavableGameState
{
    CInner(ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}
    CSavable<float> m_Real{this, "real"};
};

struct CSample : CSavableGameState
{
    explicit CSample(ISavable* parent = nullptr) : CSavableGameState(parent, "sample") {}
    // The third argument is the starting value; members without one start at 0 or false.
    CSavable<int> m_Number{this, "number", 4};
    CSavable<bool> m_Flag{this, "flag"};
    // Saved like the others, but on loading a member of this name is treated as unknown.
    CSavable<int> m_Reserved{this, "savable_id"};
    // Two members share one identifier on purpose, to fix which of them loads and which is saved.
    CSavable<int> m_First{this, "dup"};
    CSavable<int> m_Second{this, "dup"};
    CSavableContainer<CElement> m_List{this, "list"};
    CInner m_Inner{this, "inner"};
};

class SavableTest : public ::testing::Test
{
protected:
    vx::test::CLogCapture m_Log;
    CSample m_State;
};

TEST_F(SavableTest, CompositeTakesOnlyObjectsAndNull)
{
    struct SCase
    {
        const char* json;
        bool loads;
    };
    // The values stand inside an array because the parser does not take a bare value as a
    // document; the test takes them out again with [0].
    const SCase cases[] = {
        {"[null]", true}, {"[7]", false}, {"[\"text\"]", false}, {"[[1]]", false}, {"[true]", false}};
    for (const SCase& c : cases)
    {
        CSample state;
        // Differs from the starting value, so a load that reset the members would show, for null
        // as well as for the refused types.
        state.m_Flag = true;
        EXPECT_EQ(state.Load(Parse(c.json)[0]), c.loads) << c.json;
        EXPECT_EQ(state.m_Number.Get(), 4) << c.json;
        EXPECT_TRUE(state.m_Flag.Get()) << c.json;
    }
    // The refusals are told by the return value alone, with nothing logged at warning level or
    // above.
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogWarning), 0u);
}

TEST_F(SavableTest, MembersLoadTheirChildrenAndUnknownOnesAreLoggedOnce)
{
    EXPECT_TRUE(m_State.Load(Parse(R"({"number": 9, "inner": {"real": 0.5}, "extra": 1, "savable_id": 3})")));

    EXPECT_EQ(m_State.m_Number.Get(), 9);
    EXPECT_EQ(m_State.m_Inner.m_Real.Get(), 0.5f);
    // Stays at 0 although the text gave 3, and the name is logged as not loaded.
    EXPECT_EQ(m_State.m_Reserved.Get(), 0);
    EXPECT_FALSE(m_State.m_Flag.Get());
    EXPECT_EQ(m_Log.Count("load_state", vx::misc::LogWarning, "Couldn't load attribute 'extra'"), 1u);
    EXPECT_EQ(m_Log.Count("load_state", vx::misc::LogWarning, "Couldn't load attribute 'savable_id'"), 1u);
}

TEST_F(SavableTest, DuplicateIdentifiersLoadTheFirstAndSaveTheLast)
{
    m_State.Load(Parse(R"({"dup": 5})"));
    EXPECT_EQ(m_State.m_First.Get(), 5);
    // The first member of that name takes the value, and the second keeps its start.
    EXPECT_EQ(m_State.m_Second.Get(), 0);

    // The members now hold 5 and 8. Both are saved under "dup", and the later one wins.
    m_State.m_Second = 8;
    Json::Value saved;
    m_State.Save(saved);
    EXPECT_EQ(saved["dup"], Json::Value(8));
}

TEST_F(SavableTest, SaveWritesEveryChildUnderItsIdentifier)
{
    m_State.m_List.Add().m_Value = 3;
    Json::Value saved;
    m_State.Save(saved);
    // Members come out sorted by identifier and not in the order of declaration, and "dup" appears
    // once.
    EXPECT_EQ(marshal::WriteStyled(saved), "{\n"
                                           "   \"dup\" : 0,\n"
                                           "   \"flag\" : false,\n"
                                           "   \"inner\" : {\n"
                                           "      \"real\" : 0.0\n"
                                           "   },\n"
                                           "   \"list\" : [\n"
                                           "      {\n"
                                           "         \"v\" : 3\n"
                                           "      }\n"
                                           "   ],\n"
                                           "   \"number\" : 4,\n"
                                           "   \"savable_id\" : 0\n"
                                           "}\n");
}

TEST_F(SavableTest, MembersUnregisterWhenTheyGo)
{
    auto early = std::make_unique<CSavable<int>>(&m_State, "early", 1);
    auto late = std::make_unique<CSavable<int>>(&m_State, "late", 2);
    Json::Value saved;
    m_State.Save(saved);
    EXPECT_TRUE(saved.isMember("early"));
    EXPECT_TRUE(saved.isMember("late"));

    // Out of the order of construction first.
    early.reset();
    // The same JSON value is used again, so Save must replace its content; otherwise "early" would
    // still be there from the first save.
    m_State.Save(saved);
    EXPECT_FALSE(saved.isMember("early"));
    EXPECT_EQ(saved["late"], Json::Value(2));
    late.reset();
    m_State.Save(saved);
    EXPECT_FALSE(saved.isMember("late"));
    // Seven members are left, but the two called "dup" share a place, which makes six.
    EXPECT_EQ(saved.size(), 6u);
}

// Has no members, so it is saved as an empty object.
struct CBare : CSavableGameState
{
    CBare() : CSavableGameState(nullptr, vx::IdString()) {}
};

// Lists of filled and of empty objects, beside the sample's values, inner object and equal identifiers.
struct CListsSample : CSavableGameState
{
    CListsSample() : CSavableGameState(nullptr, "lists") {}
    CSavableContainer<CBare> m_Bare{this, "bare"};
    CSample m_Sample{this};
    CSavableContainer<CElement> m_Elements{this, "elements"};
    // The quotes and the tab must be escaped in the same way on both paths to the text.
    CSavable<vx::IdString> m_Name{this, "name", "a \"quoted\"\tname"};
    CSavable<int> m_Zero{this, ""};
};

// How many filled objects go into "elements" and how many empty ones into "bare".
struct SWriteCase
{
    size_t elements;
    size_t bare;
};

class SavableWriteTest : public ::testing::TestWithParam<SWriteCase>
{
};

// A state writes the text of the value it saves: members sorted, the later of equal identifiers, and
// arrays on one line only while short and without filled objects.
TEST_P(SavableWriteTest, WritingGivesTheStyledTextOfTheSavedValue)
{
    CListsSample state;
    for (size_t i = 0; i < GetParam().elements; ++i)
        state.m_Elements.Add().m_Value = static_cast<int>(i);
    for (size_t i = 0; i < GetParam().bare; ++i)
        state.m_Bare.Add();
    state.m_Sample.m_Second = 9;
    state.m_Sample.m_List.Add().m_Value = 4;

    // The lists are also written on their own, where they are the root of the text and not a
    // member of an object.
    for (const ISavable* node :
         std::initializer_list<const ISavable*>{&state, &state.m_Elements, &state.m_Bare})
    {
        Json::Value saved;
        node->Save(saved);
        std::string written;
        marshal::CStyledWriter writer(written);
        node->Write(writer, 0);
        // WriteStyled ends its text with a newline and Write does not, so it is added before
        // comparing.
        written += '\n';
        EXPECT_EQ(written, marshal::WriteStyled(saved)) << node->GetId().CStr();
    }
}

// Covers empty lists, single entries, and 24 and 25 entries side by side for both kinds, so that a
// difference in where the two writers switch the layout of an array would show.
INSTANTIATE_TEST_SUITE_P(Lists, SavableWriteTest,
                         testing::Values(SWriteCase{0, 0}, SWriteCase{1, 0}, SWriteCase{24, 0},
                                         SWriteCase{25, 0}, SWriteCase{0, 1}, SWriteCase{0, 12},
                                         SWriteCase{0, 24}, SWriteCase{0, 25}, SWriteCase{3, 3}));

TEST_F(SavableTest, ListsTakeArraysAndNull)
{
    m_State.m_List.Load(Parse(R"([{"v": 1}, {"v": 2}, {"v": 3}])"));
    // Replaces the three elements instead of adding to them. The 5 is no object, so its element
    // keeps the value 0 but still counts, which gives two.
    m_State.m_List.Load(Parse(R"([{"v": 7}, 5])"));
    ASSERT_EQ(m_State.m_List.Size(), 2u);
    EXPECT_EQ(m_State.m_List.GetElements()[0]->m_Value.Get(), 7);
    EXPECT_EQ(m_State.m_List.GetElements()[1]->m_Value.Get(), 0);
    EXPECT_EQ(m_Log.Count("load_savable_container", vx::misc::LogDetail, "'list' loaded 2 element(s)."), 1u);

    // An object is refused with an assertion and the two elements stay, while null below is
    // accepted and empties the list.
    EXPECT_FALSE(m_State.m_List.Load(Parse(R"({"v": 1})")));
    EXPECT_EQ(m_State.m_List.Size(), 2u);
    EXPECT_EQ(m_Log.CountAssertions("0"), 1u);

    EXPECT_TRUE(m_State.m_List.Load(Json::Value()));
    EXPECT_EQ(m_State.m_List.Size(), 0u);
    EXPECT_EQ(m_Log.Count("load_savable_container", vx::misc::LogDetail, "'list' loaded 0 element(s)."), 1u);
}

TEST_F(SavableTest, LeavesAndListsTakeNoChildren)
{
    CSavable<int> number(nullptr, "n");
    CSavable<long long> wide(nullptr, "w");
    number.AddChild(&wide);
    number.RemoveChild(&wide);
    m_State.m_List.AddChild(&number);
    // One each for adding to a number, removing from a number and adding to a list.
    EXPECT_EQ(m_Log.CountAssertions("0"), 3u);

    // A long long takes the same calls without an assertion, so the count stays at three.
    wide.AddChild(&number);
    wide.RemoveChild(&number);
    EXPECT_EQ(m_Log.CountAssertions("0"), 3u);
}

// Loads the JSON text (an array of one element) into a fresh value and shows what it holds.
template <typename T> std::string LoadedText(const std::string& json)
{
    // The fresh value starts at its default, so "0", "false" or an empty text in the cases below
    // can mean that the load was refused.
    CSavable<T> value(nullptr, "v");
    value.Load(Parse("[" + json + "]")[0]);
    if constexpr (std::is_same_v<T, bool>)
        return value.Get() ? "true" : "false";
    else if constexpr (std::is_same_v<T, vx::IdString>)
        return std::string(value.Get().Text());
    else if constexpr (std::is_same_v<T, marshal::WideText>)
        return vx::misc::WideToUtf8(value.Get().Text());
    else
        return std::to_string(value.Get());
}

TEST_F(SavableTest, ValuesConvertWhatTheirTypeTakes)
{
    struct SCase
    {
        std::function<std::string(const std::string&)> load;
        std::string json;
        std::string expected;
        bool asserts;
    };
    // The longest identifier that loads without an assertion in these cases; with two more
    // characters it is cut back to 87 and asserts.
    const std::string id87(87, 'i');
    // Fractions are cut toward zero, so -0.5 fits an unsigned value while -1 does not. Numbers out
    // of range leave 0: 3000000000 is above 2147483647, and 3.5e38 is above the largest float,
    // about 3.4e38. A long long refuses without an assertion. 9007199254740993 is 2^53 + 1, which
    // a double cannot hold, so it shows that whole numbers do not pass through one. A bool does
    // not take 1, though numbers take true.
    const SCase cases[] = {
        {LoadedText<int>, "2.9", "2", false},
        {LoadedText<int>, "-2.9", "-2", false},
        {LoadedText<int>, "true", "1", false},
        {LoadedText<int>, "-2147483648", "-2147483648", false},
        {LoadedText<int>, "3000000000", "0", true},
        {LoadedText<int>, "3e9", "0", true},
        {LoadedText<int>, "\"7\"", "0", true},
        {LoadedText<int>, "null", "0", true},
        {LoadedText<unsigned int>, "4294967295", "4294967295", false},
        {LoadedText<unsigned int>, "-1", "0", true},
        {LoadedText<unsigned int>, "-0.5", "0", false},
        {LoadedText<unsigned int>, "4294967296.0", "0", true},
        {LoadedText<long long>, "9007199254740993", "9007199254740993", false},
        {LoadedText<long long>, "1e300", "0", false},
        {LoadedText<long long>, "9223372036854775808.0", "0", false},
        {LoadedText<long long>, "18446744073709551615", "0", false},
        {LoadedText<long long>, "\"x\"", "0", false},
        {LoadedText<bool>, "true", "true", false},
        {LoadedText<bool>, "1", "false", true},
        {LoadedText<float>, "3", "3.000000", false},
        {LoadedText<float>, "true", "1.000000", false},
        {LoadedText<float>, "1e300", "0.000000", true},
        {LoadedText<float>, "3.5e38", "0.000000", true},
        {LoadedText<float>, "\"1\"", "0.000000", true},
        {LoadedText<vx::IdString>, "\"" + id87 + "\"", id87, false},
        {LoadedText<vx::IdString>, "\"" + id87 + "xy\"", id87, true},
        {LoadedText<vx::IdString>, "\"ab\\u0000cd\"", "ab", false},
        {LoadedText<vx::IdString>, "\"\"", "", false},
        {LoadedText<vx::IdString>, "5", "", true},
        {LoadedText<marshal::WideText>, "\"Gr\xC3\xBCn \xF0\x9F\x8C\xBE\"", "Gr\xC3\xBCn \xF0\x9F\x8C\xBE",
         false},
        {LoadedText<marshal::WideText>, "[]", "", true},
    };
    for (const SCase& c : cases)
    {
        m_Log.Clear();
        EXPECT_EQ(c.load(c.json), c.expected) << c.json;
        // Both kinds are added up, so a case that asserts must do so exactly once and by one of
        // them.
        const size_t assertions = m_Log.CountAssertions(s_WrongType) +
                                  m_Log.CountAssertions("str.length() < vx::IdString::StringLen");
        EXPECT_EQ(assertions, c.asserts ? 1u : 0u) << c.json;
    }
}

// Saves a value, writes and parses the text as a save file would, and loads it into a fresh value.
template <typename T> T RoundTrip(const T& value)
{
    const CSavable<T> saved(nullptr, "v", value);
    // The value is wrapped in an object, since a document needs an object or array at its root.
    Json::Value document(Json::objectValue);
    saved.Save(document["v"]);
    CSavable<T> loaded(nullptr, "v");
    loaded.Load(Parse(marshal::WriteStyled(document))["v"]);
    return loaded.Get();
}

TEST_F(SavableTest, FloatsKeepTheirBitsThroughTheText)
{
    // 0.1f has no exact decimal form of its own, FLT_MIN / 4 lies below the normal range, and
    // 16777217 is 2^24 + 1, which already becomes 16777216 as a float.
    const float values[] = {0.1f, -0.0f, 1e-30f, FLT_MIN / 4, FLT_MAX, 3.0f, 512.5f, 16777217.0f, 2e15f};
    // Bits are compared because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
    // comparison.
    for (const float value : values)
        EXPECT_EQ(std::bit_cast<uint32_t>(RoundTrip(value)), std::bit_cast<uint32_t>(value)) << value;
}

TEST_F(SavableTest, WideTextsSurviveTheTextAndKeepWhatFits)
{
    // Mixes letters of one UTF-16 unit with a final character that needs a pair, so the way
    // through UTF-8 must join and split the pair correctly.
    const std::u16string name = u"Z\u00FCrich \u6771\u4EAC \U0001F33E";
    EXPECT_EQ(RoundTrip(marshal::WideText(name)).Text(), name);

    // 122 units, then a pair: only the 123rd unit would fit, so the pair is left out whole.
    const std::string tooLong = "\"" + std::string(122, 'w') + "\xF0\x9F\x8C\xBE\"";
    EXPECT_EQ(LoadedText<marshal::WideText>(tooLong), std::string(122, 'w'));
}

} // namespace
} // namespace gamestate
