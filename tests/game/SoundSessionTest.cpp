#include "GameSession.h"

#include "support/RunCommand.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// What `vxsoundgen wavstat` says of the file.
std::string WaveStats(const std::filesystem::path& wave)
{
    std::string output;
    vx::test::RunCommand(std::string(VXSOUNDGEN_EXE " wavstat '") + wave.string() + "'", output);
    return output;
}

// The number after the key in the statistics text ("seconds 4.000"); -1 when it is missing.
double StatValue(const std::string& stats, const std::string& key, int index = 0)
{
    std::istringstream in(stats.substr(std::min(stats.size(), stats.find(key + " "))));
    std::string name;
    double value = -1.0;
    in >> name;
    for (int i = 0; i <= index; ++i)
        in >> value;
    return name == key ? value : -1.0;
}

class SoundSession : public GameSession
{
protected:
    // Runs the game for the time, then asks it to end; its exit status.
    int RunFor(std::chrono::milliseconds time, const Environment& environment)
    {
        m_First = Start(environment, m_Data.Path() / "stderr.txt");
        EXPECT_TRUE(WaitForClaim());
        std::this_thread::sleep_for(time);
        kill(m_First, SIGTERM);
        const int status = Wait(m_First);
        m_First = -1;
        return status;
    }
};

TEST_F(SoundSession, TheMainMenuPlaysItsThemeIntoTheWaveWriter)
{
    const std::filesystem::path wave = m_Data.Path() / "out.wav";
    const std::filesystem::path config = m_Data.Path() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wave.string() << "\n";
    // The suites' null driver would win over the configuration. The theme starts once the branch logo's 4 s
    // have passed.
    ASSERT_EQ(RunFor(10s, {{"ALSOFT_CONF", config.string()}, {"ALSOFT_LOGLEVEL", "1"}, {"ALSOFT_DRIVERS", "wave"}}),
              0);

    const std::string stats = WaveStats(wave);
    EXPECT_EQ(StatValue(stats, "channels"), 2.0) << stats;
    const double sounding = StatValue(stats, "non_silent", 1) - StatValue(stats, "non_silent", 0);
    EXPECT_GT(sounding, 3.5) << stats;
    EXPECT_LT(sounding, 8.0) << stats;
    EXPECT_GT(StatValue(stats, "rms"), 0.01) << stats;
    EXPECT_EQ(vx::test::ReadTextFile(m_Data.Path() / "stderr.txt").find("not closed"), std::string::npos);
    EXPECT_EQ(Log().find("OpenAL error"), std::string::npos);
}

TEST_F(SoundSession, WithoutAnyDeviceTheGameWarnsOnceAndRunsSilently)
{
    ASSERT_EQ(RunFor(2s, {{"ALSOFT_DRIVERS", "none"}}), 0);
    const std::string log = Log();
    const size_t first = log.find("Cannot initialize audio subsystem.");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(first, log.rfind("Cannot initialize audio subsystem.")) << log;
    EXPECT_EQ(log.find("OpenAL error"), std::string::npos) << log;
}

} // namespace
