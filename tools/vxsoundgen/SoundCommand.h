#pragma once

#include <string>
#include <vector>

namespace vx::tools::sound
{

// Runs one command of the sound generator:
//   <sound> <out.ogg>   one of the game's sounds (click, twinkle, meadow_theme) as Ogg Vorbis
//   wavstat <wav>       duration, RMS and non-silent span of a wave file, printed to `output`
// Returns the exit code: 0 on success, 1 when writing or reading fails (`error` says why), 2 for a bad
// command line.
int RunSoundCommand(const std::vector<std::string>& args, std::string& output, std::string& error);

} // namespace vx::tools::sound
