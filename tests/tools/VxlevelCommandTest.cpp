// The level tool: compiling the sample, printing dumps and checking sources, run in-process.
#include "support/LogCapture.h"
#include "support/ScopedCommandRegistration.h"
#include "support/TempDir.h"

#include "vxlevel/LevelCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::tools::level::RunLevelCommand;

// Keeps the two texts apart because the tests look for listings and findings in out, and for the
// refusal of an output name in err.
struct SRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

SRun RunVxlevel(const std::vector<std::string>& args)
{
    SRun run;
    run.exitCode = RunLevelCommand(args, run.out, run.err);
    return run;
}

// Binary mode keeps the bytes as they are, so sizes and comparisons are exact. A file that cannot
// be opened yields an empty string, not a failure.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines. The tests rely on this when
// they take back() as the summary.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts lines, not occurrences: a line that holds the part twice adds one. The part is matched
// anywhere in a line, so a test can leave out the folder in front, but it must not span a line
// break.
size_t CountLines(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (const std::string& line : Lines(text))
        count += line.find(part) != std::string::npos;
    return count;
}

// GoogleTest makes a new fixture for each test, so every test starts with its own temporary folder
// and its own log capture, and the same output names can be used again.
class vxlevelCommand : public testing::Test
{
protected:
    std::string Out(const char* name) const { return (m_Temp.Path() / name).string(); }
    // Writes the files (name, text) into a new folder under the temporary one; the path of its "level.xml".
    std::string WriteLevel(const char* folderName,
                           const std::vector<std::pair<const char*, std::string>>& files) const
    {
        const fs::path folder = m_Temp.Path() / folderName;
        fs::create_directories(folder);
        // Each unnamed stream closes at the end of its pass, so the files are complete when the
        // path is returned. The list has to include "level.xml" itself, as the returned path is
        // formed without checking for it.
        for (const auto& [name, text] : files)
            std::ofstream(folder / name) << text;
        return (folder / "level.xml").string();
    }

    vx::test::CTempDir m_Temp;
    vx::test::CLogCapture m_Log;
};

TEST_F(vxlevelCommand, TheSampleCompilesToTheSameBytesEveryTimeThroughATemporaryFile)
{
    // Two different output names, so a name that leaked into the contents would show up as a
    // difference between the files.
    const std::string first = Out("_b_sample.xml"), second = Out("_b_again.xml");
    ASSERT_EQ(RunVxlevel({VX_SAMPLE_LEVEL, first}).exitCode, 0);
    ASSERT_EQ(RunVxlevel({VX_SAMPLE_LEVEL, second}).exitCode, 0);
    const std::string bytes = ReadFile(first);
    EXPECT_GT(bytes.size(), 368u);
    EXPECT_EQ(ReadFile(second), bytes);
    // After a successful run the temporary neighbour of the output must be gone.
    EXPECT_FALSE(fs::exists(first + ".tmp"));
}

TEST_F(vxlevelCommand, AnOutNameThatIsNoPrebuiltDumpIsRefused)
{
    // Three ways to miss the pattern that "_b_sample.xml" fits: no prefix, another extension, and
    // the prefix with nothing after it. Each must give exit code 2 and leave no file behind.
    for (const char* name : {"sample.xml", "_b_sample.bin", "_b_"})
    {
        const SRun run = RunVxlevel({VX_SAMPLE_LEVEL, Out(name)});
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_NE(run.err.find("is no prebuilt dump's name"), std::string::npos) << name;
        EXPECT_FALSE(fs::exists(Out(name))) << name;
    }
}

