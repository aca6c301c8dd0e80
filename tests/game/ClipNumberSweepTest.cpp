#include "GamePackSweep.h"
#include "NumberSweep.h"

#include "support/FactoryTestSupport.h"
#include "support/TextFiles.h"
#include "support/gui/GuiXml.h"

#include "vx/anim/ClipBlock.h"
#include "vx/anim/ClipsXml.h"
#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"
#include "vx/misc/ByteView.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace vx;
using game::test::SNumberSite;

const std::filesystem::path s_Data(VX_DATA_SOURCE);

// A shipped asset by its id and its source, relative to the data folder.
struct SAsset
{
    std::string m_Id;
    std::string m_File;
};

void PrintTo(const SAsset& asset, std::ostream* out)
{
    *out << asset.m_File;
}

// The value of the attribute in the element's text, or empty.
std::string AttributeOf(std::string_view element, const std::string& key)
{
    const size_t begin = element.find(' ' + key + "=\"");
    if (begin == std::string_view::npos)
        return {};
    const size_t valueBegin = begin + key.size() + 3;
    return std::string(element.substr(valueBegin, element.find('"', valueBegin) - valueBegin));
}

// The packages' assets of the kind ("Clip", "ParticlesSystem") with the sources the package builder reads:
// a prebuilt file ("_b_clips/x.xml") is built from the source without the prefix.
std::vector<SAsset> Sources(const std::string& kind)
{
    std::vector<SAsset> assets;
    for (const std::filesystem::directory_entry& package : std::filesystem::directory_iterator(s_Data))
    {
        const std::string manifest = test::ReadTextFile(package.path() / "manifest.xml");
        const std::string opening = '<' + kind + ' ';
        for (size_t at = manifest.find(opening); at != std::string::npos; at = manifest.find(opening, at + 1))
        {
            const std::string_view element(manifest.data() + at, manifest.find('>', at) - at);
            std::string file = AttributeOf(element, "file");
            if (file.starts_with("_b_"))
                file.erase(0, 3);
            assets.push_back({AttributeOf(element, "id"), (package.path().filename() / file).string()});
        }
    }
    std::sort(assets.begin(), assets.end(),
              [](const SAsset& a, const SAsset& b) { return a.m_File < b.m_File; });
    return assets;
}

std::string CaseName(const testing::TestParamInfo<SAsset>& info)
{
    return info.param.m_Id;
}

// The form the package builder writes for a prebuilt asset from its source; empty when it refuses the source.
using Prebuild = std::string (*)(const std::string& id, const std::string& xml);

std::string PrebuiltClip(const std::string&, const std::string& xml)
{
    std::unique_ptr<std::byte[]> block;
    if (!anim::ParseClipsXml(xml.data(), xml.size(), block))
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
    return std::string(
        reinterpret_cast<const char*>(bytes),
        misc::CByteView(bytes, anim::SClipBlockLayout::HeaderSize).U32(anim::SClipBlockLayout::SizeOffset));
}

std::string PrebuiltParticles(const std::string& id, const std::string& xml)
{
    graphics::CParticleEmitterDesc emitter;
    if (!graphics::ParseParticleXml(xml.data(), xml.size(), IdString(id), emitter))
        return {};
    std::string record(graphics::CParticleEmitterDesc::RecordSize, '\0');
    emitter.Write(reinterpret_cast<uint8_t*>(record.data()));
    return record;
}

// The built pack's clips and particle systems, each source of one of them swept through the compiler the
// factory runs at load, shown by a clip widget: updated, clicked and drawn.
class AssetNumberSweep : public game::test::CGamePackSweep, public testing::WithParamInterface<SAsset>
{
protected:
    AssetNumberSweep()
    {
        // The sample clips' pictures.
        m_Samples.SetPackages("anim_samples");
        m_Samples.WaitForPackages();
    }
    ~AssetNumberSweep() override { m_Samples.ReleasePackages(); }

    // The factory's asset replaced by the data, offered as a package offers a file of that name.
    static void Offer(res::CResourceFactory& factory, const IdString& type, const std::string& id,
                      const std::string& file, const std::string& data)
    {
        factory.ReleaseResource(IdString(id));
        factory.OnNewResource(test::CFactoryRecord(type, id.c_str(), file.c_str()).View(),
                              test::ArrayData(data));
    }

