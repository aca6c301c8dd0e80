#include "game/profiles/ProfileFixture.h"

#include "vx/misc/Random.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game
{
namespace
{

constexpr int s_Rounds = 100;
// A kill comes 0 to 50 ms after the first acknowledged save: saves finish within that time, so kills fall
// between saves as well as inside one.
constexpr int s_MaxWaitUs = 50000;

// What a round's load found, against the last save the child acknowledged.
enum class Outcome
{
    Old,     // the acknowledged state: the save under way when the kill came left no trace
    New,     // the state after it: that save finished, its acknowledgement did not
    Damaged, // a profile that failed to load, or any other state
    Missing, // no profile at all
};

class ProfileCrashTest : public test::ProfileFixture
{
protected:
    // Forks a child that saves tokens base + 1, base + 2, ... of level 1 and acknowledges each save on the
    // pipe, kills it waitUs after the first acknowledgement and answers the last acknowledged value (-1 when
    // the child never acknowledged one).
    int KillWhileSaving(int base, int waitUs)
    {
        int acks[2];
        if (::pipe(acks) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(acks[0]);
            CProfile& profile = *m_Manager.GetCurrentProfile();
            for (int i = base + 1;; ++i)
            {
                CLevelState record = profile.GetLevelInfo(1);
                record.m_Tokens = i;
                profile.SetLevelInfo(1, record);
                m_Manager.SaveSettings();
                if (::write(acks[1], &i, sizeof(i)) != sizeof(i))
                    ::_exit(1);
            }
        }
        ::close(acks[1]);
        int last = -1;
        if (::read(acks[0], &last, sizeof(last)) == sizeof(last))
            ::usleep(static_cast<useconds_t>(waitUs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (int value = 0; ::read(acks[0], &value, sizeof(value)) == sizeof(value);)
            last = value;
        ::close(acks[0]);
        return last;
    }

    bool HasTemporary() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Saves()))
        {
            if (entry.path().extension() == ".tmp")
                return true;
        }
        return false;
    }
};

TEST_F(ProfileCrashTest, KilledSavesLeaveTheLastOrTheNextState)
{
    CProfile* profile = m_Manager.AddProfile(CProfile::Name(u"Crash"));
    m_Manager.SetCurrentProfile(profile);
    m_Manager.SaveSettings();
    const std::string uid(profile->GetUid().Text());

    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    std::printf("crash test seed %u\n", seed);
    vx::misc::Srand(seed);
    std::map<Outcome, int> outcomes;
    int tokens = 0;
    int roundsWithTemporary = 0;
    for (int round = 0; round < s_Rounds; ++round)
    {
        const int waitUs = vx::misc::Rand() * (s_MaxWaitUs + 1) / (vx::misc::RandMax + 1);
        const int acknowledged = KillWhileSaving(tokens, waitUs);
        ASSERT_GT(acknowledged, tokens) << "round " << round << ": no save acknowledged";
        roundsWithTemporary += HasTemporary() ? 1 : 0;

        CProfileManager manager(PathOf(m_UserData));
        manager.LoadProfiles();
        Outcome outcome = Outcome::Missing;
        if (manager.m_ProfileDamaged)
            outcome = Outcome::Damaged;
        else if (manager.GetProfileCount() == 1)
        {
            const int loaded = manager.GetProfile(0)->GetLevelInfo(1).m_Tokens;
            outcome = loaded == acknowledged       ? Outcome::Old
                      : loaded == acknowledged + 1 ? Outcome::New
                                                   : Outcome::Damaged;
            tokens = loaded;
        }
        ++outcomes[outcome];
        if (outcome == Outcome::Damaged || outcome == Outcome::Missing)
            break;
        ASSERT_NE(manager.GetCurrentProfile(), nullptr) << "round " << round;
        EXPECT_NE(
            vx::test::ReadTextFile(Saves() / "settings.xml").find("current_profile_uid=\"" + uid + "\""),
            std::string::npos);
    }
    std::printf("crash test: %d old, %d new, %d damaged, %d missing; %d left a \".tmp\", tokens reached %d\n",
                outcomes[Outcome::Old], outcomes[Outcome::New], outcomes[Outcome::Damaged],
                outcomes[Outcome::Missing], roundsWithTemporary, tokens);
    EXPECT_EQ(outcomes[Outcome::Damaged], 0);
    EXPECT_EQ(outcomes[Outcome::Missing], 0);
    EXPECT_EQ(outcomes[Outcome::Old] + outcomes[Outcome::New], s_Rounds);
}

} // namespace
} // namespace game
