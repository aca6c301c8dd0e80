#pragma once

#include "vx/core/Settings.h"
#include "vx/misc/Assert.h"
#include "vx/misc/String.h"
#include "vx/res/ResourceFactory.h"

#include <map>
#include <memory>

namespace vx::gui
{

class CWindow;

// Assets of type "Gui": the windows and widgets of the user interface as XML. Each asset's two texts
// (the GUI file and the templates file) are parsed into one settings root; its "GUITemplates" element
// holds the templates, its "GUI" element the elements, which are indexed by "id" (through any depth of
// "gui_group" elements, never inside another element). Main thread only.
class CGuiFactory final : public res::CResourceFactory
{
public:
    struct SAsset
    {
        std::unique_ptr<core::CSettings> m_Root;
        const core::CSettingsGroup* m_Templates = nullptr; // inside m_Root
        std::map<IdString, const core::CSettingsGroup*, StringLess> m_Elements; // id -> element in m_Root
    };

    CGuiFactory();
    ~CGuiFactory() override;

    // The dependencies of every indexed element, through an engine window loaded from it.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override { return m_Assets.count(assetId) != 0; }
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    // Null when the asset is not loaded and loading it on demand fails.
    const core::CSettingsGroup* GetRoot(const IdString& assetId);
    const core::CSettingsGroup* GetTemplates(const IdString& assetId);
    // The first element in document order below "GUI" with that element name and "id", at any depth; the
    // shared empty group without a match, null when the asset is not loaded.
    const core::CSettingsGroup* FindGuiGroup(const IdString& assetId, const IdString& elementName,
                                             std::string_view id);
    // The first asset in asset-id order whose index holds the element id; null when none does.
    const SAsset* FindAssetWithElement(const IdString& elementId) const;
    // Loads the window from the indexed element with its asset's templates, then OnLoaded; false for a
    // null window or an unknown element.
    bool LoadWindow(const IdString& elementId, CWindow* window) const;

private:
    const SAsset* Find(const IdString& assetId) const;
    res::Result Parse(const IdString& assetId, const res::CAssetData* data);

    std::map<IdString, SAsset, StringLess> m_Assets;
};

} // namespace vx::gui

// Created by the application's resources before any package is loaded; deleted at shutdown.
extern vx::gui::CGuiFactory* g_GuiFactory;

namespace vx::gui
{
inline CGuiFactory* GetGuiFactory()
{
    VX_ASSERT(g_GuiFactory != 0);
    return g_GuiFactory;
}
} // namespace vx::gui
