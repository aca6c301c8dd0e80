#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vx::tools::art
{

// The pictures of the farm level ("game"): the meadow behind the farm, the mill, the animals and
// predators, the buildings and vehicles, the coin, the products and the dust of a landing. Each is drawn
// at the size it has in the level scene.
struct SFarmPicture
{
    const char* name; // the picture's asset id and file name without ".png"
    int width;
    int height;
    bool opaque;
    void (*draw)(cairo_t* cr);
};

// In the order of the "farm" command's arguments.
const std::vector<SFarmPicture>& FarmPictures();

// Empty on success, otherwise why it failed; one path per picture, in order.
std::string WriteFarmArt(const std::vector<std::string>& pngPaths);
// The same for any list of pictures.
std::string WritePictures(const std::vector<SFarmPicture>& pictures, const std::vector<std::string>& pngPaths);

} // namespace vx::tools::art
