/*
 * Checks the script commands: reading numbers from text, building commands from records, and
 * running them frame by frame. Create turns a name with parameters, or a container record, into a
 * command for scene S; much of a command's effect already happens there, so tests look at the
 * objects both before and after the first frame. Frame then moves the clock and steps the command
 * once, and IsDone tells whether it has ended. Effects are read from the objects' alpha and flags,
 * from the calls noted by the recording audio manager and from the log.
 */
#include "QeFixture.h"
#include "ScriptRecords.h"

#include "support/RecordingAudioManager.h"
#include "support/ResTestSupport.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/CommandNumbers.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/ObjectPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::scripts;
using qe::layout::script::CommandKind;
using qe::test::ContainerCommand;
using qe::test::NamedCommand;

// Two scenes: "S" with the images "door", "lamp" (hidden) and "sign", and the group "doorgrp" holding "knob"
// and "knob.left"; "Hall" with the group "door" holding "knob". Commands run on the level's frame delta.
class ScriptCommand : public qe::test::CQeFixture
{
protected:
    ScriptCommand()
    {
        // The time system swallows its first 20 ms: frames count from here.
        m_Clock.Advance(20);
        // The commands take their time from the delta computed here, so without this step the
        // first frame of a test would come out shorter than asked for.
        m_Time.Advance();
        const std::string group =
            "<group id=\"doorgrp\"><image id=\"knob\"/><image id=\"knob.left\"/></group>";
        m_Data = LoadLevel(m_Sources.WriteLevel(
            "l", vx::test::LevelXml("L", "", {"S", "Hall"}),
            {{"S", vx::test::SceneXml("S", DefaultSceneAttributes,
                                      "<image id=\"door\"/><image id=\"lamp\" object_flags=\"2\"/>"
                                      "<image id=\"sign\"/>" +
                                          group)},
             {"Hall", vx::test::SceneXml("Hall", "guid=\"S2\"",
                                         "<group id=\"door\"><image id=\"knob\"/></group>")}}));
        EXPECT_TRUE(m_Data);
        m_Level = m_Data->CreateLevel(nullptr);
        // A plain pointer into the level, which owns the scene. It is valid until the destructor
        // resets the level.
        m_Scene = m_Level->GetScene(vx::IdString("S"));
    }
    ~ScriptCommand() override
    {
        // The level goes before the data it was made from. Both are reset here because m_Audio is
        // declared last and would otherwise be destroyed while the level still exists.
        m_Level.reset();
        m_Data.reset();
    }

    std::unique_ptr<CCommandBase> Create(const std::vector<uint8_t>& record)
    {
        // The bytes are kept until the test ends, as a sequence builds its later children when
        // their turn comes and not at once. When the outer vector grows, the inner ones are moved
        // with their buffers, so records handed out earlier stay where they are.
        m_Records.push_back(record);
        return CreateCommand(qe::test::RecordOf(m_Records.back()), *m_Scene);
    }
    std::unique_ptr<CCommandBase> Create(const std::string& name, const std::vector<std::string>& values)
    {
        return Create(NamedCommand(name, values));
    }
    // One frame of ms, then the command's step.
    void Frame(CCommandBase& command, int64_t ms)
    {
        // The order matters: the clock moves, the time system turns that into the frame's delta,
        // and the command then reads the delta. The scene is not updated here, so removals stay
        // queued unless a test calls its Update.
        m_Clock.Advance(ms);
        m_Time.Advance();
        command.Update();
    }
    // Dereferences the result unchecked, so the id has to name an object that is still in scene S.
    CSceneObject& Object(const char* id) const { return *m_Scene->FindObject(vx::IdString(id)); }

    vx::test::CInstalledManager m_Manager;
    std::unique_ptr<CLevelData> m_Data;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Scene = nullptr;
    std::vector<std::vector<uint8_t>> m_Records;
    vx::test::CRecordingAudioManager m_Audio{m_Time};
};

