#include "ArtCommand.h"

#include <cairo.h>

#include <cstdio>

int main(int argc, char** argv)
{
    std::string error;
    const int code = vx::tools::art::RunArtCommand(std::vector<std::string>(argv + 1, argv + argc), error);
    if (code != 0)
        std::fprintf(stderr, "vxartgen: %s\n", error.c_str());
    // Leak checkers run on this tool during the build: release cairo's caches.
    cairo_debug_reset_static_data();
    return code;
}
