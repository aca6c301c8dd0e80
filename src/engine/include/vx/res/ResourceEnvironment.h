#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <string_view>
#include <vector>

namespace vx::res
{

// What the resource system needs from the file-access providers and the application information: the
// one place they are reached, so tests can stand in for them.
class IResourceEnvironment
{
public:
    virtual ~IResourceEnvironment() = default;

    // The whole file, read-only; false when it cannot be read.
    virtual bool ReadFile(const CPathString& path, fs::CFileData& out) = 0;
    // Frees data by its kind and resets it.
    virtual void ReleaseFileData(fs::CFileData& data) = 0;
    // The files (no folders) below folder matching mask, recursively, in listing order.
    virtual std::vector<CPathString> FindFiles(const CPathString& folder, std::u16string_view mask) = 0;
    virtual IdString GetDefaultResourceProfile() = 0;
};

// The installed environment; without one, the file-access providers and the application information.
IResourceEnvironment& GetResourceEnvironment();
// Null restores the default. The caller keeps the environment alive while it is installed.
void SetResourceEnvironment(IResourceEnvironment* environment);

} // namespace vx::res
