/*
 * Picks a handler from the first of two arguments: a sound name synthesises that sound and writes
 * it out, and wavstat measures a wave file. A sound passes from MakeSampleSound through
 * EncodeOggVorbis to disk as one block of bytes. A wave file is read whole, parsed by
 * ReadWaveStats and turned into text. Handlers hand back the exit code, with the reason for a
 * failure in error.
 */
#include "SoundCommand.h"

#include "OggEncoder.h"
#include "SampleSounds.h"
#include "WaveStats.h"

#include "vx/misc/Crc32.h"

#include <fstream>
#include <iterator>

namespace vx::tools::sound
{
namespace
{

std::string Usage()
{
    std::string usage = "usage:\n  vxsoundgen wavstat <wav>";
    for (const std::string& name : SampleSoundNames())
        usage += "\n  vxsoundgen " + name + " <out.ogg>";
    return usage;
}

int WriteSound(const std::string& name, const std::string& path, std::string& error)
{
    SPcm pcm;
    MakeSampleSound(name, pcm);
    // The serial number is the name's checksum, so the bytes depend on nothing but the sound.
    SOggEncoding encoding;
    encoding.serial = static_cast<int32_t>(misc::Crc32(name.data(), name.size()));
    encoding.title = name;
    const std::vector<uint8_t> bytes = EncodeOggVorbis(pcm, encoding, error);
    // An empty result means failure. Returning before the stream opens leaves a file already at
    // path untouched, since opening truncates it.
    if (bytes.empty())
        return 1;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // at that point.
    out.close();
    if (!out)
    {
        error = "can not write '" + path + "'";
        return 1;
    }
    return 0;
}

int WaveStat(const std::string& path, std::string& output, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "can not read '" + path + "'";
        return 1;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SWaveStats stats;
    if (!ReadWaveStats(file, stats, error))
    {
        error = path + ": " + error;
        return 1;
    }
    output = FormatWaveStats(stats);
    return 0;
}

} // namespace

int RunSoundCommand(const std::vector<std::string>& args, std::string& output, std::string& error)
{
    if (args.size() != 2)
    {
        error = Usage();
        return 2;
    }
    if (args[0] == "wavstat")
        return WaveStat(args[1], output, error);
    // The usage text and this lookup share one list, so a name added there is both shown and
    // accepted.
    for (const std::string& name : SampleSoundNames())
    {
        if (args[0] == name)
            return WriteSound(name, args[1], error);
    }
    error = "unknown sound '" + args[0] + "'\n" + Usage();
    return 2;
}

} // namespace vx::tools::sound
