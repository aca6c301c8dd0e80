// farm_run --seed N --script F --out DIR [--heap-noise]: plays a farm script on the built content and writes
// DIR/events.log (the transcript, with the production chain's changes noted frame by frame) and
// DIR/saves/<frame>.json (the level file after each frame it was saved).
// --heap-noise keeps a changing set of live heap blocks, so that anything ordered by address would show.

#include "FarmScript.h"
#include "FarmWatch.h"
#include "HeapNoise.h"

#include "Game/FarmHarness.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace
{

struct SOptions
{
    uint32_t m_Seed = 1;
    std::filesystem::path m_Script;
    std::filesystem::path m_Out;
    bool m_HeapNoise = false;
};

// Takes the options in any order, a repeated one replacing the earlier value. An unknown word or
// an option without a value after it fails. The seed must be a whole uint32_t: "12x" stops the
// conversion at the x, and 4294967296 is out of range, so both are refused.
bool Parse(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--heap-noise")
            options.m_HeapNoise = true;
        else if (arg == "--seed" && hasValue)
        {
            const std::string_view value = argv[++i];
            const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), options.m_Seed);
            if (error != std::errc() || last != value.data() + value.size())
                return false;
        }
        else if (arg == "--script" && hasValue)
            options.m_Script = argv[++i];
        else if (arg == "--out" && hasValue)
            options.m_Out = argv[++i];
        else
            return false;
    }
    // The script and the output folder have no defaults; the seed may be left out and is then 1.
    return !options.m_Script.empty() && !options.m_Out.empty();
}

} // namespace

// Exits with 2 when the arguments or files are unusable, before any play, with 1 when the script,
// a save copy or the log fails, and with 0 otherwise.
int main(int argc, char** argv)
{
    SOptions options;
    if (!Parse(argc, argv, options))
    {
        std::cerr << "usage: farm_run --seed N --script F --out DIR [--heap-noise]\n";
        return 2;
    }
    std::ifstream script(options.m_Script);
    if (!script)
    {
        std::cerr << "farm_run: cannot read " << options.m_Script << "\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(options.m_Out / "saves", error);
    std::ofstream events(options.m_Out / "events.log");
    if (error || !events)
    {
        std::cerr << "farm_run: cannot write into " << options.m_Out << "\n";
        return 2;
    }

    // Declared before the harness, so it is there while the harness is built and outlives it.
    game::test::CHeapNoise noise(options.m_HeapNoise);
    game::test::CFarmHarness harness(game::test::BuiltFarmContent(), options.m_Seed);
    bool saved = true;
    harness.m_OnSave = [&](int64_t frame, const std::filesystem::path& file) {
        // With an error code the copy does not throw into the harness's save callback; one failure
        // stays in `saved` while play goes on.
        std::error_code copyError;
        std::filesystem::copy_file(file, options.m_Out / "saves" / (std::to_string(frame) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing, copyError);
        saved = saved && !copyError;
    };
    game::test::CFarmWatch watch(harness);
    harness.m_OnFrame = [&]
    {
        watch.Look();
        noise.Churn();
    };
    game::test::CFarmScript player(harness);
    const bool played = player.Play(script, std::cerr);
    // Looked at only after Play has ended and noted before the transcript is written, so this is
    // the log's last line. A script stopped by a bad line still gets its log up to there.
    const bool fileLeft = std::filesystem::exists(harness.LevelFile());
    harness.Note(std::string("end, the level file ") + (fileLeft ? "is left" : "is gone"));
    for (const std::string& line : harness.Transcript())
        events << line << "\n";
    if (!saved)
        std::cerr << "farm_run: a save could not be copied\n";
    return played && saved && events ? 0 : 1;
}
