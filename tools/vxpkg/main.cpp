#include "PackageBuilder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], "build") != 0)
    {
        std::fprintf(stderr,
                     "usage: vxpkg build <manifest.xml> <out.pkg>\n"
                     "An <Alphamasks file=\"list.xml\"/> asset lists images packed before it (<res id=\"...\"/>).\n"
                     "Each mask is the image's texture size: for a still or atlas image, pixel (x, y) is picture\n"
                     "pixel (logical_x + x * logical_w / initial_w, logical_y + y * logical_h / initial_h); an\n"
                     "animation uses frame 0 placed at (draw_x, draw_y) and is transparent outside it.\n");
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
