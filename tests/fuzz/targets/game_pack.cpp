// A game pack from any bytes, written to a file as the pack manager finds one: opened, mapped, every entry
// looked up by its own name and read whole, then listed and searched by masks.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/fs/GamePack.h"
#include "vx/misc/PathString.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

// One file per process, rewritten for each input and removed at exit.
const std::filesystem::path& PackPath()
{
    static const struct SFile
    {
        SFile()
            : path(std::filesystem::temp_directory_path() /
                   ("vx_fuzz_" + std::to_string(::getpid()) + ".pack"))
        {
        }
        ~SFile() { std::filesystem::remove(path); }
        std::filesystem::path path;
    } s_File;
    return s_File.path;
}

bool WriteFile(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(PackPath().c_str(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::fs;
    if (!WriteFile(data, size))
        std::abort();
    CGamePack pack;
    if (!pack.Open(vx::CPathString(PackPath().u16string())) || !pack.Map())
        return 0;
    const CGamePackView& view = pack.GetView();
    for (uint32_t entry = 0; entry < view.GetEntryCount(); ++entry)
    {
        const std::optional<uint32_t> found = pack.FindEntry(GamePackName(view.GetName(entry)));
        if (!found)
            continue;
        const CFileData bytes = pack.GetEntryData(*found);
        vx::fuzz::Touch(bytes.data, bytes.size);
    }
    (void)pack.List(GamePackName(u"*"));
    (void)pack.List(GamePackName(u"*.pkg"));
    (void)pack.FindFiles(GamePackName(u""), GamePackName(u"*"), true);
    (void)pack.FindFiles(GamePackName(u"sub"), GamePackName(u"?*"), false);
    return 0;
}