TEST(CommandNumbers, ReadTheLongestNumericPrefixAndHoldOutOfRangeValues)
{
    // isNumber, isInteger: whether the whole text (up to blanks that end it) reads as one.
    struct SCase
    {
        // A time is read as a number with fraction and exponent, cut to whole milliseconds and
        // held between 0 and INT32_MAX. An integer stops at the first character that is no digit
        // and keeps its sign. So "1e3" is the time 1000 but the integer 1, and "-7" is the time 0
        // but the integer -7.
        const char* text;
        int32_t time;
        int32_t integer;
        bool isNumber;
        bool isInteger;
    };
    const SCase cases[] = {
        {"500", 500, 500, true, true},
        {"2.9", 2, 2, true, false},
        {" +12abc", 12, 12, false, false},
        {"\t+12 ", 12, 12, true, true},
        {"-7", 0, -7, true, true},
        {".5", 0, 0, true, false},
        {"x1", 0, 0, false, false},
        {"", 0, 0, false, false},
        {" ", 0, 0, false, false},
        {"1e3", 1000, 1, true, false},
        {"1e20", INT32_MAX, 1, true, false},
        {"inf", INT32_MAX, 0, false, false},
        {"-inf", 0, 0, false, false},
        {"nan", 0, 0, false, false},
        {"1e999", INT32_MAX, 1, true, false},
        {"1e-999", 0, 1, true, false},
        {"99999999999", INT32_MAX, INT32_MAX, true, true},
        {"-99999999999", 0, INT32_MIN, true, true},
        {"999999999999999999999999", INT32_MAX, INT32_MAX, true, true},
        {"12 34", 12, 12, false, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(ReadTimeMs(c.text), c.time) << c.text;
        EXPECT_EQ(ReadInteger(c.text), c.integer) << c.text;
        // Holds for the text "nan" too. A NaN let through here would make each later comparison
        // with it false, including those that hold a value in its range.
        EXPECT_FALSE(std::isnan(ReadNumber(c.text))) << c.text;
        EXPECT_EQ(IsNumber(c.text), c.isNumber) << c.text;
        EXPECT_EQ(IsInteger(c.text), c.isInteger) << c.text;
    }
}

TEST_F(ScriptCommand, HideFadesOutOverItsTimeThenHidesTheObjectInTheFrameItEnds)
{
    std::unique_ptr<CCommandBase> hide = Create("hide", {"door", "500"});
    CSceneObject& door = Object("door");
    // The fade starts when the command is created: full alpha is set before any frame has passed.
    EXPECT_FLOAT_EQ(door.m_Alpha, 1.0f);
    Frame(*hide, 250);
    // 250 of the 500 ms are left, which is half. The alpha follows the time left over the whole
    // time.
    EXPECT_FLOAT_EQ(door.m_Alpha, 0.5f);
    EXPECT_FALSE(hide->IsDone());
    Frame(*hide, 400); // more than what is left
    EXPECT_TRUE(hide->IsDone());
    // At the end the alpha is unset and not left at 0. The hidden flag alone keeps the object out
    // of sight from then on.
    EXPECT_EQ(door.m_Alpha, CSceneObject::NoAlpha);
    EXPECT_TRUE(door.HasAnyFlag(CSceneObject::FlagHidden));
}

TEST_F(ScriptCommand, ShowClearsTheHiddenFlagAtOnceAndFadesIn)
{
    std::unique_ptr<CCommandBase> show = Create("show", {"lamp", "200"});
    CSceneObject& lamp = Object("lamp");
    // The flag has to go at the start, since a hidden object is not drawn and the fade could not
    // be seen. Alpha 0 takes its place, and after 50 of 200 ms it has risen to 0.25.
    EXPECT_FALSE(lamp.HasAnyFlag(CSceneObject::FlagHidden));
    EXPECT_FLOAT_EQ(lamp.m_Alpha, 0.0f);
    Frame(*show, 50);
    EXPECT_FLOAT_EQ(lamp.m_Alpha, 0.25f);
    Frame(*show, 150);
    EXPECT_TRUE(show->IsDone());
    EXPECT_EQ(lamp.m_Alpha, CSceneObject::NoAlpha);
}

TEST_F(ScriptCommand, AFadeWhoseObjectLeavesItsSceneEndsWithoutTouchingIt)
{
    struct SCase
    {
        const char* name;
        const char* target;
    };
    for (const SCase& c : {SCase{"hide", "door"}, SCase{"show", "lamp"}})
    {
        const char* const name = c.name;
        CSceneObject& target = Object(c.target);
        std::unique_ptr<CCommandBase> fade = Create(name, {c.target, "500"});
        Frame(*fade, 100);
        ASSERT_FALSE(fade->IsDone()) << name;
        // The removal is queued, and the update carries it out in the middle of the fade, with 400
        // ms left. The reference target must not be used after that. The fade has to notice the
        // loss by itself and end at its next step.
        m_Scene->RemoveObject(&target);
        m_Scene->Update(); // deletes the object
        Frame(*fade, 100);
        EXPECT_TRUE(fade->IsDone()) << name;
    }
}

TEST_F(ScriptCommand, HideAndShowThatChangeNothingAreDoneAtOnce)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> values;
        const char* object;
        bool hiddenAfter;
    };
    // The cases run in one scene and build on each other. The door must stay visible until the
    // sixth case hides it, and the lamp must stay hidden until the last one shows it, so a new
    // case has to fit its place in the list.
    const SCase cases[] = {
        {"hide", {"lamp", "500"}, "lamp", true},       // already hidden
        {"show", {"door", "500"}, "door", false},      // already visible
        {"hide", {"door", "500", "x"}, "door", false}, // three parameters
        {"hide", {}, "door", false},
        {"hide", {"nothing"}, "door", false},
        {"hide", {"door"}, "door", true},       // no time: at once
        {"hide", {"sign", "-5"}, "sign", true}, // a time below 0: at once
        {"show", {"lamp"}, "lamp", false},
    };
    for (const SCase& c : cases)
    {
        std::unique_ptr<CCommandBase> command = Create(c.name, c.values);
        EXPECT_TRUE(command->IsDone()) << c.name << " " << c.values.size();
        EXPECT_EQ(Object(c.object).HasAnyFlag(CSceneObject::FlagHidden), c.hiddenAfter) << c.name;
        EXPECT_EQ(Object(c.object).m_Alpha, CSceneObject::NoAlpha) << c.name;
    }
}

