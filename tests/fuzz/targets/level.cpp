// A level from any bytes, loaded as the game loads one from its folder: the whole input as a prebuilt
// dump ("_b_level.xml": the level walk, then the script section's), and the input as a "level.xml" with
// up to three scene files "a.xml", "b.xml", "c.xml" (the texts between zero bytes: compiled, then
// walked). Each level that loads is built, started, run and clicked.
#include "FuzzTarget.h"
#include "InputParts.h"
#include "LevelRun.h"

#include "support/LevelSources.h"

#include "qe/LevelData.h"
#include "vx/misc/PathString.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    // One folder for the process, its files rewritten for each input.
    static const test::CLevelSources s_Sources;
    static const char* const s_Files[] = {"level.xml", "a.xml", "b.xml", "c.xml"};

    s_Sources.Write("levels/dump/_b_level.xml", std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string_view> parts = fuzz::SplitAtZeros(data, size, std::size(s_Files));
    for (size_t i = 0; i < std::size(s_Files); ++i)
        s_Sources.Write(std::string("levels/xml/") + s_Files[i],
                        i < parts.size() ? std::string(parts[i]) : "");

    fuzz::CLevelRun run;
    for (const char16_t* path : {u"levels/dump/_b_level.xml", u"levels/xml/level.xml"})
    {
        qe::CLevelData level(s_Sources.Providers(), run.Time());
        if (level.Load(CPathString(path)))
            run.Play(level);
    }
    return 0;
}