    // A clip widget playing the clip, loaded from its element as the GUI loads it, and exercised; whether the
    // clip has objects.
    bool ShowClip(const std::string& id)
    {
        const test::CGuiXml xml("<clip_widget id=\"swept\" clip=\"" + id + "\" use_alpha=\"true\"/>");
        const misc::CPtr<gui::CWidget> widget =
            gui::CWidgetFactory::Instance().Create(IdString("clip_widget"));
        widget->LoadFromXml(xml.Element(), xml.Templates());
        Exercise(*widget);
        return !static_cast<const gui::CClipWidget&>(*widget).m_Clip.GetObjects().empty();
    }

    // Every variant of the source, each offered to the factory in place of the asset and shown by the clips,
    // first as the source is delivered, then in the prebuilt form the package builder writes from it, when it
    // takes the source. The original goes back afterwards. The number of variants.
    size_t SweepAsset(res::CResourceFactory& factory, const IdString& type, Prebuild prebuild,
                      const std::vector<std::string>& clips)
    {
        const std::string& file = GetParam().m_File;
        const std::string& id = GetParam().m_Id;
        const std::string source = test::ReadXmlBody(s_Data / file);
        EXPECT_FALSE(source.empty()) << file;
        const std::string sourceFile = id + ".xml";
        const std::string prebuiltFile = "_b_" + sourceFile;
        // Whether every clip showed objects.
        const auto show = [&]
        {
            bool shown = true;
            for (const std::string& clip : clips)
                shown = ShowClip(clip) && shown;
            return shown;
        };
        // The shipped source shows in every clip in both forms.
        Offer(factory, type, id, sourceFile, test::XmlText(source));
        EXPECT_TRUE(show());
        Offer(factory, type, id, prebuiltFile, prebuild(id, test::XmlText(source)));
        EXPECT_TRUE(show());
        const size_t variants =
            m_Sweep.Sweep(file, source,
                          [&](const std::string& mutated, const SNumberSite&)
                          {
                              const std::string xml = test::XmlText(mutated);
                              Offer(factory, type, id, sourceFile, xml);
                              show();
                              if (const std::string prebuilt = prebuild(id, xml); !prebuilt.empty())
                              {
                                  Offer(factory, type, id, prebuiltFile, prebuilt);
                                  show();
                              }
                          });
        Offer(factory, type, id, sourceFile, test::XmlText(source));
        return variants;
    }

    res::CPackagesHolder m_Samples;
};

class ClipNumberSweep : public AssetNumberSweep
{
};

class ParticleNumberSweep : public AssetNumberSweep
{
};

TEST_P(ClipNumberSweep, EveryNumberOfTheClipAtEachExtremeCompilesPlaysDrawsAndTakesAClick)
{
    const size_t variants = SweepAsset(m_Clips, res::AssetTypeClip, PrebuiltClip, {GetParam().m_Id});
    EXPECT_GT(variants, 0u);
    RecordProperty("variants", static_cast<int>(variants));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ClipNumberSweep, testing::ValuesIn(Sources("Clip")), CaseName);

// A particle system is shown by the shipped clips that emit it.
TEST_P(ParticleNumberSweep, EveryNumberOfTheParticleSystemAtEachExtremeCompilesAndRunsInItsClips)
{
    std::vector<std::string> clips;
    for (const SAsset& clip : Sources("Clip"))
        if (test::ReadTextFile(s_Data / clip.m_File).find("p_id=\"" + GetParam().m_Id + '"') !=
            std::string::npos)
            clips.push_back(clip.m_Id);
    ASSERT_FALSE(clips.empty()) << "no shipped clip emits " << GetParam().m_Id;
    const size_t variants = SweepAsset(m_Particles, res::AssetTypeParticlesSystem, PrebuiltParticles, clips);
    EXPECT_GT(variants, 0u);
    RecordProperty("variants", static_cast<int>(variants));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ParticleNumberSweep, testing::ValuesIn(Sources("ParticlesSystem")),
                         CaseName);

} // namespace
