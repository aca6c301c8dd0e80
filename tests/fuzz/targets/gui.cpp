// A GUI asset from any bytes, handed to the GUI factory as a package hands one: the GUI text up to the
// first zero byte, the templates text after it. Every window the asset indexes (a few at most) is then
// loaded with the engine's widget kinds, opened and run for one frame on the recording device.
#include "FuzzTarget.h"
#include "InputParts.h"
#include "ReadOnlyCopy.h"

#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFonts.h"
#include "support/TestRendering.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/Window.h"
#include "vx/misc/Ptr.h"
#include "vx/res/ResourceNames.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Windows tried per input, so that an input of many elements stays quick.
constexpr size_t MaxWindows = 4;

// The two blocks a GUI asset's two files become, viewing the read-only input.
std::unique_ptr<vx::res::CAssetData> GuiAndTemplates(const vx::fuzz::CReadOnlyCopy& bytes)
{
    auto data = std::make_unique<vx::res::CAssetData>();
    for (const std::string_view part : vx::fuzz::SplitAtZeros(bytes.Data(), bytes.Size(), 2))
        data->blocks[data->blockCount++] = {reinterpret_cast<const uint8_t*>(part.data()),
                                            static_cast<uint32_t>(part.size()), vx::fs::FileDataView};
    return data;
}

// The ids the factory indexes, as it finds them: elements through any depth of "gui_group", never inside
// another element; up to the limit.
void CollectIds(const vx::core::CSettingsGroup& group, std::vector<vx::IdString>& out)
{
    static const vx::IdString s_Id("id");
    static const vx::IdString s_GuiGroup("gui_group");
    for (const vx::core::CSettingsGroup::Ptr& child : group.Children())
    {
        if (out.size() == MaxWindows)
            return;
        if (child->Name().Equals(s_GuiGroup))
            CollectIds(*child, out);
        else if (const std::string& id = child->GetAttribute(s_Id);
                 !id.empty() && id.size() < vx::IdString::Capacity())
            out.emplace_back(id);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx;
    static const bool s_Kinds = (gui::RegisterEngineWidgets(), true);
    (void)s_Kinds;

    const fuzz::CReadOnlyCopy bytes(data, size);
    test::CResourceManagerScope manager;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    const test::CTestFonts fonts{rendering};
    test::CRecordingAudioManager audio;
    gui::CGuiFactory factory;
    g_GuiFactory = &factory;

    const IdString assetId("gui");
    std::vector<IdString> ids;
    if (factory.OnNewResource(test::CFactoryRecord(res::AssetTypeGui, "gui", "gui.xml").View(),
                              GuiAndTemplates(bytes)) == res::ResOk)
    {
        const core::CSettingsGroup* root = factory.GetRoot(assetId);
        if (const core::CSettingsGroup* elements = root ? root->FindChild(IdString("GUI"), false) : nullptr)
            CollectIds(*elements, ids);
    }
    for (const IdString& id : ids)
    {
        const misc::CPtr<gui::CWindow> window = new gui::CWindow();
        if (!factory.LoadWindow(id, window.Get()))
            continue;
        window->Open();
        (void)window->LoadTextures();
        window->Update();
        window->Render(rendering.Renderer());
        (void)rendering.Drawn();
    }

    factory.ReleaseAll();
    g_GuiFactory = nullptr;
    return 0;
}