TEST_F(ScriptCommand, SleepLastsItsWholeMillisecondsAndIgnoresTimesBelowATenth)
{
    struct SCase
    {
        std::vector<std::string> values;
        bool doneAtOnce;
        // 0 for commands that are done when created, 1 for one that ends with its first step even
        // if no time passes, and -1 for one that is still running after 100000 ms.
        int64_t lastsMs; // frames of 100 ms until done
    };
    const SCase cases[] = {
        {{"0.05"}, true, 0}, {{"0.5"}, false, 1}, {{"1000"}, false, 1000}, {{"1e20"}, false, -1},
        {{"nan"}, true, 0},  {{}, true, 0},       {{"5", "6"}, true, 0},
    };
    for (const SCase& c : cases)
    {
        std::unique_ptr<CCommandBase> sleep = Create("sleep", c.values);
        EXPECT_EQ(sleep->IsDone(), c.doneAtOnce) << (c.values.empty() ? "" : c.values[0]);
        if (c.doneAtOnce)
            continue;
        // Steps to one millisecond before the end, then over it: 1000 is still running after 999
        // and done after 1 more. For 0.5 this is a frame of 0 ms, which already ends it, because
        // it has no whole millisecond to wait for and yet was not done at creation.
        Frame(*sleep, c.lastsMs > 0 ? c.lastsMs - 1 : 100000);
        EXPECT_EQ(sleep->IsDone(), c.lastsMs == 1) << c.values[0];
        if (c.lastsMs > 1)
        {
            Frame(*sleep, 1);
            EXPECT_TRUE(sleep->IsDone()) << c.values[0];
        }
    }
}

