/*
 * Command-line front end that turns a manifest into a package. Options come first, in name and
 * value pairs, then exactly two paths; one builder loads the sound groups, if given, and then
 * builds. Its warnings are printed whether or not that worked, and the depfile is written last,
 * after a successful build. The exit code is 2 for bad usage and 1 for a failed build or depfile.
 */
#include "Depfile.h"
#include "PackageBuilder.h"

#include <cstdio>
#include <fstream>
#include <string_view>

namespace
{

int Usage()
{
    std::fprintf(stderr,
                 "usage: vxpkg build [--source-root <dir>] [--depfile <file>] [--sound-groups <file>]\n"
                 "                   <manifest.xml> <out.pkg>\n"
                 "An <Alphamasks file=\"list.xml\"/> asset lists images packed before it (<res id=\"...\"/>).\n"
                 "Each mask is the image's texture size: for a still or atlas image, pixel (x, y) is picture\n"
                 "pixel (logical_x + x * logical_w / initial_w, logical_y + y * logical_h / initial_h); an\n"
                 "animation uses frame 0 placed at (draw_x, draw_y) and is transparent outside it.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]) != "build")
        return Usage();
    vx::tools::CPackageBuilder builder;
    const char* depfile = nullptr;
    const char* soundGroups = nullptr;
    int next = 2;
    // An option without a value after it ends the loop and is left to the count check. With "build
    // --depfile d m.xml o.pkg", argc is 6 and next goes from 2 to 4, leaving the two paths.
    for (; next + 1 < argc && std::string_view(argv[next]).starts_with("--"); next += 2)
    {
        const std::string_view option = argv[next];
        if (option == "--source-root")
            builder.SetSourceRoot(argv[next + 1]);
        else if (option == "--depfile")
            depfile = argv[next + 1];
        else if (option == "--sound-groups")
            soundGroups = argv[next + 1];
        else
            return Usage();
    }
    if (argc - next != 2)
        return Usage();

    // When the sound groups fail to load, Build is skipped and the builder's error is reported
    // below.
    const bool built =
        (!soundGroups || builder.UseSoundGroups(soundGroups)) && builder.Build(argv[next], argv[next + 1]);
    for (const std::string& warning : builder.GetWarnings())
        std::fprintf(stderr, "vxpkg: warning: %s\n", warning.c_str());
    if (!built)
    {
        std::fprintf(stderr, "vxpkg: %s\n", builder.GetError().c_str());
        return 1;
    }
    if (depfile)
    {
        std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
        out << vx::tools::MakeDepfile(argv[next + 1], builder.GetFilesRead());
        if (!out.good())
        {
            std::fprintf(stderr, "vxpkg: can not write '%s'\n", depfile);
            return 1;
        }
    }
    return 0;
}
