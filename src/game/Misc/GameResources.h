#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/String.h"

#include <memory>

namespace vx::core
{
class CSettings;
}

namespace vx::graphics
{
class CTexture;
}

namespace game
{

// The bytes of the file resource (a view the files factory keeps); empty, after a warning, when there is
// no such resource.
vx::fs::CFileData GetFileResource(const vx::IdString& name);

// A new settings tree holding the file resource parsed as XML; empty when the resource is missing or
// cannot be parsed (both logged).
std::shared_ptr<vx::core::CSettings> LoadSettingsFile(const vx::IdString& name);

// The GUI templates come with the packages the application loads at start-up: there is nothing more to load.
inline void LoadGuiResources() {}

// The image "!langs/<language>/images/<name>.png" of the chosen language as a texture of its own, outside
// the resource system; null when the file does not exist.
std::shared_ptr<vx::graphics::CTexture> LoadLocalizedImage(const std::u16string& name);

} // namespace game
