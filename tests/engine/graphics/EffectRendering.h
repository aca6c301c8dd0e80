#pragma once

#include "support/ManualClock.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGraphics.h"
#include "vx/app/Application.h"
#include "vx/core/Color.h"
#include "vx/core/Settings.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::test
{

// One frame under way on the application's renderer (the renderer effects size their targets by), with
// the graphics and shaders factories installed.
class CEffectRendering
{
public:
    // maxTextureSize 0: the device's own limit.
    explicit CEffectRendering(platform::gfx::Backend backend, uint32_t width = 96, uint32_t height = 64,
                              uint32_t maxTextureSize = 0);
    ~CEffectRendering();
    CEffectRendering(const CEffectRendering&) = delete;
    CEffectRendering& operator=(const CEffectRendering&) = delete;

    // A texture of its own pixels: `fill` inside a transparent margin.
    std::shared_ptr<graphics::CTexture> Sprite(uint16_t width, uint16_t height, uint16_t margin,
                                               const core::CColor& fill);
    // The back buffer so far, as BGRA.
    std::vector<uint8_t> Capture();
    // Ends the frame and begins the next.
    bool NextFrame();
    // Draws of the recording device since the last call, each as its vertex count.
    std::vector<size_t> Draws();

    graphics::CRenderer& Renderer() { return m_App.GetRenderer(); }
    CTestGraphics& Graphics() { return m_Graphics; }
    graphics::CShadersFactory& Shaders() { return m_Shaders; }
    graphics::CGraphicsFactory& Factory() { return m_Factory; }

private:
    CResourceManagerScope m_Manager;
    CTestGraphics m_Graphics;
    CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    graphics::CGraphicsFactory m_Factory{m_Time};
    graphics::CShadersFactory m_Shaders;
    // Installed before the application, which then opens no sound output and deletes this at its shutdown.
    CRecordingAudioManager* m_SilentAudio = new CRecordingAudioManager(m_Time);
    app::CApplication m_App{IdString("Windows")};
    std::vector<std::shared_ptr<graphics::CTexture>> m_Textures;
};

// The settings of one "effect" element given as its XML text.
class CEffectSettings
{
public:
    explicit CEffectSettings(const std::string& xml);
    const core::CSettingsGroup& Group() const;

private:
    core::CSettings m_Settings;
};

} // namespace vx::test