TEST_F(vxlevelCommand, TheDumpOfTheSourcesAndOfTheirDumpPrintTheSameFields)
{
    const std::string dump = Out("_b_sample.xml");
    ASSERT_EQ(RunVxlevel({VX_SAMPLE_LEVEL, dump}).exitCode, 0);
    // The same option accepts either form: a compiled dump is printed as it is, and sources have
    // to give identical text. The field checks below can therefore use one of the two outputs.
    const SRun ofDump = RunVxlevel({"--dump", dump});
    const SRun ofSources = RunVxlevel({"--dump", VX_SAMPLE_LEVEL});
    ASSERT_EQ(ofDump.exitCode, 0);
    EXPECT_EQ(ofSources.exitCode, 0);
    EXPECT_EQ(ofSources.out, ofDump.out);

    // The script section follows the level section to the end of the file.
    const std::vector<std::string> lines = Lines(ofDump.out);
    // Finds the first line with this exact path and returns the number after " = ". The two spaces
    // in front keep "length" from matching the end of a longer path. A missing field gives 0,
    // which the sum below would then expose as a wrong size.
    const auto field = [&](const std::string& path) {
        for (const std::string& line : lines)
            if (line.find("  " + path + " = ") != std::string::npos)
                return std::stoull(line.substr(line.find(" = ") + 3));
        return 0ull;
    };
    // The length leaves out 4 bytes and the whole script section. With a length of 1000 and 500
    // script bytes, the file has to be 1504 bytes long.
    EXPECT_EQ(field("length") + 4 + field("script.level[0].bytes"), ReadFile(dump).size());
    // Script lines write "level[0]" with an index, so "level.id" does not match them and the count
    // stays at one.
    EXPECT_EQ(CountLines(ofDump.out, "level.id = \"SampleLevel\""), 1u);
    EXPECT_EQ(CountLines(ofDump.out, "level.scene_count = 2"), 1u);
    EXPECT_EQ(CountLines(ofDump.out, "level.scene[1].id = \"SampleCloseup\""), 1u);
    // One field from several kinds of object, each expected on exactly one line. The full path
    // with its index is part of the match, so an object compiled in another order fails here as
    // well.
    for (const char* field : {"object[0].id = \"door\"", "object[0].label = \"Barn door\"",
                              "object[0].property[0].value = \"fx_drop_shadow\"",
                              "object[1].group.child[0].object_flags = 2", "object[2].clip.clip_id = \"star_spin\"",
                              "object[2].clip.use_alpha = 1", "object[3].video.loop = 1",
                              "object[4].area.point_count = 6", "object[6].ctype = \"mask_end\""})
        EXPECT_EQ(CountLines(ofDump.out, std::string("level.scene[0].") + field), 1u) << field;
    EXPECT_EQ(CountLines(ofDump.out, "script.level[0].id = \"SampleLevel\""), 1u);
    EXPECT_EQ(CountLines(ofDump.out, "script.level[0].block_count = 12"), 1u);
    // Paths are relative to the first scene's scripts. They take in nested values, such as the
    // second parameter of a sequence's first child, next to plain counts and names.
    for (const char* field :
         {"action_block[0].id = \"open_door\"", "action_block[0].correct.child[0].name = \"hide\"",
          "action_block[0].correct.child[0].parameter[0].key = \"path\"",
          "action_block[0].correct.child[0].parameter[1].value = \"500\"",
          "action_block[0].reaction[0].command.parameter[0].value = \"coin\"", "action_block[1].id = \"tap_hen\"",
          "environment_block[0].reaction[0].command.name = \"play_animation\"",
          "auto_action_block[1].command.parameter[0].value = \"reward\"", "scene_block[0].scene = \"SampleCloseup\"",
          "minigame_block[0].minigame = \"tiles\"", "scene_event_block[0].command.name = \"sleep\"",
          "group[0].member_count = 1", "cycle[0].loop_count = 1", "or_block[0].input_count = 2",
          "external_event_block[0].argument[0].key = \"source\""})
        EXPECT_EQ(CountLines(ofDump.out, std::string("script.level[0].scene[0].") + field), 1u) << field;
}