TEST_F(ScriptCommand, PlaySoundWithATimeFadesTheSoundOutOnceTheTimeHasPassed)
{
    m_Audio.AddSound("hen", 5000);
    std::unique_ptr<CCommandBase> play = Create("play_sound", {"2000", "hen"});
    ASSERT_EQ(m_Audio.LiveIds().size(), 1u);
    // The id the audio manager gave to this sound. The stop at the end has to name it, so that
    // another sound would not be cut off.
    const int32_t id = m_Audio.LiveIds().front();
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound hen -2 -2 -2 -2"}));
    // One millisecond short of the 2000 must leave the sound alone, and the next one ends it.
    Frame(*play, 1999);
    EXPECT_FALSE(play->IsDone());
    Frame(*play, 1);
    EXPECT_TRUE(play->IsDone());
    EXPECT_EQ(m_Audio.CallTexts().back(), "StopSound " + std::to_string(id) + " 300");
}

TEST_F(ScriptCommand, PlaySoundReadsItsParametersByPosition)
{
    struct SCase
    {
        std::vector<std::string> values;
        std::vector<std::string> calls;
        bool doneAtOnce;
    };
    // One value is the sound and two are the time and the sound. A time of -1 plays without
    // waiting, while a text that is no number reads as 0 and still waits for a frame. The time
    // beyond the int32 range is held at its upper end. No parameters or three of them play
    // nothing.
    const SCase cases[] = {
        {{"hen"}, {"PlaySound hen -2 -2 -2 -2"}, true},
        {{"-1", "hen"}, {"PlaySound hen -2 -2 -2 -2"}, true},
        // A sound first and a time second: the time names the sound, and the sound reads as time 0.
        {{"hen", "2000"}, {"PlaySound 2000 -2 -2 -2 -2"}, false},
        {{"99999999999", "hen"}, {"PlaySound hen -2 -2 -2 -2"}, false},
        {{}, {}, true},
        {{"1", "2", "3"}, {}, true},
    };
    for (const SCase& c : cases)
    {
        m_Audio.ClearCalls();
        std::unique_ptr<CCommandBase> play = Create("play_sound", c.values);
        EXPECT_EQ(m_Audio.CallTexts(), c.calls) << c.values.size();
        EXPECT_EQ(play->IsDone(), c.doneAtOnce) << c.values.size();
    }
}

TEST_F(ScriptCommand, PlaySoundWithATimeOfZeroOrLessStopsAtTheFirstFrame)
{
    // "hen" stands in the place of the time and reads as 0, so the command is not done at
    // creation, and any first frame is enough to end it and to send the stop.
    std::unique_ptr<CCommandBase> play = Create("play_sound", {"hen", "2000"});
    Frame(*play, 16);
    EXPECT_TRUE(play->IsDone());
    EXPECT_EQ(m_Audio.CallsStartingWith("StopSound").size(), 1u);
}

TEST_F(ScriptCommand, PlayAnimationLastsTheTimeGivenOrEndsAtOnceOnObjectsThatDoNotPlay)
{
    std::unique_ptr<CCommandBase> image = Create("play_animation", {"door", "300"});
    // With a time given, the command waits that long even though the door has no frame animation
    // to play.
    EXPECT_FALSE(image->IsDone());
    Frame(*image, 300);
    EXPECT_TRUE(image->IsDone());
    // A group does not play and an unknown name finds nothing, so the 300 ms are not waited for.
    EXPECT_TRUE(Create("play_animation", {"doorgrp", "300"})->IsDone());
    EXPECT_TRUE(Create("play_animation", {"nothing", "300"})->IsDone());
    EXPECT_TRUE(Create("play_animation", {})->IsDone());
    // An image without a frame animation lasts nothing by itself.
    std::unique_ptr<CCommandBase> own = Create("play_animation", {"door"});
    Frame(*own, 16);
    EXPECT_TRUE(own->IsDone());
}

