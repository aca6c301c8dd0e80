/*
 * Saves small game states to JSON files with a checksum, edits or damages the files, and checks
 * what Load makes of them. The fixture's SaveSample writes a known state and keeps its text in
 * m_Saved, from which the tests build their variants. Each test then loads into a separate state
 * object, so that values seen after a load cannot be left over from the saved one. The failure
 * tests also check that a rejected load leaves the state alone and that a failed save leaves the
 * old file alone.
 */
#include "gamestate/statebase/CrcProtectedState.h"
#include "gamestate/statebase/SavableContainer.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace gamestate
{
namespace
{

using vx::test::ReadTextFile;
using vx::test::WriteTextFile;

// These two are the expressions as the assertion log shows them, so they must match the asserted
// source text, quotes and exclamation mark included.
constexpr const char* s_InvalidFile = "!\"Invalid save file\"";
constexpr const char* s_EmptyRoot = "!root_object.empty()";

struct CNumberState : CSavableGameState
{
    CNumberState(ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}
    // Passing this ties the value to its parent, which then saves and loads it under the given
    // identifier.
    CSavable<int> m_X{this, "x"};
};

struct CEmptyState : CSavableGameState
{
    CEmptyState(ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}
};

struct CItem : CSavableGameState
{
    // The container's Add makes an item without arguments, so an item needs a constructor that
    // takes none.
    CItem() : CSavableGameState(nullptr, vx::IdString()) {}
    CSavable<vx::IdString> m_Name{this, "name"};
};

struct CSampleState : CSavableGameState
{
    CSampleState(ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}
    CSavable<int> m_Count{this, "count"};
    CSavable<float> m_Scale{this, "scale"};
    CSavable<bool> m_Done{this, "done"};
    CSavableContainer<CItem> m_Items{this, "items"};
};

class CrcProtectedStateTest : public ::testing::Test
{
protected:
    CrcProtectedStateTest() { vx::test::UsePrivateDataHome(); }

    vx::CPathString Target() const { return vx::CPathString(m_File.u16string()); }

    // A state with count 7, scale 512.5, done false and two items, saved to the file.
    void SaveSample()
    {
        CCrcProtectedState<CSampleState> state("sample");
        state.GetBaseState().m_Count = 7;
        state.GetBaseState().m_Scale = 512.5f;
        state.GetBaseState().m_Items.Add().m_Name = vx::IdString("hay");
        state.GetBaseState().m_Items.Add().m_Name = vx::IdString("corn");
        ASSERT_TRUE(state.Save(Target()));
        // Kept as read from the disk, so that edits start from the exact text a save produces.
        m_Saved = ReadTextFile(m_File);
    }

    vx::test::CTempDir m_Dir;
    std::filesystem::path m_File = m_Dir.Path() / "state.json";
    std::string m_Saved;
    vx::test::CLogCapture m_Log;
};

TEST_F(CrcProtectedStateTest, FileIsTheStyledStateWithItsSignedChecksum)
{
    CCrcProtectedState<CNumberState> state("t");
    state.GetBaseState().m_X = 7;
    ASSERT_TRUE(state.Save(Target()));

    // Pins the format byte for byte: three spaces of indent, " : " between name and value, and a
    // newline at the end.
    EXPECT_EQ(ReadTextFile(m_File), "{\n"
                                    "   \"t\" : {\n"
                                    "      \"base_state\" : {\n"
                                    "         \"x\" : 7\n"
                                    "      },\n"
                                    "      \"crc\" : -148012286\n"
                                    "   }\n"
                                    "}\n");
    // The same 32 bits as the number in the file, read without a sign: 4294967296 - 148012286 =
    // 4146955010. If the computed checksum changed, files saved earlier would be rejected as
    // invalid.
    EXPECT_EQ(state.ComputeCrc(), 4146955010u);
    EXPECT_EQ(CCrcProtectedState<CEmptyState>("t").ComputeCrc(), 755564980u);

    CCrcProtectedState<CNumberState> loaded("t");
    EXPECT_EQ(loaded.Load(Target()), LoadOk);
    EXPECT_EQ(loaded.GetBaseState().m_X.Get(), 7);
    EXPECT_EQ(loaded.GetCrc(), -148012286);
}

// Replaces each occurrence and returns the text unchanged when there is none. The search goes on
// behind the inserted text, because a replacement may contain what it replaces: "\n" becomes
// "\r\n", and searching from the same place again would never end. The text to replace must not be
// empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(CrcProtectedStateTest, LoadResultsOfEditedFiles)
{
    SaveSample();
    const std::string crcLine = m_Saved.substr(m_Saved.find("\"crc\""));
    // Skips the 8 characters of "crc" with its quotes, the spaces and the colon, and takes the
    // rest of the line. This works because the checksum is the last member, so no comma follows
    // it.
    const std::string crc = crcLine.substr(8, crcLine.find('\n') - 8);
    // The state's members written compactly, with "crc" first.
    const std::string reordered =
        "{\"sample\":{\"crc\":" + crc +
        ",\"base_state\":{\"scale\":512.5,\"items\":[{\"name\":\"hay\"},{\"name\":\"corn\"}],\"done\":false,"
        "\"count\":7}}}";
    // 2000 open brackets, deep enough to hit the parser's nesting limit.
    const std::string nested(2000, '[');

    // A text to write, or a folder at the path, or nothing there.
    enum EAtPath
    {
        AtPathText,
        AtPathFolder,
        AtPathNothing,
    };
    struct SCase
    {
        const char* name;
        std::string text;
        ELoadResult result;
        // Expressions that must each be logged once; an assertion that is not listed here fails
        // the case.
        std::vector<std::string> assertions;
        // A part of a message that must be logged exactly once; when empty, nothing is checked.
        std::string line;
        EAtPath atPath = AtPathText;
    };
    // The checksum follows the loaded values, not the text, so indentation, line ends, member
    // order and an unknown member do no harm. Leaving out "done" still gives false, the saved
    // value, and the file loads. Leaving out "count" gives 0 instead of 7, so the checksum no
    // longer fits. Nothing at the path is the one case that gives LoadNoFile; an empty file or a
    // folder is invalid.
    const SCase cases[] = {
        {"fresh", m_Saved, LoadOk, {}, ""},
        {"re-indented", Replaced(m_Saved, "   ", "\t"), LoadOk, {}, ""},
        {"CRLF", Replaced(m_Saved, "\n", "\r\n"), LoadOk, {}, ""},
        {"reordered", reordered, LoadOk, {}, ""},
        {"value changed", Replaced(m_Saved, "\"count\" : 7", "\"count\" : 8"), LoadInvalid, {}, ""},
        {"crc changed", Replaced(m_Saved, crc, "12345"), LoadInvalid, {}, ""},
        {"default removed", Replaced(m_Saved, "\"done\" : false,", ""), LoadOk, {}, ""},
        {"value removed", Replaced(m_Saved, "\"count\" : 7,", ""), LoadInvalid, {}, ""},
        {"unknown member",
         Replaced(m_Saved, "\"count\" : 7,", "\"count\" : 7, \"extra\" : 1,"),
         LoadOk,
         {},
         "Couldn't load attribute 'extra'"},
        {"empty array", "[]", LoadInvalid, {s_EmptyRoot, s_InvalidFile}, ""},
        {"empty object", "{}", LoadInvalid, {s_EmptyRoot, s_InvalidFile}, ""},
        {"array", "[{\"sample\": 1}]", LoadInvalid, {s_InvalidFile}, ""},
        {"deep nesting", nested, LoadInvalid, {s_InvalidFile}, "marshal::FromData Exceeded stackLimit"},
        {"bare number", "7", LoadInvalid, {s_InvalidFile}, "marshal::FromData"},
        {"other member", Replaced(m_Saved, "\"sample\"", "\"level\""), LoadInvalid, {s_InvalidFile}, ""},
        {"empty file", "", LoadInvalid, {}, ""},
        {"folder", "", LoadInvalid, {}, "", AtPathFolder},
        {"no file", "", LoadNoFile, {}, "", AtPathNothing},
    };
    for (const SCase& c : cases)
    {
        // The case before may have left a file or a folder here; remove_all takes either and
        // accepts a path where nothing is.
        std::filesystem::remove_all(m_File);
        if (c.atPath == AtPathText)
            WriteTextFile(m_File, c.text);
        else if (c.atPath == AtPathFolder)
            std::filesystem::create_directory(m_File);
        // The counts below must cover this case alone.
        m_Log.Clear();

        CCrcProtectedState<CSampleState> state("sample");
        EXPECT_EQ(state.Load(Target()), c.result) << c.name;

        size_t assertions = 0;
        for (const std::string& expression : c.assertions)
        {
            EXPECT_EQ(m_Log.CountAssertions(expression), 1u) << c.name << ": " << expression;
            assertions += m_Log.CountAssertions(expression);
        }
        // The total must equal the expected ones found above, so an unexpected assertion does not
        // go unnoticed.
        EXPECT_EQ(m_Log.CountContaining("Assertion failed"), assertions) << c.name;
        if (!c.line.empty())
        {
            EXPECT_EQ(m_Log.CountContaining(c.line), 1u) << c.name;
        }
        if (c.result == LoadOk)
        {
            EXPECT_EQ(state.GetBaseState().m_Count.Get(), 7) << c.name;
            // Exact comparison is fine, as 512.5 is a sum of powers of two and has an exact float
            // value.
            EXPECT_EQ(state.GetBaseState().m_Scale.Get(), 512.5f) << c.name;
            ASSERT_EQ(state.GetBaseState().m_Items.Size(), 2u) << c.name;
            // The second item, which also shows that the order of the list is kept.
            EXPECT_EQ(state.GetBaseState().m_Items.GetElements()[1]->m_Name.Get().Text(), "corn") << c.name;
        }
    }
}

TEST_F(CrcProtectedStateTest, FailedLoadLeavesTheStateAsItWas)
{
    SaveSample();
    // The text stays well-formed and only a name differs, so the load gets past the parser and
    // fails on the checksum.
    WriteTextFile(m_File, Replaced(m_Saved, "\"hay\"", "\"wheat\""));
    CCrcProtectedState<CSampleState> state("sample");
    // Count and list both differ from the file, which holds 7 and two items, so even a partial
    // load would show.
    state.GetBaseState().m_Count = 99;
    state.GetBaseState().m_Items.Add().m_Name = vx::IdString("mine");

    EXPECT_EQ(state.Load(Target()), LoadInvalid);

    EXPECT_EQ(state.GetBaseState().m_Count.Get(), 99);
    ASSERT_EQ(state.GetBaseState().m_Items.Size(), 1u);
    EXPECT_EQ(state.GetBaseState().m_Items.GetElements()[0]->m_Name.Get().Text(), "mine");
}

TEST_F(CrcProtectedStateTest, NonFiniteRealsAreSavedAsZeroAndStillLoad)
{
    CCrcProtectedState<CSampleState> state("sample");
    // JSON has no way to write infinity.
    state.GetBaseState().m_Scale = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(state.Save(Target()));
    EXPECT_NE(ReadTextFile(m_File).find("\"scale\" : 0.0"), std::string::npos);

    CCrcProtectedState<CSampleState> loaded("sample");
    // Any value other than 0, so that the zero checked below must come from the load. LoadOk also
    // shows that the stored checksum was made for the zero written and not for the infinity held.
    loaded.GetBaseState().m_Scale = 5.0f;
    EXPECT_EQ(loaded.Load(Target()), LoadOk);
    EXPECT_EQ(loaded.GetBaseState().m_Scale.Get(), 0.0f);
}

TEST_F(CrcProtectedStateTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary)
{
    SaveSample();
    const std::filesystem::path temporary = m_File.string() + ".tmp";
    CCrcProtectedState<CSampleState> state("sample");
    // 200 items need far more room than the limit below, which is the size of the two-item file
    // plus 16 bytes.
    for (int i = 0; i < 200; ++i)
        state.GetBaseState().m_Items.Add().m_Name = vx::IdString("straw");

    {
        const vx::test::CFileSizeLimit limit(m_Saved.size() + 16);
        ASSERT_TRUE(limit.Applied());
        EXPECT_FALSE(state.Save(Target()));
    }
    EXPECT_EQ(ReadTextFile(m_File), m_Saved);
    EXPECT_FALSE(std::filesystem::exists(temporary));

    // A folder in the place of the temporary makes the save fail in another way, as no file can be
    // opened there. The folder must still be there afterwards.
    std::filesystem::create_directory(temporary);
    EXPECT_FALSE(state.Save(Target()));
    EXPECT_EQ(ReadTextFile(m_File), m_Saved);
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
    // One assertion for each of the two failed saves.
    EXPECT_EQ(m_Log.CountAssertions("0"), 2u);
}

TEST_F(CrcProtectedStateTest, StaleTemporaryIsNeverRead)
{
    SaveSample();
    // Leaves a complete, valid state under the temporary name alone. Load must still answer
    // LoadNoFile and not pick it up.
    std::filesystem::rename(m_File, m_File.string() + ".tmp");
    CCrcProtectedState<CSampleState> state("sample");
    EXPECT_EQ(state.Load(Target()), LoadNoFile);

    state.GetBaseState().m_Count = 3;
    // The save writes over the stale temporary and renames it, so that it is gone and the real
    // file loads.
    ASSERT_TRUE(state.Save(Target()));
    EXPECT_FALSE(std::filesystem::exists(m_File.string() + ".tmp"));
    EXPECT_EQ(CCrcProtectedState<CSampleState>("sample").Load(Target()), LoadOk);
}

} // namespace
} // namespace gamestate
