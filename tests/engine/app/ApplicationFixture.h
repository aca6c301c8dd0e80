#pragma once

#include "support/FakeSystemIntegration.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"

#include "vx/app/AppGraphics.h"
#include "vx/app/AppResources.h"
#include "vx/app/Application.h"
#include "vx/fs/FileData.h"
#include "vx/fs/PackageRegistrar.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::test
{

// Every call the application makes into its graphics, resources and audio, in order.
using CCallLog = std::vector<std::string>;

class CRecordingAppGraphics final : public app::IAppGraphics
{
public:
    explicit CRecordingAppGraphics(CCallLog& calls) : m_Calls(calls) {}

    struct CQuad
    {
        core::CVector2 m_Points[4];
        core::CColor m_Color;
    };

    void EnumerateDisplayModes(graphics::CRenderer& renderer) override
    {
        m_Calls.push_back("EnumerateDisplayModes");
        renderer.m_DisplayModes = m_Modes;
    }
    bool InitGraphics(graphics::CRenderer&, app::CSystemIntegration&) override
    {
        m_Calls.push_back("InitGraphics");
        return m_InitResult;
    }
    void ReleaseGraphics(graphics::CRenderer&, bool keepDevice) override
    {
        m_Calls.push_back(keepDevice ? "ReleaseGraphics(keep)" : "ReleaseGraphics");
    }
    void PrepareWindowedReset(graphics::CRenderer&, app::CSystemIntegration&, int, int) override
    {
        m_Calls.push_back("PrepareWindowedReset");
    }
    void SetSourceSize(graphics::CRenderer& renderer, int width, int height) override
    {
        renderer.m_SourceWidth = width;
        renderer.m_SourceHeight = height;
    }
    void DisableAspectKeeping(graphics::CRenderer& renderer) override { renderer.m_KeepAspect = false; }
    bool BeginFrame(graphics::CRenderer&) override
    {
        m_Calls.push_back("BeginFrame");
        return m_BeginResult;
    }
    void FillQuad(graphics::CRenderer&, const core::CVector2 (&points)[4], const core::CColor& color) override
    {
        m_Calls.push_back("FillQuad");
        m_Quads.push_back({{points[0], points[1], points[2], points[3]}, color});
    }
    void EndFrame(graphics::CRenderer&) override { m_Calls.push_back("EndFrame"); }
    void PauseMovies(bool pause) override
    {
        m_Calls.push_back(pause ? "PauseMovies(true)" : "PauseMovies(false)");
    }

    std::vector<graphics::CDisplayMode> m_Modes = {{1024, 768, true}, {1920, 1080, true}};
    bool m_InitResult = true;
    bool m_BeginResult = true;
    std::vector<CQuad> m_Quads;

private:
    CCallLog& m_Calls;
};

class CRecordingRegistrar final : public fs::IPackageRegistrar
{
public:
    explicit CRecordingRegistrar(CCallLog& calls) : m_Calls(calls) {}
    uint32_t RegisterPackage(const fs::CFileData&, vx::IdString& id) override
    {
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
    CCallLog& m_Calls;
};

class CRecordingAppResources final : public app::IAppResources
{
public:
    explicit CRecordingAppResources(CCallLog& calls) : m_Calls(calls), m_Registrar(calls) {}

    void CreateResourceManager() override { m_Calls.push_back("CreateResourceManager"); }
    void InitResourceManager(const vx::IdString& profile) override
    {
        m_Calls.push_back(std::string("InitResourceManager ") + profile.CStr());
    }
    void CreateFactories() override { m_Calls.push_back("CreateFactories"); }
    fs::IPackageRegistrar* GetPackageRegistrar() override { return &m_Registrar; }
    void PrefetchMainPackage() override { m_Calls.push_back("PrefetchMainPackage"); }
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

// The recording audio manager, whose update, pauses and destruction also join the application's call log.
class CCountingAudioManager final : public test::CRecordingAudioManager
{
public:
    explicit CCountingAudioManager(CCallLog& calls) : m_Calls(calls) {}
    ~CCountingAudioManager() override { m_Calls.push_back("~AudioManager"); }

    void Update() override
    {
        m_Calls.push_back("AudioUpdate");
        CRecordingAudioManager::Update();
    }
    void PauseAll(bool pause) override
    {
        m_Calls.push_back(pause ? "PauseAll(true)" : "PauseAll(false)");
        CRecordingAudioManager::PauseAll(pause);
    }

private:
    CCallLog& m_Calls;
};

// An application on fakes: recording graphics and resources, a counting audio manager installed before
// construction, and a fake shell.
class ApplicationFixture : public ::testing::Test
{
protected:
    ApplicationFixture()
    {
        UsePrivateDataHome();
        g_AudioManager = new CCountingAudioManager(m_Calls);
        auto graphics = std::make_unique<CRecordingAppGraphics>(m_Calls);
        auto resources = std::make_unique<CRecordingAppResources>(m_Calls);
        m_Graphics = graphics.get();
        m_App = std::make_unique<app::CApplication>("Windows", std::move(graphics), std::move(resources));
        m_App->m_SystemIntegration = &m_Shell;
        m_App->SetInactiveSleeper([this](uint32_t ms) { m_Sleeps.push_back(ms); });
        m_Calls.clear();
    }

    graphics::CRenderer& Renderer() { return m_App->GetRenderer(); }
    // Hands a message to the application as the window procedure would.
    int32_t Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0)
    {
        app::CWindowMessage& record = m_Shell.SetMessage(message, wParam, lParam);
        m_App->OnWindowMessage();
        return record.m_Result;
    }
    size_t CountCalls(const std::string& call) const
    {
        return static_cast<size_t>(std::count(m_Calls.begin(), m_Calls.end(), call));
    }

    CLogCapture m_Log;
    CCallLog m_Calls;
    CFakeSystemIntegration m_Shell;
    CRecordingAppGraphics* m_Graphics = nullptr;
    std::vector<uint32_t> m_Sleeps;
    std::unique_ptr<app::CApplication> m_App;
};

} // namespace vx::test