TEST_F(ScriptCommand, StopVideoOnAnythingButAVideoIsDoneAtOnce)
{
    // The door is an image, so there is no video to stop and nothing to wait for.
    EXPECT_TRUE(Create("stop_video", {"door"})->IsDone());
    EXPECT_TRUE(Create("stop_video", {})->IsDone());
}

TEST_F(ScriptCommand, EveryCommandDoesNothingWithAParameterCountItsRegistrationLacks)
{
    // Each value would have an effect in a form the command reads.
    const std::pair<const char*, const char*> commands[] = {
        {"hide", "door"},      {"show", "lamp"},           {"sleep", "100"},
        {"play_sound", "hen"}, {"play_animation", "door"}, {"stop_video", "door"}};
    for (const auto& [name, value] : commands)
    {
        // The accepted parameter counts are taken from the registration and not written down here,
        // so the loop follows when a command gains a form.
        const CCommandRegistry::SCommand* const registered = GetCommandRegistry().Find(name);
        ASSERT_NE(registered, nullptr) << name;
        for (uint32_t count = 0; count <= CCommandParameters::MaxParameters; ++count)
        {
            if (registered->parameters.Reads(count))
                continue;
            m_Audio.ClearCalls();
            // The value is repeated to fill the count. With one parameter too many the command
            // must do nothing at all, rather than read those it knows and ignore the rest.
            EXPECT_TRUE(Create(name, std::vector<std::string>(count, value))->IsDone())
                << name << " " << count;
            EXPECT_TRUE(m_Audio.CallTexts().empty()) << name << " " << count;
            // The door starts visible and the lamp hidden, and hide and show are aimed at just
            // these two. If either command acted on a wrong count, its flag would flip and show up
            // here.
            EXPECT_FALSE(Object("door").HasAnyFlag(CSceneObject::FlagHidden)) << name << " " << count;
            EXPECT_TRUE(Object("lamp").HasAnyFlag(CSceneObject::FlagHidden)) << name << " " << count;
        }
    }
}

TEST_F(ScriptCommand, AFrameDeltaLongerThanWhatIsLeftEndsTheCommandWithoutGoingBelowZero)
{
    std::unique_ptr<CCommandBase> sleep = Create("sleep", {"100"});
    // 5000 ms pass where 100 are left. The time left has to stop at 0, since a negative rest could
    // miss an end that waits for exactly nothing left.
    Frame(*sleep, 5000);
    EXPECT_TRUE(sleep->IsDone());
}

TEST_F(ScriptCommand, ObjectPathsNameTopLevelObjectsGroupChildrenAndOtherScenes)
{
    CScene& hall = *m_Level->GetScene(vx::IdString("Hall"));
    // Fetches the expected child without the path code under test. The cast is unchecked, so the
    // first id has to name a group.
    const auto child = [](CScene& scene, const char* group, const char* id) {
        return static_cast<CGroupObject*>(scene.FindObject(vx::IdString(group)))->FindChild(vx::IdString(id));
    };
    struct SCase
    {
        const char* path;
        CSceneObject* expected;
    };
    // The part before a slash picks the scene, and the first dot separates the group from its
    // child. Later dots belong to the child's id, so "doorgrp.knob.left" is the child "knob.left".
    // "door" is an image in S but a group in Hall, hence "door.knob" resolves only with the scene
    // in front.
    const SCase cases[] = {
        {"door", &Object("door")},
        {"doorgrp.knob", child(*m_Scene, "doorgrp", "knob")},
        {"doorgrp.knob.left", child(*m_Scene, "doorgrp", "knob.left")},
        {"Hall/door.knob", child(hall, "door", "knob")},
        {"Hall/door", hall.FindObject(vx::IdString("door"))},
        {"Nowhere/door", nullptr},
        {"door.knob", nullptr}, // "door" of this scene is no group
        {"nothing", nullptr},
        {"doorgrp.nothing", nullptr},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(ResolveObjectPath(*m_Scene, c.path), c.expected) << c.path;
    }
}

