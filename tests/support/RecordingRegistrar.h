/*
 * Accepts each package without looking at its data and logs only that a registration or its
 * undoing took place.
 */
#pragma once

#include "support/CallLog.h"

#include "vx/fs/FileData.h"
#include "vx/fs/PackageRegistrar.h"

namespace vx::test
{

// Records package registrations and names every package "package".
class CRecordingRegistrar final : public fs::IPackageRegistrar
{
public:
    explicit CRecordingRegistrar(CCallLog& calls) : m_Calls(calls) {}
    uint32_t RegisterPackage(const fs::CFileData&, vx::IdString& id) override
    {
        // The id is an output. Packages all get the same one, so tests cannot tell them apart by
        // it.
        id = "package";
        m_Calls.push_back("RegisterPackage");
        return ResultOk;
    }
    uint32_t UnregisterPackage(const vx::IdString&) override
    {
        m_Calls.push_back("UnregisterPackage");
        return ResultOk;
    }

private:
    // Not owned; the log must outlive the registrar.
    CCallLog& m_Calls;
};

} // namespace vx::test
