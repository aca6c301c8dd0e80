// Particle XML and prebuilt emitter records from any bytes, handed to the particles factory as a package
// hands a particle asset, then each accepted emitter loaded into a particle system that runs for a few
// seconds of frames and draws each frame with a texture on the recording device.
#include "AssetView.h"
#include "FuzzTarget.h"
#include "ReadOnlyCopy.h"

#include "support/FactoryTestSupport.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/TestRendering.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/ParticleSystem.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/res/ResourceNames.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    const fuzz::CReadOnlyCopy bytes(data, size);
    test::CInstalledManager manager;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    graphics::CParticlesFactory factory;
    g_ParticlesFactory = &factory;
    test::CManualClock clock;
    core::CTimeSystem time{clock};
    graphics::CParticleRandom::Instance().Reset();

    factory.OnNewResource(test::CFactoryRecord(res::AssetTypeParticlesSystem, "xml", "fx.xml").View(),
                          test::ArrayData(std::string(reinterpret_cast<const char*>(data), size)));
    factory.OnNewResource(test::CFactoryRecord(res::AssetTypeParticlesSystem, "record", "_b_fx").View(),
                          fuzz::AssetView(bytes));
    graphics::CTexture* const texture = rendering.Still(8, 8, "dot");
    for (const char* id : {"xml", "record"})
    {
        graphics::CParticleSystem system{time};
        if (!system.Load(IdString(id)))
            continue;
        system.SetTexture(texture);
        for (int frame = 0; frame < 60; ++frame)
        {
            clock.Advance(50);
            time.Advance();
            system.Step(50);
            system.Render(rendering.Renderer());
        }
        (void)rendering.Drawn();
    }

    factory.ReleaseAll();
    g_ParticlesFactory = nullptr;
    return 0;
}