TEST_F(ScriptCommand, ASequenceRunsItsChildrenOneAfterAnotherAndAParallelTogether)
{
    // The same two fades go into both containers: one after the other they need 100 + 300 ms,
    // together 300.
    const std::vector<std::vector<uint8_t>> hides{NamedCommand("hide", {"door", "100"}),
                                                  NamedCommand("hide", {"sign", "300"})};
    std::unique_ptr<CCommandBase> sequence = Create(ContainerCommand(CommandKind::Sequence, hides));
    EXPECT_FLOAT_EQ(Object("door").m_Alpha, 1.0f);
    EXPECT_EQ(Object("sign").m_Alpha, CSceneObject::NoAlpha); // not built yet
    // Ends the first fade. The next child is built within the same step, but it does not use any
    // of that frame's time: the sign is at full alpha and needs its whole 300 ms afterwards.
    Frame(*sequence, 100);
    EXPECT_TRUE(Object("door").HasAnyFlag(CSceneObject::FlagHidden));
    EXPECT_FLOAT_EQ(Object("sign").m_Alpha, 1.0f);
    Frame(*sequence, 300);
    EXPECT_TRUE(sequence->IsDone());
    EXPECT_TRUE(Object("sign").HasAnyFlag(CSceneObject::FlagHidden));

    // Without a time, show does its work on creation, so the returned command can be dropped. Both
    // objects have to be visible again, as hiding a hidden one would be done at once.
    Create("show", {"door"});
    Create("show", {"sign"});
    std::unique_ptr<CCommandBase> parallel = Create(ContainerCommand(CommandKind::Parallel, hides));
    Frame(*parallel, 100);
    EXPECT_TRUE(Object("door").HasAnyFlag(CSceneObject::FlagHidden));
    EXPECT_FALSE(parallel->IsDone());
    // 100 + 200 ms reach the end of the longer fade. The parallel is done with its last child, not
    // with its first.
    Frame(*parallel, 200);
    EXPECT_TRUE(parallel->IsDone());
}

TEST_F(ScriptCommand, ContainersSkipChildrenThatCanNotBeBuiltAndEmptyOnesAreDoneAtOnce)
{
    // "jump" is not a registered command. The container has to pass over it and still run the
    // sleep, so it lasts 50 ms and does not fail or end at once.
    const std::vector<std::vector<uint8_t>> children{NamedCommand("jump", {}), NamedCommand("sleep", {"50"})};
    for (const CommandKind kind : {CommandKind::Sequence, CommandKind::Parallel})
    {
        EXPECT_TRUE(Create(ContainerCommand(kind, {}))->IsDone());
        std::unique_ptr<CCommandBase> container = Create(ContainerCommand(kind, children));
        EXPECT_FALSE(container->IsDone());
        Frame(*container, 50);
        EXPECT_TRUE(container->IsDone());
    }
    // One message for each of the two containers with children; the empty ones have nothing to
    // report.
    EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'jump'"), 2u);
}

TEST_F(ScriptCommand, AnUnknownNameIsReportedAndBuildsNothing)
{
    // Created directly, an unknown command is a null pointer, so a caller has to check the result
    // before using it.
    EXPECT_EQ(Create("open_scene", {"Hall"}), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'open_scene'"), 1u);
}

TEST_F(ScriptCommand, CommandsRunOnTheFrameDeltaWhileTheLevelClockIsPaused)
{
    // Paused before the command is created, so the 100 ms can only come from the time system's
    // frame delta. A command that ran on the level's clock would not end here.
    m_Level->GetClock().Pause();
    std::unique_ptr<CCommandBase> sleep = Create("sleep", {"100"});
    Frame(*sleep, 100);
    EXPECT_TRUE(sleep->IsDone());
}

} // namespace
