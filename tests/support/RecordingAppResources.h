/*
 * Stands in for the application's resource layer, turning each start, update and shutdown step
 * into a line of the shared log. The registrar it hands out writes to the same log, so package
 * registrations appear in their place among the steps.
 */
#pragma once

#include "support/CallLog.h"
#include "support/RecordingRegistrar.h"

#include "vx/app/AppResources.h"

#include <string>

namespace vx::test
{

// Records the application's resource steps and package registrations; loads nothing.
class CRecordingAppResources final : public app::IAppResources
{
public:
    // The log is passed on to the registrar as well and must outlive both.
    explicit CRecordingAppResources(CCallLog& calls) : m_Calls(calls), m_Registrar(calls) {}

    void CreateResourceManager() override { m_Calls.push_back("CreateResourceManager"); }
    void InitResourceManager(const vx::IdString& profile) override
    {
        m_Calls.push_back(std::string("InitResourceManager ") + profile.CStr());
    }
    void CreateFactories() override { m_Calls.push_back("CreateFactories"); }
    // Not logged itself; the registrar belongs to this object, so the pointer is good only while
    // it lives.
    fs::IPackageRegistrar* GetPackageRegistrar() override { return &m_Registrar; }
    void PrefetchMainPackage() override { m_Calls.push_back("PrefetchMainPackage"); }
    // Gives the text back unexpanded and leaves no line.
    std::u16string ExpandText(const std::u16string& text) override { return text; }
    void Update() override { m_Calls.push_back("ResourcesUpdate"); }
    void ReleaseMainPackage() override { m_Calls.push_back("ReleaseMainPackage"); }
    void UnloadAll() override { m_Calls.push_back("UnloadAll"); }
    void DeleteFactories() override { m_Calls.push_back("DeleteFactories"); }
    void DeleteResourceManager() override { m_Calls.push_back("DeleteResourceManager"); }

private:
    CCallLog& m_Calls;
    CRecordingRegistrar m_Registrar;
};

} // namespace vx::test
