#include "game/profiles/ProfileFixture.h"

#include "vx/misc/Random.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game
{
namespace
{

constexpr int s_Rounds = 200;
constexpr int s_MaxWaitUs = 3000;

class ProfileCrashTest : public test::ProfileFixture
{
protected:
    // Forks a child that saves tokens base + 1, base + 2, ... of level 1 and acknowledges each save on the
    // pipe, kills it after waitUs and answers the last acknowledged value (base when none was).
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
        ::usleep(static_cast<useconds_t>(waitUs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int last = base;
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
    int tokens = 0;
    int roundsWithTemporary = 0;
    for (int round = 0; round < s_Rounds; ++round)
    {
        const int acknowledged = KillWhileSaving(tokens, vx::misc::Rand() % (s_MaxWaitUs + 1));
        ASSERT_GE(acknowledged, tokens) << "round " << round;
        roundsWithTemporary += HasTemporary() ? 1 : 0;

        CProfileManager manager(PathOf(m_UserData));
        manager.LoadProfiles();
        ASSERT_EQ(manager.GetProfileCount(), 1u) << "round " << round;
        ASSERT_FALSE(manager.m_ProfileDamaged) << "round " << round;
        const int loaded = manager.GetProfile(0)->GetLevelInfo(1).m_Tokens;
        ASSERT_TRUE(loaded == acknowledged || loaded == acknowledged + 1)
            << "round " << round << ": loaded " << loaded << ", acknowledged " << acknowledged;
        ASSERT_NE(manager.GetCurrentProfile(), nullptr) << "round " << round;
        EXPECT_NE(
            vx::test::ReadTextFile(Saves() / "settings.xml").find("current_profile_uid=\"" + uid + "\""),
            std::string::npos);
        tokens = loaded;
    }
    std::printf("crash test: %d rounds without a failed load, %d left a \".tmp\", tokens reached %d\n",
                s_Rounds, roundsWithTemporary, tokens);
}

} // namespace
} // namespace game
