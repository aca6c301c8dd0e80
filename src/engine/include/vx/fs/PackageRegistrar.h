#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/String.h"

#include <cstdint>

namespace vx::fs
{

// Where the game packs hand their packages: the resource manager implements it.
class IPackageRegistrar
{
public:
    // Results: 0 success; 0x80000008 "package not registered"; 0x81000003 "package still in use".
    static constexpr uint32_t ResultOk = 0;
    static constexpr uint32_t ResultNotRegistered = 0x80000008;

    virtual ~IPackageRegistrar() = default;
    // Registers the package lying in `data` (kind 3, kept alive by the caller) and fills `id` with its id.
    virtual uint32_t RegisterPackage(const CFileData& data, IdString& id) = 0;
    virtual uint32_t UnregisterPackage(const IdString& id) = 0;
};

} // namespace vx::fs
