/*
 * Drives the log, the assertion macros and ReportMessage with a temporary directory and a
 * hand-moved clock, so that whole lines can be compared, time stamps included. A message can reach
 * the file, stderr if it is an error, and an observer attached by test::CLogCapture. Lines may be
 * buffered, so the tests flush, log an error or close the file before reading it back. The
 * assertion and reporting tests need no file and look only at what the capture and the message box
 * hook received.
 */
#include "vx/misc/Log.h"
#include "vx/misc/Assert.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace vx::misc
{
namespace
{

// A file that cannot be opened yields an empty string, so a wrong path shows up as a text
// mismatch.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline at the end of the text adds no empty entry, so the number of entries equals the
// number of lines written.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogTest : public testing::Test
{
protected:
    std::filesystem::path LogPath() const { return m_Dir.Path() / "test.vxlog"; }
    std::string LogText() const { return ReadFile(LogPath()); }

    test::CTempDir m_Dir;
    // Starts away from zero, so the 00:00:00:000 stamps expected below prove that time is counted
    // from the log's creation and not read off the clock.
    test::CManualClock m_Clock{5000};
};

TEST_F(LogTest, PrefixCarriesElapsedTimeCategoryAndLevel)
{
    CLog log(LogPath().c_str(), m_Clock);
    // 1 h 2 min 3 s 4 ms, or 3723004 ms. The 1 in the last bracket of the expected line is the
    // number of LogInfo.
    m_Clock.Advance(((1 * 60 + 2) * 60 + 3) * 1000 + 4);
    log.Message("app", LogInfo, "started %d", 7);
    log.Flush();
    EXPECT_EQ(LogText(), "[01:02:03:004][app][1]: started 7\n");
}

TEST_F(LogTest, HoursDoNotWrapAndElapsedSurvivesTickWrap)
{
    // This start lies 0x100 ms before 2^32, so the advance carries the clock past the point where
    // a 32-bit tick count would wrap. The elapsed time is 25 hours and 256 ms.
    test::CManualClock clock(0xFFFFFF00ll);
    CLog log(LogPath().c_str(), clock);
    clock.Advance(25ll * 3600000 + 0x100);
    log.Message("app", LogInfo, "late");
    log.Flush();
    EXPECT_EQ(LogText(), "[25:00:00:256][app][1]: late\n");
}

TEST_F(LogTest, OnlyErrorLinesReachStderr)
{
    CLog log(LogPath().c_str(), m_Clock);
    testing::internal::CaptureStderr();
    log.Message("res", LogWarning, "warned");
    log.Message("res", LogError, "failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[00:00:00:000][res][3]: failed\n");
    // The error line flushed the file, warning included.
    EXPECT_EQ(LogText(), "[00:00:00:000][res][2]: warned\n[00:00:00:000][res][3]: failed\n");
}

TEST_F(LogTest, WithoutFileErrorLinesStillReachStderr)
{
    // The parent directory does not exist, so the file cannot be opened and the log runs without
    // one. Later tests use the same path when they want a log with no file.
    CLog log((m_Dir.Path() / "missing" / "x.vxlog").c_str(), m_Clock);
    ASSERT_FALSE(log.HasFile());
    testing::internal::CaptureStderr();
    log.Message("res", LogInfo, "dropped");
    log.Message("res", LogError, "kept");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[00:00:00:000][res][3]: kept\n");
}

TEST_F(LogTest, FileIsPrivateToTheUser)
{
    CLog log(LogPath().c_str(), m_Clock);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(LogPath().c_str(), &info), 0);
    // The mask keeps the nine permission bits. A file created with mode 0666 under the common
    // umask 022 would show 0644 here.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogTest, LinkPlantedAtThePathIsNotFollowed)
{
    const auto target = m_Dir.Path() / "victim";
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the link is made.
    std::ofstream(target) << "precious";
    std::filesystem::create_symlink(target, LogPath());

    CLog log(LogPath().c_str(), m_Clock);
    log.Message("app", LogError, "x");
    EXPECT_FALSE(log.HasFile());
    EXPECT_EQ(ReadFile(target), "precious");
}

TEST_F(LogTest, ReopenMovesOnceAndRestartsTimeStamps)
{
    CLog log(LogPath().c_str(), m_Clock);
    log.Message("app", LogInfo, "before");
    m_Clock.Advance(1500);

    const auto moved = m_Dir.Path() / "log.vxlog";
    // The old file keeps its line, the new one opens with "log created", and time counts from zero
    // again: the 1500 ms are gone and the next line is stamped 020.
    ASSERT_TRUE(log.Reopen(moved.u16string().c_str()));
    m_Clock.Advance(20);
    log.Message("app", LogInfo, "after");

    const auto again = m_Dir.Path() / "again.vxlog";
    // A second move is refused without side effects: the log stays on its current file and the new
    // path is not even created.
    EXPECT_FALSE(log.Reopen(again.u16string().c_str()));
    log.Message("app", LogInfo, "still here");
    log.Flush();

    EXPECT_EQ(LogText(), "[00:00:00:000][app][1]: before\n");
    EXPECT_EQ(ReadFile(moved), "[00:00:00:000][log][1]: log created\n[00:00:00:020][app][1]: after\n"
                               "[00:00:00:020][app][1]: still here\n");
    EXPECT_FALSE(std::filesystem::exists(again));
}

TEST_F(LogTest, FailedReopenDropsTheFileAndMayBeRetried)
{
    CLog log(LogPath().c_str(), m_Clock);
    const auto bad = m_Dir.Path() / "missing" / "log.vxlog";
    // A failed move still gives up the old file, so info lines have nowhere to go. It does not use
    // up the single move allowed, which is why the second attempt succeeds.
    EXPECT_FALSE(log.Reopen(bad.u16string().c_str()));
    EXPECT_FALSE(log.HasFile());
    EXPECT_FALSE(log.Accepts(LogInfo));

    const auto good = m_Dir.Path() / "log.vxlog";
    EXPECT_TRUE(log.Reopen(good.u16string().c_str()));
    EXPECT_TRUE(log.Accepts(LogInfo));
    log.Flush();
    EXPECT_EQ(ReadFile(good), "[00:00:00:000][log][1]: log created\n");
}

TEST_F(LogTest, WideMessageFormatsWideArgumentsAsUtf8)
{
    CLog log(LogPath().c_str(), m_Clock);
    // %ls takes char16_t text here, and U+00E9 comes out as the two UTF-8 bytes C3 A9. The error
    // level flushes the line, so no Flush is needed before reading.
    log.MessageW("CFileManager", LogError, u"open \"%ls\". GetLastError = %d", u"a/\u00e9t\u00e9.txt", 2);
    EXPECT_EQ(LogText(),
              "[00:00:00:000][CFileManager][3]: open \"a/\xc3\xa9t\xc3\xa9.txt\". GetLastError = 2\n");
}

TEST_F(LogTest, LongWideMessageIsNotCut)
{
    CLog log(LogPath().c_str(), m_Clock);
    const std::u16string path(5000, u'p');
    log.MessageW("xmlwriter", LogError, u"Cannot open file to save (\"%ls\")", path.c_str());
    EXPECT_EQ(LogText(), "[00:00:00:000][xmlwriter][3]: Cannot open file to save (\"" +
                             std::string(5000, 'p') + "\")\n");
}

TEST_F(LogTest, LinesOfAnyLengthAreWrittenWhole)
{
    CLog log(LogPath().c_str(), m_Clock);
    test::CLogCapture capture(log);
    std::string expected;
    // The lengths go from empty text through both sides of 1024 to several times that, so
    // formatting into a fixed buffer of about that size would fail. File and observer must both
    // get the whole text.
    for (const size_t length : {0, 1000, 1023, 1024, 1025, 1100, 5000})
    {
        const std::string text(length, 't');
        log.Message("res", LogInfo, "%s", text.c_str());
        expected += "[00:00:00:000][res][1]: " + text + "\n";
        EXPECT_EQ(capture.Count("res", LogInfo, text), 1u) << length;
    }
    log.Flush();
    EXPECT_EQ(LogText(), expected);
}

TEST_F(LogTest, LongCategoryCutsThePrefixTo127Bytes)
{
    CLog log(LogPath().c_str(), m_Clock);
    log.Message(std::string(200, 'c').c_str(), LogInfo, "text");
    log.Flush();
    // Time and opening bracket take 15 bytes, which leaves 112 of the 200 c's. The closing bracket
    // and the level are lost, but the message and its newline still follow.
    EXPECT_EQ(LogText(), ("[00:00:00:000][" + std::string(200, 'c')).substr(0, 127) + "text\n");
}

// One combination of outlets and level, with the answer Accepts should give while the observer is
// attached.
struct SAcceptCase
{
    bool file;
    bool observer;
    int level;
    bool accepted;
};

// Lines nobody hears are dropped before they are formatted.
TEST_F(LogTest, AcceptsWhatReachesFileStderrOrObserver)
{
    // With neither file nor observer only an error is accepted, because stderr takes it; a file or
    // an observer alone is enough for LogDetail.
    const SAcceptCase cases[] = {
        {true, false, LogDetail, true}, {false, false, LogDetail, false}, {false, false, LogWarning, false},
        {false, false, LogError, true}, {false, true, LogDetail, true},   {true, true, LogInfo, true},
    };
    for (const SAcceptCase& c : cases)
    {
        CLog log((c.file ? LogPath() : m_Dir.Path() / "missing" / "x.vxlog").c_str(), m_Clock);
        // Optional, so that the observer exists only in the rows that ask for it and can be
        // detached halfway through by reset.
        std::optional<test::CLogCapture> capture;
        if (c.observer)
            capture.emplace(log);
        EXPECT_EQ(log.Accepts(c.level), c.accepted) << c.file << c.observer << c.level;
        // %n stores how far the format got: only a line that is formatted touches it.
        int formatted = -1;
        // Captured and thrown away, to keep the error row from printing into the test output.
        testing::internal::CaptureStderr();
        log.Message("c", c.level, "abc%n", &formatted);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(formatted, c.accepted ? 3 : -1) << c.file << c.observer << c.level;
        capture.reset();
        // With the observer gone, only the file or the error level counts: the row without a file
        // at LogDetail turns from accepted to refused.
        EXPECT_EQ(log.Accepts(c.level), c.file || c.level >= LogError) << c.file << c.observer << c.level;
    }
}

// One writer's whole line: "[00:00:00:000][thread][1]: <first or second> line <five digits> of a long enough
// text to cross buffer edges".
bool IsWholeWriterLine(const std::string& line)
{
    const std::string text = " of a long enough text to cross buffer edges";
    for (const char* who : {"first", "second"})
    {
        const std::string head = std::string("[00:00:00:000][thread][1]: ") + who + " line ";
        const auto digits = line.begin() + static_cast<std::ptrdiff_t>(head.size());
        // A line that is too short, too long or has foreign text at either end is turned down, as
        // is one without five digits in the middle.
        if (line.size() == head.size() + 5 + text.size() && line.starts_with(head) && line.ends_with(text) &&
            std::all_of(digits, digits + 5, [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

TEST_F(LogTest, TwoThreadsWriteOnlyWholeLines)
{
    constexpr int s_Lines = 10000;
    {
        // The enclosing block destroys the log after both threads have joined, so buffered lines
        // are in the file before it is read.
        CLog log(LogPath().c_str(), m_Clock);
        const auto writer = [&log](const char* who)
        {
            for (int i = 0; i < s_Lines; ++i)
                log.Message("thread", LogInfo, "%s line %05d of a long enough text to cross buffer edges",
                            who, i);
        };
        std::thread first(writer, "first");
        std::thread second(writer, "second");
        first.join();
        second.join();
    }
    const auto lines = SplitLines(LogText());
    // Each writer contributes 10000 lines, 20000 together. Their order is not checked, since the
    // scheduler decides it.
    ASSERT_EQ(lines.size(), 2u * s_Lines);
    for (const std::string& line : lines)
        ASSERT_TRUE(IsWholeWriterLine(line)) << line;
}

TEST_F(LogTest, ObserverSeesTextWithoutPrefix)
{
    CLog log((m_Dir.Path() / "missing" / "x.vxlog").c_str(), m_Clock);
    test::CLogCapture capture(log);
    // The observer gets category, level and text as separate values. Without a file, it is the
    // only reason this LogDetail line is accepted.
    log.Message("core", LogDetail, "value %s", "v");
    EXPECT_EQ(capture.Count("core", LogDetail, "value v"), 1u);
}

TEST(AssertTest, PercentInConditionPrintsVerbatim)
{
    test::CLogCapture capture;
    const int a = 7;
    // The assertion must stay on the line directly below, or the number expected in the message no
    // longer matches.
    const int line = __LINE__ + 1;
    // 7 % 2 is 1, so this fails. The condition's text contains a percent sign that would be taken
    // for a conversion if the text were used as a format.
    VX_ASSERT(a % 2 == 0);
    EXPECT_EQ(capture.Count("assert", LogError,
                            "Assertion failed \"a % 2 == 0\", file \"tests/engine/misc/LogTest.cpp\" line " +
                                std::to_string(line)),
              1u);
}

TEST(AssertTest, MessageFormatIsFilledAndCutTo99Characters)
{
    test::CLogCapture capture;
    const std::u16string longName(120, u'x');
    VX_ASSERT_MSG(false, u"id %i name %ls", 42, longName.c_str());
    // The filled-in start, "id 42 name ", has 11 characters, so 88 of the 120 x's remain.
    const std::string expected = "id 42 name " + std::string(99 - 11, 'x');
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text.find("Assertion failed \"" + expected + "\", file "), 0u);
}

TEST(AssertTest, PassingConditionLogsNothing)
{
    test::CLogCapture capture;
    VX_ASSERT(1 + 1 == 2);
    EXPECT_TRUE(capture.Lines().empty());
}

class ReportMessageTest : public testing::TestWithParam<int>
{
protected:
    // Static so that it can be handed over as a hook without an object, which is why the list it
    // fills is static too.
    static bool Record(const char* caption, const char* text)
    {
        s_Shown.push_back(std::string(caption) + "|" + text);
        return true;
    }

    void SetUp() override
    {
        // The list outlives each test object; without this, boxes recorded for an earlier
        // parameter would be counted again.
        s_Shown.clear();
        m_Previous = SetMessageBoxHook(&Record);
    }
    // Puts back the hook that SetUp replaced, so later tests do not end up in Record.
    void TearDown() override { SetMessageBoxHook(m_Previous); }

    static inline std::vector<std::string> s_Shown;
    MessageBoxHook m_Previous = nullptr;
};

TEST_P(ReportMessageTest, LogsAlwaysAndShowsBoxFromLevelTwo)
{
    const int level = GetParam();
    test::CLogCapture capture;
    ReportMessage(level, "Caption", "text %d", 5);

    EXPECT_EQ(capture.Count("message", level, "caption: Caption\nmessage: text 5"), 1u);
    EXPECT_EQ(s_Shown.size(), level >= LogWarning ? 1u : 0u);
    // The list is rightly empty at level 1, and a failed EXPECT does not stop the test, so the
    // index needs this guard.
    if (!s_Shown.empty())
    {
        EXPECT_EQ(s_Shown[0], "Caption|text 5");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReportMessageTest, testing::Values(1, 2, 3));

TEST(ReportMessageCutTest, TextIsCutTo2047Bytes)
{
    test::CLogCapture capture;
    const std::string longText(3000, 'y');
    // LogInfo is below the level that shows a box, so no hook is needed. The cut applies to the
    // formatted text alone; caption and labels come on top.
    ReportMessage(LogInfo, "C", "%s", longText.c_str());
    EXPECT_EQ(capture.Count("message", LogInfo, "caption: C\nmessage: " + std::string(2047, 'y')), 1u);
}

} // namespace
} // namespace vx::misc
