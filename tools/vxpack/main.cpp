// vxpack: builds game packs from folders and lists them.
#include "PackWriter.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* s_Usage = "usage: vxpack build <folder> <out.pack>\n";

int Build(const char* folder, const char* out)
{
    vx::tools::CPackWriter writer;
    const bool built = writer.Build(folder, out);
    for (const std::string& warning : writer.GetWarnings())
        std::fprintf(stderr, "vxpack: warning: %s\n", warning.c_str());
    if (!built)
    {
        std::fprintf(stderr, "vxpack: %s\n", writer.GetError().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    std::fputs(s_Usage, stderr);
    return 2;
}
