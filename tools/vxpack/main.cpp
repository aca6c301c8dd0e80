// vxpack: builds game packs from folders and lists them.
#include "PackWriter.h"

#include "vx/fs/GamePack.h"
#include "vx/misc/TextConversion.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* s_Usage = "usage: vxpack build <folder> <out.pack>\n"
                                "       vxpack list <pack>\n";

int Build(const char* folder, const char* out)
{
    vx::tools::CPackWriter writer;
    const bool built = writer.Build(folder, out);
    // Warnings go out before the result is tested, so a failed build still shows those gathered up
    // to that point. They do not change the exit code.
    for (const std::string& warning : writer.GetWarnings())
        std::fprintf(stderr, "vxpack: warning: %s\n", warning.c_str());
    if (!built)
    {
        std::fprintf(stderr, "vxpack: %s\n", writer.GetError().c_str());
        return 1;
    }
    return 0;
}

// One line per entry: name, data size, data offset, name hash.
int List(const char* path)
{
    vx::fs::CGamePack pack;
    // Map runs only once Open has succeeded, and one message covers a failure of either.
    if (!pack.Open(vx::CPathString(vx::misc::Utf8ToWide(path))) || !pack.Map())
    {
        std::fprintf(stderr, "vxpack: '%s' is not a valid pack\n", path);
        return 1;
    }
    const vx::fs::CGamePackView& view = pack.GetView();
    for (uint32_t entry = 0; entry < view.GetEntryCount(); ++entry)
        std::printf("%s %u %u 0x%04x\n", vx::misc::WideToUtf8(view.GetName(entry)).c_str(),
                    view.GetDataSize(entry), view.GetDataOffset(entry), view.GetNameHash(entry));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested before argv[1] is read, so a call without arguments falls through to the
    // usage text. argc includes the program name: "vxpack build data out.pack" gives 4. A wrong
    // call exits with 2, a failed command with 1.
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    std::fputs(s_Usage, stderr);
    return 2;
}
