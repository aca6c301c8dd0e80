// Clip XML and prebuilt clip blocks from any bytes, handed to the clips factory as a package hands a clip
// asset (the XML compiled, the block checked and viewed where it lies), then each accepted clip loaded,
// played and run for a few frames on the recording device.
#include "AssetView.h"
#include "FuzzTarget.h"
#include "ReadOnlyCopy.h"

#include "support/ClipFixture.h"
#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"

#include "vx/anim/Clip.h"
#include "vx/res/ResourceNames.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    const fuzz::CReadOnlyCopy bytes(data, size);
    test::CClipFixture fixture;
    test::CRecordingAudioManager audio{fixture.time};
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    const test::CTestFonts fonts{rendering};

    fixture.AddClipFile("xml", std::string(reinterpret_cast<const char*>(data), size));
    fixture.factory.OnNewResource(test::CFactoryRecord(res::AssetTypeClip, "block", "_b_clip").View(),
                                  fuzz::AssetView(bytes));
    for (const char* id : {"xml", "block"})
    {
        anim::CClip clip{fixture.time};
        if (!clip.Load(IdString(id)))
            continue;
        clip.Play();
        for (int frame = 0; frame < 4; ++frame)
        {
            fixture.Advance(frame * 250);
            clip.Update();
            clip.Render(rendering.Renderer());
        }
        (void)rendering.Drawn();
    }
    return 0;
}
