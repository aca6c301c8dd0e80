#include "PackageBuilder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], "build") != 0)
    {
        std::fprintf(stderr, "usage: vxpkg build <manifest.xml> <out.pkg>\n");
        return 2;
    }
    vx::tools::CPackageBuilder builder;
    const bool built = builder.Build(argv[2], argv[3]);
    for (const std::string& warning : builder.GetWarnings())
        std::fprintf(stderr, "vxpkg: warning: %s\n", warning.c_str());
    if (!built)
    {
        std::fprintf(stderr, "vxpkg: %s\n", builder.GetError().c_str());
        return 1;
    }
    return 0;
}
