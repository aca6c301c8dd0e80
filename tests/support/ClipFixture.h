#pragma once

#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/misc/ByteView.h"
#include "vx/res/ResourceNames.h"

#include "support/FactoryTestSupport.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/ScopedGlobal.h"

#include <string>

namespace vx::test
{

// A clips factory installed as g_ClipsFactory, a time system on a manual clock, and clip XML turned into
// blocks through the factory's own loading.
class CClipFixture
{
public:
    CClipFixture()
    {
        // The game clock starts behind the system clock; from here on every millisecond counts.
        Advance(20);
    }

    // Compiles the XML (a declaration is put in front) as the asset's data; false when refused.
    bool AddClip(const char* id, const std::string& body) { return AddClipFile(id, XmlText(body)); }
    // A whole clip file, declaration included, as the asset's data.
    bool AddClipFile(const char* id, const std::string& xml)
    {
        return factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, id, "clip.xml").View(),
                                     ArrayData(xml)) == res::ResOk;
    }
    // A prebuilt block as the asset's data, viewed where it lies.
    res::Result AddPrebuilt(const char* id, const std::string& block)
    {
        return factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, id, "_b_clip").View(),
                                     ViewData({&block}));
    }
    std::string BlockOf(const char* id) const
    {
        const uint8_t* block = factory.GetClip(IdString(id));
        if (!block)
            return {};
        const uint32_t size = misc::CByteView(block, 4).U32(0);
        return std::string(reinterpret_cast<const char*>(block), size);
    }
    // Steps the game clock by ms and runs the frame step.
    void Advance(int64_t ms)
    {
        clock.Advance(ms);
        time.Advance();
    }

    // Factories register with the installed resource manager, which outlives them.
    CInstalledManager installed;
    anim::CClipsFactory factory;
    const CScopedGlobal<anim::CClipsFactory> installedFactory{g_ClipsFactory, &factory};
    CManualClock clock;
    core::CTimeSystem time{clock};
};

} // namespace vx::test