TEST_F(vxlevelCommand, TheSampleChecksClean)
{
    // With --werror a single warning would also change the exit code, so the sample has to be free
    // of both kinds of finding. The output must then be the summary line and nothing else.
    const SRun run = RunVxlevel({"--check", "--werror", VX_SAMPLE_LEVEL});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "0 errors, 0 warnings\n");
}

TEST_F(vxlevelCommand, TheCheckNamesEachTrapOnce)
{
    const SRun run = RunVxlevel({"--check", VXLEVEL_TRAPS});
    EXPECT_EQ(run.exitCode, 1);
    // Messages begin with the path of the file at fault, so the expected texts are put together
    // from the trap level's own folder.
    const std::string folder = fs::path(VXLEVEL_TRAPS).parent_path().string() + "/";
    const std::string yard = folder + "Yard.xml: scene 'Yard'";
    // Prefix shared by the findings about commands inside the one sequence block.
    const std::string commands = yard + "/scripts/auto_action_block 'commands'/commands/sequence/";
    // One entry for each finding, 13 errors and 18 warnings. The octal ones matter because the
    // value changes without any failure: read as octal, 0600 is 384 and 010 is 8. An object or
    // block may appear twice when it has two faults, as 'nameless' and 'deep' do. A trap added to
    // the fixture needs its line here and a new total in the summary below.
    const std::string lines[] = {
        yard + ": warning: attribute 'size': '0800' has a leading zero and reads as octal",
        yard + ": warning: attribute 'work_area': '0600' has a leading zero and reads as octal",
        yard + "/objects/image 'octal': warning: attribute 'color': '010' has a leading zero and reads as octal",
        yard + "/objects/image 'clear': warning: attribute 'color' is empty: the object is transparent",
        yard + "/objects/image 'five': warning: attribute 'color': '#255 1 2 3 4' holds more than four numbers: the "
               "rest is ignored",
        yard + "/objects/image 'early_begin': error: mask_begin has no drawn mask_end before it in the file: its "
               "run never closes",
        yard + "/objects/group 'g'/image 'lonely_end': error: mask_end has no drawn mask_begin after it in the file: "
               "it closes no run",
        yard + "/objects/image 'end_of_hidden': error: mask_end has no drawn mask_begin after it in the file: it "
               "closes no run",
        folder + "Copy.xml: scene 'Copy': error: guid 'Dup1' is the guid of scene 'Yard' too",
        std::string(VXLEVEL_TRAPS) + ": level 'TrapLevel': warning: 2 scenes set flag bit 0: only the first, "
                                     "'Yard', hosts the placeholders",
        folder + "NoGuid.xml: scene 'NoGuid': warning: the scene has no guid: its id is 0",
        folder + "LongGuid.xml: scene 'LongGuid': warning: guid 'ABCDEFGHIJKL' has 12 characters: from the twelfth "
                 "on they change nothing",
        folder + "OddGuid.xml: scene 'OddGuid': warning: guid 'a/b' holds characters other than 0-9, A-Z, a-z and "
                 "'+': they count as 0",
        yard + "/scripts/action_block 'nameless': warning: the block has no guid: its id is 0",
        yard + "/scripts/action_block 'nameless': error: object 'nothing' names no object of the scene",
        yard + "/scripts/auto_action_block 'again': error: guid 'B1' is the guid of block 'first' too",
        yard + "/scripts/or_block 'long': warning: guid 'ABCDEFGHIJKL' has 12 characters: from the twelfth on they "
               "change nothing",
        yard + "/scripts/or_block 'odd': warning: guid 'a-b' holds characters other than 0-9, A-Z, a-z and '+': "
               "they count as 0",
        yard + "/scripts/or_block 'odd'/inputs/input: error: input guid 'Nobody' names no block of the scene",
        yard + "/scripts/scene_event_block 'ev': warning: event 'opened' is neither 'open' nor 'close': the block "
               "runs on close",
        yard + "/scripts/auto_action_block 'two'/commands: warning: 2 commands: only the first, 'sleep', compiles "
               "(a sequence or parallel holds more)",
        yard + "/scripts/group 'outer'/column/group 'inner'/column/auto_action_block 'deep': warning: the block lies "
               "deeper than one column: it is never compiled",
        yard + "/scripts/group 'outer'/column/group 'inner'/column/auto_action_block 'deep': error: member guid "
               "'Deep1' names no block of the scene",
        commands + "dance: error: 'dance' is no registered command: it runs nothing",
        commands + "sleep: warning: sleep reads 1 parameter, not 0: it does nothing",
        commands + "sleep: warning: parameter 'time': 'soon' is no number, which sleep reads there",
        commands + "parallel/hide: error: hide path 'gone' names nothing: scene 'Yard' has no top-level object "
                   "'gone'",
        commands + "parallel/show: error: show path 'Nowhere/shown' names nothing: the level has no scene "
                   "'Nowhere'",
        commands + "parallel/play_animation: error: play_animation path 'g.missing' names nothing: group 'g' "
                   "has no child 'missing'",
        commands + "stop_video: error: stop_video object id 'inside' names nothing: scene 'Yard' has no "
                   "top-level object 'inside'",
        yard + "/scripts/action_block 'moo'/commands/play_sound: warning: play_sound reads its integer first, "
               "but 'sound' ('moo') comes first and 'time' ('2000') second: attributes are stored sorted by "
               "name, then child elements in order; name them in reading order, as 'a_time' and 'b_sound', or "
               "give them as child elements in that order",
    };
    // Exactly one, so a finding reported twice fails just like one that is absent.
    for (const std::string& line : lines)
        EXPECT_EQ(CountLines(run.out, line), 1u) << line;
    // The extra one is the summary line. Together with the loop above this rules out findings that
    // are not in the list: 31 entries mean 32 lines.
    EXPECT_EQ(Lines(run.out).size(), std::size(lines) + 1) << run.out;
    EXPECT_EQ(Lines(run.out).back(), "13 errors, 18 warnings");
    EXPECT_EQ(RunVxlevel({"--check", "--werror", VXLEVEL_TRAPS}).exitCode, 1);
}

