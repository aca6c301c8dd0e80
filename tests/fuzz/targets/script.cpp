// A level script from any bytes, over the sample level compiled from its XML: the whole input as the
// script section of a prebuilt dump (the script walk), and the input as the sample scene's file, whose
// script blocks compile into a section of their own (then walked). Each script that loads is made for a
// level built from the sample (CreateLevelScript), started and run.
#include "FuzzTarget.h"
#include "LevelRun.h"
#include "ReadOnlyCopy.h"

#include "support/LevelSources.h"

#include "qe/LevelData.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/PathString.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

constexpr const char* SampleScene = "SampleScene.xml";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sample level in "levels/sample/", and its copy in "levels/script/" whose scene file each input
// replaces.
const vx::test::CLevelSources& Sources()
{
    static const vx::test::CLevelSources s_Sources;
    static const bool s_Written = []
    {
        for (const auto& entry : std::filesystem::directory_iterator(VX_SAMPLE_LEVEL_DIR))
        {
            const std::string name = entry.path().filename().string();
            const std::string text = ReadText(entry.path());
            s_Sources.Write("levels/sample/" + name, text);
            s_Sources.Write("levels/script/" + name, text);
        }
        return true;
    }();
    (void)s_Written;
    return s_Sources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    const test::CLevelSources& sources = Sources();
    static const std::string s_LevelXml = ReadText(sources.Root() / "levels/script/level.xml");
    const fuzz::CReadOnlyCopy bytes(data, size);
    sources.Write(std::string("levels/script/") + SampleScene,
                  std::string(reinterpret_cast<const char*>(data), size));

    fuzz::CLevelRun run;
    qe::CLevelData level(sources.Providers(), run.Time());
    if (!level.Load(CPathString(u"levels/sample/level.xml")))
        return 0;
    // A script that does not load leaves the one before; only a loaded one is played.
    const misc::CByteView dump(bytes.Data(), bytes.Size());
    if (level.LoadScript(dump, false, CPathString()))
        run.Play(level);
    const misc::CByteView levelXml(reinterpret_cast<const uint8_t*>(s_LevelXml.data()), s_LevelXml.size());
    if (level.LoadScript(levelXml, true, CPathString(u"levels/script/")))
        run.Play(level);
    return 0;
}
