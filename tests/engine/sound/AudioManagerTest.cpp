/*
 * Runs a table of named scenarios against the audio manager, with a fresh fixture for every row. A
 * row's function adds sound types, plays them and moves time with Step, then compares the
 * manager's answers with the state of the fake source. Nothing changes between steps except
 * through direct calls, so a scenario can tell what a call does at once from what the next update
 * does. After the row has run, a shared check asks the pool whether a source was released twice.
 * Rows that look at Source() depend on the order of plays, because it follows the latest source
 * handed out.
 */
#include "AudioManagerFixture.h"

#include <cmath>
#include <functional>

namespace vx::sound
{
namespace
{

using FakeState = test::CFakeSoundSource::EState;

// A row of the table. Rows share no state, so they can be reordered or run alone.
struct SManagerCase
{
    // Becomes part of the test's name, so googletest needs it unique and made of letters, digits
    // and underscores.
    const char* name;
    // Must return nothing, since ASSERT macros leave their function with a plain return.
    std::function<void(AudioManagerFixture&)> run;
};

// Googletest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const SManagerCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class AudioManagerCaseTest : public AudioManagerFixture, public testing::WithParamInterface<SManagerCase>
{
};

TEST_P(AudioManagerCaseTest, BehavesAsTheTableSays)
{
    // A failed ASSERT inside a row leaves that row's function but not this body, so the release
    // check below still runs.
    GetParam().run(*this);
    EXPECT_EQ(m_Pool.m_DoubleReleases, 0);
}

// Plays the one sound a type allows, stops it at once among the calls of `stop`, and checks that the stopped
// sound holds no place, neither while it is still listed nor after its removal.
void ExpectAStoppedSoundHoldsNoPlace(AudioManagerFixture& f, const std::function<void(int32_t)>& stop)
{
    // With a single place, the second play below can succeed only if the stopped sound has given
    // its place up.
    f.AddType("snd", {{"max_concurrent_sound_play", "1"}});
    const int32_t id = f.Play("snd");
    stop(id);
    // No step has run since the stop, so this play meets the old sound before an update could
    // remove it.
    const int32_t next = f.Play("snd");
    EXPECT_NE(next, 0);
    // The update drops the stopped sound and must leave the new one alone.
    f.Step(16);
    EXPECT_FALSE(f.m_Audio.HasSound(id));
    EXPECT_TRUE(f.m_Audio.HasSound(next));
}

const SManagerCase s_Cases[] = {
    {"a_maximum_of_0_never_plays",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"max_concurrent_sound_play", "0"}});
         EXPECT_EQ(f.Play("snd"), 0);
         // The refusal comes before a source is asked for, so the pool stays untouched.
         EXPECT_EQ(f.m_Pool.m_Acquires, 0);
     }},
    {"a_third_play_of_two_waits_for_a_pause",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"max_concurrent_sound_play", "2"}});
         const int32_t first = f.Play("snd");
         EXPECT_NE(first, 0);
         EXPECT_NE(f.Play("snd"), 0);
         EXPECT_EQ(f.Play("snd"), 0);
         // A paused sound does not count towards the maximum: two playing refuse a third, but with
         // one of them paused a single place is taken and the next play fits.
         f.m_Audio.PauseSound(first, true);
         EXPECT_NE(f.Play("snd"), 0);
     }},
    {"a_sound_stopped_while_all_are_paused_frees_its_place_after_the_resume",
     [](AudioManagerFixture& f)
     {
         ExpectAStoppedSoundHoldsNoPlace(f,
                                         [&f](int32_t id)
                                         {
                                             f.m_Audio.PauseAll(true);
                                             f.m_Audio.StopSound(id, 0.0f);
                                             // The resume must not count the stopped sound as
                                             // playing again, or the next play would find the only
                                             // place taken.
                                             f.m_Audio.PauseAll(false);
                                         });
     }},
    {"a_sound_stopped_then_started_in_one_frame_frees_its_place",
     [](AudioManagerFixture& f)
     {
         ExpectAStoppedSoundHoldsNoPlace(f,
                                         [&f](int32_t id)
                                         {
                                             f.m_Audio.StopSound(id, 0.0f);
                                             // Starting the id again in the same frame does not
                                             // revive it: the helper still expects it gone after
                                             // the next step.
                                             f.m_Audio.StartSound(id, -2.0f, -2.0f, -2, -2, -2.0f);
                                         });
     }},
    {"a_paused_sound_resumed_after_its_stop_frees_its_place",
     [](AudioManagerFixture& f)
     {
         ExpectAStoppedSoundHoldsNoPlace(f,
                                         [&f](int32_t id)
                                         {
                                             f.m_Audio.PauseSound(id, true);
                                             f.m_Audio.StopSound(id, 0.0f);
                                             // The pause gave the place back and a resume would
                                             // normally take it again. With the stop in between it
                                             // must not.
                                             f.m_Audio.PauseSound(id, false);
                                         });
     }},
    {"a_nan_volume_is_0_for_a_type_a_sound_and_a_start",
     [](AudioManagerFixture& f)
     {
         // NaN makes ordered comparisons false, so it can slip through a plain clamp. These checks
         // pin it to 0 on the ways a volume comes in.
         const float nan = std::nanf("");
         EXPECT_EQ(f.AddType("quiet", {{"volume", "nan"}}).GetVolume(), 0.0f);
         const int32_t id = f.Play("quiet");
         EXPECT_EQ(f.Source().m_Gain, 0.0f);
         f.AddType("snd");
         const int32_t loud = f.Play("snd");
         f.m_Audio.SetVolume(loud, nan, 0.0f, 0.0f);
         EXPECT_EQ(f.m_Audio.GetVolume(loud), 0.0f);
         // Raises the volume to 50 first, so that the 0 read below comes from the change by NaN
         // and not from the set before it.
         f.m_Audio.SetVolume(loud, 50.0f, 0.0f, 0.0f);
         f.m_Audio.ChangeVolume(loud, nan, 0.0f, 0.0f);
         EXPECT_EQ(f.m_Audio.GetVolume(loud), 0.0f);
         EXPECT_TRUE(f.m_Audio.StartSound(id, -2.0f, nan, -2, -2, -2.0f));
         EXPECT_EQ(f.m_Audio.GetVolume(id), 0.0f);
         EXPECT_EQ(f.Source().m_Gain, 0.0f);
     }},
    {"a_delay_refuses_plays_closer_than_it_but_not_the_first",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"concurrent_sound_play_delay", "100"}});
         EXPECT_NE(f.Play("snd"), 0);
         f.Step(60);
         EXPECT_EQ(f.Play("snd"), 0);
         // The refused play does not restart the delay: this one comes 60 + 50 = 110 ms after the
         // first, past the 100, though just 50 ms after the refusal.
         f.Step(50);
         EXPECT_NE(f.Play("snd"), 0);
     }},
    {"a_delay_of_0_allows_two_plays_in_one_millisecond_and_a_negative_one_tests_nothing",
     [](AudioManagerFixture& f)
     {
         f.AddType("zero", {{"concurrent_sound_play_delay", "0"}});
         f.AddType("none", {{"concurrent_sound_play_delay", "-1"}});
         // Both plays of a name fall in the same millisecond, as no step runs between them. A gap
         // of 0 ms satisfies a delay of 0.
         for (const char* name : {"zero", "zero", "none", "none"})
             EXPECT_NE(f.Play(name), 0) << name;
     }},
    {"a_play_while_audio_time_is_paused_starts_paused",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         // Pauses the time and not the sound, so the manager has to notice it when the play comes.
         f.m_Time.GetRootGroup().Pause();
         const int32_t id = f.Play("snd");
         EXPECT_TRUE(f.m_Audio.IsSoundPaused(id));
         EXPECT_EQ(f.Source().m_State, FakeState::Paused);
         f.m_Audio.PauseAll(false);
         EXPECT_FALSE(f.m_Audio.IsSoundPaused(id));
         EXPECT_EQ(f.Source().m_State, FakeState::Playing);
     }},
    {"pauses_are_counted_and_a_group_pause_does_not_stack",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"type", "music"}});
         const int32_t id = f.Play("snd");
         f.m_Audio.PauseSound(id, true);
         f.m_Audio.PauseSound(id, true);
         // Two pauses make a count of 2 and this group resume takes it to 1, so the sound stays
         // paused.
         f.m_Audio.PauseGroup(IdString("music"), false);
         EXPECT_TRUE(f.m_Audio.IsSoundPaused(id));
         // The sound is already paused, so the group pause adds nothing and the count stays 1. The
         // single resume below then reaches 0; had the pause stacked, the sound would still be
         // held.
         f.m_Audio.PauseGroup(IdString("music"), true);
         f.m_Audio.PauseSound(id, false);
         EXPECT_FALSE(f.m_Audio.IsSoundPaused(id));
         EXPECT_EQ(f.Source().m_State, FakeState::Playing);
     }},
    {"resuming_at_the_delay_stops_the_sound",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"concurrent_sound_play_delay", "100"}});
         const int32_t first = f.Play("snd");
         // The 200 ms gap carries the second play past the 100 ms delay, so both copies are alive
         // before the pause.
         f.Step(200);
         const int32_t second = f.Play("snd");
         f.m_Audio.PauseAll(true);
         f.Step(200);
         f.m_Audio.PauseAll(false);
         // The update after the resume removes the copy that was stopped. The earlier play is the
         // one that lives on.
         f.Step(16);
         EXPECT_TRUE(f.m_Audio.HasSound(first));
         EXPECT_FALSE(f.m_Audio.HasSound(second));
     }},
    {"a_stop_with_a_fade_lowers_the_volume_and_removes_the_sound_the_frame_after",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.StopSound(id, 500.0f);
         // Half of the 500 ms fade has passed, so the volume has gone from 100 to 50.
         f.Step(250);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 50.0f);
         f.Step(250);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 0.0f);
         // The fade has reached 0 in this update, but the sound stays listed until the next one,
         // which also gives its source back.
         EXPECT_TRUE(f.m_Audio.HasSound(id));
         f.Step(16);
         EXPECT_FALSE(f.m_Audio.HasSound(id));
         EXPECT_EQ(f.m_Pool.InUse(), 0);
     }},
    {"a_group_stop_keeps_the_volume_and_cuts_off_on_time",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"type", "music"}});
         const int32_t id = f.Play("snd");
         f.m_Audio.StopGroup(IdString("music"), 500.0f);
         // One millisecond before the end the volume is still 100: a group stop sets a time to end
         // and does not fade, unlike StopSound with a duration.
         f.Step(499);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 100.0f);
         f.Step(1);
         // The step of 1 reaches the 500 ms and this further update removes the sound.
         f.Step(16);
         EXPECT_FALSE(f.m_Audio.HasSound(id));
     }},
    {"a_repeat_count_of_3_plays_three_times",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"repeat_count", "3"}});
         const int32_t id = f.Play("snd");
         for (int play = 0; play < 3; ++play)
         {
             EXPECT_TRUE(f.m_Audio.HasSound(id)) << play;
             // Source() has to be asked again on every turn, since a restart takes a new source
             // from the pool.
             f.Source().PlayOut();
             f.Step(16);
         }
         f.Step(16);
         EXPECT_FALSE(f.m_Audio.HasSound(id));
         // The first play and two restarts make three. The third pass ends without another.
         EXPECT_EQ(f.m_Pool.m_Acquires, 3);
     }},
    {"a_negative_repeat_count_loops_until_stopped",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.m_Audio.PlaySound(IdString("snd"), -2.0f, -2.0f, -2, -1, -2.0f);
         // The -1 is kept in 8 bits and reads back as 255. The source loops by itself, so the pool
         // is asked once.
         EXPECT_EQ(f.m_Audio.GetRepeatCount(id), 255);
         EXPECT_TRUE(f.Source().m_Looping);
         f.Step(16);
         EXPECT_TRUE(f.m_Audio.HasSound(id));
         EXPECT_EQ(f.m_Pool.m_Acquires, 1);
     }},
    {"a_repeat_count_of_0_plays_once_then_loops",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"repeat_count", "0"}});
         const int32_t id = f.Play("snd");
         EXPECT_FALSE(f.Source().m_Looping);
         f.Source().PlayOut();
         f.Step(16);
         // The end of the first pass leads to a restart on a second source, this time looping. The
         // count then reads 255, as 0 less one does in 8 bits.
         EXPECT_EQ(f.m_Pool.m_Acquires, 2);
         EXPECT_TRUE(f.Source().m_Looping);
         EXPECT_EQ(f.m_Audio.GetRepeatCount(id), 255);
     }},
    {"the_position_of_a_loop_stays_within_its_pass",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.m_Audio.PlaySound(IdString("snd"), -2.0f, -2.0f, -2, -1, -2.0f);
         f.Source().m_Position = 4.5;
         // The source counts seconds over all passes while the manager answers in milliseconds
         // within one: 4500 less two passes of 2000 leaves 500.
         EXPECT_NEAR(f.m_Audio.GetPosition(id), 500.0, 0.001);
         EXPECT_DOUBLE_EQ(f.m_Audio.GetDuration(id), 2000.0);
     }},
    {"the_position_is_left_as_it_is_when_the_duration_is_0",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         // Set before the play, so that the source is handed out with it. With no length there is
         // no pass to wrap into, and 4.5 s stays 4500.
         f.m_Pool.m_Duration = 0.0;
         const int32_t id = f.Play("snd");
         f.Source().m_Position = 4.5;
         EXPECT_DOUBLE_EQ(f.m_Audio.GetPosition(id), 4500.0);
     }},
    {"a_sound_that_lost_its_source_seeks_nothing",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"repeat_count", "2"}});
         const int32_t id = f.Play("snd");
         f.Source().PlayOut();
         // With no free source the restart for the second pass fails, yet the sound is still
         // listed after this update.
         f.m_Pool.m_Free = 0;
         f.Step(16);
         ASSERT_TRUE(f.m_Audio.HasSound(id));
         // True says that the sound is known, not that something moved. The id after it belongs to
         // no sound and gives false.
         EXPECT_TRUE(f.m_Audio.SetPosition(id, 1.0f));
         EXPECT_EQ(f.m_Audio.GetPosition(id), 0.0);
         EXPECT_FALSE(f.m_Audio.SetPosition(id + 1, 1.0f));
     }},
    {"the_duration_by_name_is_unknown_until_a_first_start",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         // A known type that has not started gives -1, while an unknown name gives 0. The first
         // start fills in the real length.
         EXPECT_EQ(f.m_Audio.GetDuration(IdString("snd")), -1.0);
         EXPECT_EQ(f.m_Audio.GetDuration(IdString("absent")), 0.0);
         f.Play("snd");
         EXPECT_EQ(f.m_Audio.GetDuration(IdString("snd")), 2000.0);
     }},
    {"group_volumes_are_clamped_and_unknown_groups_are_full",
     [](AudioManagerFixture& f)
     {
         f.m_Audio.SetGroupVolume(IdString("ambience"), 150.0f);
         EXPECT_EQ(f.m_Audio.GetGroupVolume(IdString("ambience")), 100.0f);
         EXPECT_EQ(f.m_Audio.GetGroupVolume(IdString("never_set")), 100.0f);
     }},
    {"applying_the_sound_state_changes_nothing_audible",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"volume", "70"}});
         const int32_t id = f.Play("snd");
         EXPECT_TRUE(f.m_Audio.ApplySoundState(id, 2.0f));
         EXPECT_EQ(f.m_Audio.Exists(id), 1.0f);
         EXPECT_FLOAT_EQ(f.Source().m_Gain, 0.7f);
         EXPECT_EQ(f.Source().m_State, FakeState::Playing);
     }},
    {"a_volume_ramp_runs_on_audio_time_and_a_second_one_replaces_it",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.SetVolume(id, 50.0f, 1000.0f, 0.0f);
         f.Step(500);
         // Halfway from 100 to 50 over 1000 ms is 75, and the source's gain follows as 0.75.
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 75.0f);
         EXPECT_FLOAT_EQ(f.Source().m_Gain, 0.75f);
         f.Step(500);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 50.0f);
         f.Step(500);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 50.0f);
         f.m_Audio.SetVolume(id, 0.0f, 1000.0f, 0.0f);
         f.Step(500);
         // The ramp to 0 is half done here. If it lived on, the next 500 ms would pull the volume
         // away from 80.
         f.m_Audio.SetVolume(id, 80.0f, 0.0f, 0.0f);
         f.Step(500);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 80.0f);
     }},
    {"two_volume_changes_add_up",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.ChangeVolume(id, -20.0f, 1000.0f, 0.0f);
         f.m_Audio.ChangeVolume(id, -20.0f, 1000.0f, 0.0f);
         f.Step(1000);
         // Relative changes run side by side, so 100 - 20 - 20 = 60, whereas a second SetVolume
         // replaces the first.
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 60.0f);
     }},
    {"a_delayed_change_of_no_duration_comes_whole_at_its_time",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.ChangeVolume(id, -30.0f, 0.0f, 200.0f);
         f.Step(100);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 100.0f);
         f.Step(100);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 70.0f);
         // A further step shows that the change is applied once: a repeat would give 40.
         f.Step(100);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 70.0f);
     }},
    {"a_volume_set_at_once_is_clamped",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.SetVolume(id, 30.0f, 0.0f, 0.0f);
         // Read without a step, as a set with no duration or delay takes effect within the call.
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 30.0f);
         EXPECT_FLOAT_EQ(f.Source().m_Gain, 0.3f);
         f.m_Audio.SetVolume(id, 150.0f, 0.0f, 0.0f);
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 100.0f);
     }},
    {"a_paused_fade_holds_while_a_timed_stop_runs_on",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd", {{"type", "music"}});
         const int32_t id = f.Play("snd");
         f.m_Audio.SetVolume(id, 0.0f, 1000.0f, 0.0f);
         f.Step(500);
         f.m_Audio.PauseSound(id, true);
         f.m_Audio.StopGroup(IdString("music"), 300.0f);
         f.Step(200);
         // The fade stopped halfway at 50 when the sound was paused. The timed stop keeps
         // counting: 200 + 100 ms reach its 300, and the next update removes the sound although it
         // was never resumed.
         EXPECT_FLOAT_EQ(f.m_Audio.GetVolume(id), 50.0f);
         f.Step(100);
         f.Step(16);
         EXPECT_FALSE(f.m_Audio.HasSound(id));
     }},
    {"effective_volumes_of_40_and_49",
     [](AudioManagerFixture& f)
     {
         f.AddType("song", {{"type", "music"}, {"volume", "80"}});
         f.m_Audio.SetGroupVolume(IdString("music"), 50.0f);
         f.Play("song");
         // The type's 80 percent of the group's 50 percent is 40 percent.
         EXPECT_FLOAT_EQ(f.Source().m_Gain, 0.4f);

         f.AddType("quiet");
         f.AddType("loud");
         f.m_Audio.SetPriorityDucking(10, -30.0f);
         f.m_Audio.SetMasterVolume(70.0f);
         f.m_Audio.PlaySound(IdString("loud"), -2.0f, -2.0f, 10, -2, -2.0f);
         // Played last so that Source() is the quiet sound's. Ducking by 30 leaves 70 percent, and
         // 70 percent of that for the master volume is 49.
         f.Play("quiet");
         EXPECT_FLOAT_EQ(f.Source().m_Gain, 0.49f);
     }},
    {"repeat_counts_are_kept_in_8_bits",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Audio.SetRepeatCount(id, -5);
         // Negative counts all become 255 and are not wrapped: -5 would wrap to 251. Too large
         // ones do wrap: 300 - 256 = 44.
         EXPECT_EQ(f.m_Audio.GetRepeatCount(id), 255);
         f.m_Audio.SetRepeatCount(id, 300);
         EXPECT_EQ(f.m_Audio.GetRepeatCount(id), 44);
     }},
    {"a_single_play_ends_when_its_source_has_played_out",
     [](AudioManagerFixture& f)
     {
         const CSoundType& type = f.AddType("snd");
         const int32_t id = f.Play("snd");
         EXPECT_EQ(type.m_PlayingCount, 1);
         f.Source().PlayOut();
         f.Step(16);
         // The update that notices the end frees the place, and the one after it takes the sound
         // off the list.
         EXPECT_EQ(type.m_PlayingCount, 0);
         f.Step(16);
         EXPECT_FALSE(f.m_Audio.HasSound(id));
     }},
    {"a_failed_restart_leaves_the_other_copy_counted",
     [](AudioManagerFixture& f)
     {
         const CSoundType& type = f.AddType("snd", {{"max_concurrent_sound_play", "2"}, {"repeat_count", "2"}});
         f.Play("snd");
         // Kept by reference, because the next play moves Source() on to the other copy.
         test::CFakeSoundSource& restarting = f.Source();
         const int32_t other = f.Play("snd");
         EXPECT_EQ(type.m_PlayingCount, 2);
         restarting.PlayOut();
         f.m_Pool.m_Free = 1; // the other copy holds the only source
         f.Step(16);
         f.Step(16);
         // The failed restart gives up its own place and no more: the count goes from 2 to 1, not
         // to 0.
         EXPECT_EQ(type.m_PlayingCount, 1);
         EXPECT_TRUE(f.m_Audio.HasSound(other));
         EXPECT_EQ(f.m_Audio.GetSoundCount(), 1);
     }},
    {"ducking_holds_while_the_ducking_sound_lives",
     [](AudioManagerFixture& f)
     {
         f.AddType("ambience");
         f.AddType("voice");
         f.m_Audio.SetPriorityDucking(10, -50.0f);
         f.Play("ambience");
         test::CFakeSoundSource& low = f.Source();
         EXPECT_FLOAT_EQ(low.m_Gain, 1.0f);
         const int32_t high = f.m_Audio.PlaySound(IdString("voice"), -2.0f, -2.0f, 10, -2, -2.0f);
         // Ducking reaches sounds already playing within the play call, with no step: 100 - 50
         // leaves half the gain.
         EXPECT_FLOAT_EQ(low.m_Gain, 0.5f);
         EXPECT_EQ(f.m_Audio.GetDucking(0), -50.0f);
         f.m_Audio.StopSound(high, 0.0f);
         // Ducking is lifted once the update has dealt with the stopped sound.
         f.Step(16);
         EXPECT_FLOAT_EQ(low.m_Gain, 1.0f);
         EXPECT_EQ(f.m_Audio.GetDucking(0), 0.0f);
     }},
    {"a_type_released_takes_its_sounds_with_it",
     [](AudioManagerFixture& f)
     {
         f.AddType("snd");
         const int32_t id = f.Play("snd");
         f.m_Types.Factory().ReleaseResource(IdString("snd"));
         // No step is needed: the release removes the sound and returns its source at once.
         EXPECT_FALSE(f.m_Audio.HasSound(id));
         EXPECT_EQ(f.m_Pool.InUse(), 0);
     }},
};

// The last argument names tests after their rows, as in
// Cases/AudioManagerCaseTest.BehavesAsTheTableSays/two_volume_changes_add_up.
INSTANTIATE_TEST_SUITE_P(Cases, AudioManagerCaseTest, testing::ValuesIn(s_Cases),
                         [](const testing::TestParamInfo<SManagerCase>& info) { return info.param.name; });

} // namespace
} // namespace vx::sound