TEST_F(vxlevelCommand, ALevelWithoutAPlaceholderHostDrawsAWarningThatWerrorTurnsIntoAFailure)
{
    // The scene has a guid and a size but no flags, which leaves the lack of a placeholder host as
    // the one thing to report.
    const std::string level = WriteLevel(
        "plain", {{"level.xml", "<?xml version=\"1.0\"?><level id=\"P\"><scenes><scene id=\"S\"/></scenes></level>"},
                  {"S.xml", "<?xml version=\"1.0\"?><scene id=\"S\" guid=\"S1\" size=\"8 6\"/>"}});
    const SRun run = RunVxlevel({"--check", level});
    // A warning alone keeps the exit code at 0; the same level with --werror at the end of the
    // test gives 1.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(CountLines(run.out, "level 'P': warning: no scene sets flag bit 0 to host the placeholders"), 1u);
    EXPECT_EQ(Lines(run.out).back(), "0 errors, 1 warnings");
    EXPECT_EQ(RunVxlevel({"--check", "--werror", level}).exitCode, 1);
}

TEST_F(vxlevelCommand, CommandsAreHeldToWhatTheRegisteredCommandOfTheirNameReads)
{
    // Three uses of one command: a correct one, one that names a scene the level does not have,
    // and one whose fade is no number. Flag bit 0 and the guids are set so that the scenes
    // themselves add no warnings to the totals.
    const std::string level = WriteLevel(
        "open", {{"level.xml", "<?xml version=\"1.0\"?><level id=\"O\"><scenes><scene id=\"S\"/><scene id=\"Far\"/>"
                               "</scenes></level>"},
                 {"S.xml", "<?xml version=\"1.0\"?><scene id=\"S\" guid=\"S1\" flags=\"1\"><scripts>"
                           "<auto_action_block guid=\"A\" id=\"a\"><commands><parallel>"
                           "<open_scene scene=\"Far\"/><open_scene scene=\"Gone\"/>"
                           "<open_scene scene=\"Far\" z_fade=\"slow\"/>"
                           "</parallel></commands></auto_action_block></scripts></scene>"},
                 {"Far.xml", "<?xml version=\"1.0\"?><scene id=\"Far\" guid=\"S2\"/>"}});
    const std::string command = "S.xml: scene 'S'/scripts/auto_action_block 'a'/commands/parallel/open_scene: ";
    {
        // A command that opens the scene it names, after an optional fade time; never built here.
        using qe::scripts::ParameterKind;
        // The check needs a creator to register but is not meant to build the command, so this one
        // returns an empty pointer.
        const qe::scripts::CCommandRegistry::Creator none = [](const qe::scripts::CCommandRecord&, qe::CScene&) {
            return std::unique_ptr<qe::scripts::CCommandBase>();
        };
        // Two parameter lists are accepted: a scene alone, or a scene and then a number.
        // Attributes are stored sorted by name, and "z_fade" sorts after "scene", which gives the
        // order of the second list. The registration is bound to this block, and the run after it
        // depends on its having ended.
        const vx::test::CScopedCommandRegistration openScene(
            "open_scene", {none, {{ParameterKind::Scene}, {ParameterKind::Scene, ParameterKind::Number}}});
        const SRun run = RunVxlevel({"--check", level});
        EXPECT_EQ(CountLines(run.out, command + "error: open_scene scene 'Gone' names nothing: the level has "
                                                "no scene 'Gone'"),
                  1u)
            << run.out;
        EXPECT_EQ(CountLines(run.out, command + "warning: parameter 'z_fade': 'slow' is no number, which "
                                                "open_scene reads there"),
                  1u)
            << run.out;
        // The correct use adds nothing, so the totals are one error for 'Gone' and one warning for
        // 'slow'.
        EXPECT_EQ(Lines(run.out).back(), "1 errors, 1 warnings");
    }
    // The same level with the command no longer registered. All three uses are now errors, and the
    // earlier two findings disappear, since without a registration there are no parameter lists to
    // hold the values against.
    const SRun unregistered = RunVxlevel({"--check", level});
    EXPECT_EQ(CountLines(unregistered.out, command + "error: 'open_scene' is no registered command: it runs nothing"),
              3u)
        << unregistered.out;
    EXPECT_EQ(Lines(unregistered.out).back(), "3 errors, 0 warnings");
}

TEST_F(vxlevelCommand, ACompilerRefusalIsAnError)
{
    // The scene is sound apart from one element that is no known kind of object, so the check has
    // a single error to report.
    const std::string level = WriteLevel(
        "bad", {{"level.xml", "<?xml version=\"1.0\"?><level id=\"B\"><scenes><scene id=\"S\"/></scenes></level>"},
                {"S.xml", "<?xml version=\"1.0\"?><scene id=\"S\" guid=\"S1\" flags=\"1\">"
                          "<objects><sprite id=\"x\"/></objects></scene>"}});
    const SRun run = RunVxlevel({"--check", level});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(CountLines(run.out, "S.xml: scene 'S'/objects/sprite 'x': error: 'sprite' is no object kind"), 1u);
    EXPECT_EQ(Lines(run.out).back(), "1 errors, 0 warnings");
    // Compiling the same sources must fail too, with 1 and not the 2 that a refused output name
    // gives, and must leave no output file.
    EXPECT_EQ(RunVxlevel({level, Out("_b_bad.xml")}).exitCode, 1);
    EXPECT_FALSE(fs::exists(Out("_b_bad.xml")));
}

} // namespace
