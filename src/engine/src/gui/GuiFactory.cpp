/*
 * Turns GUI assets into settings trees and serves windows from them. Parse merges an asset's XML
 * blocks into one tree, remembers its templates group and indexes the GUI elements by id;
 * LoadWindow and CollectDependencies then build windows from that index. Each asset owns its tree,
 * while the index, the templates pointer and the groups handed to callers are plain pointers into
 * it. Releasing or replacing an asset therefore invalidates them all.
 */
#include "vx/gui/GuiFactory.h"

#include "vx/gui/Window.h"
#include "vx/misc/Ptr.h"
#include "vx/res/GuiAssetDesc.h"
#include "vx/res/LoadOnMiss.h"
#include "vx/res/ResourceNames.h"

#include <string_view>

vx::gui::CGuiFactory* g_GuiFactory = nullptr;

namespace vx::gui
{
namespace
{

const IdString s_GuiTemplatesName("GUITemplates");
const IdString s_GuiName("GUI");
const IdString s_GuiGroupName("gui_group");
const IdString s_IdKey("id");

// The view points into the block's own memory, so it is usable only while the asset data lives. A
// block without data gives an empty view.
std::string_view BlockText(const res::CAssetData& data, uint32_t index)
{
    const fs::CFileData& block = data.blocks[index];
    return block.data ? std::string_view(reinterpret_cast<const char*>(block.data), block.size) : std::string_view();
}

// Enters the elements below `group` into the index: "gui_group" elements are walked where they occur,
// every other element is indexed by its "id" and its own children are left to it.
void IndexElements(const core::CSettingsGroup& group, CGuiFactory::SAsset& asset)
{
    for (const core::CSettingsGroup::Ptr& child : group.Children())
    {
        if (child->Name().Equals(s_GuiGroupName))
        {
            IndexElements(*child, asset);
            continue;
        }
        const std::string& id = child->GetAttribute(s_IdKey);
        // A longer id would be cut and could then name another element.
        if (id.size() >= IdString::Capacity())
        {
            detail::ReportTooLong("res", id, IdString::Capacity());
            continue;
        }
        // The index does not own the element; the tree under m_Root does. If an id occurs twice,
        // the later element replaces the earlier one.
        asset.m_Elements[IdString(id)] = child.get();
    }
}

// Depth first, an element before its descendants.
const core::CSettingsGroup* FindElement(const core::CSettingsGroup& group, const IdString& name,
                                        std::string_view id)
{
    // Unlike IndexElements, this looks inside every element, so it also finds nested ones that the
    // index leaves out.
    for (const core::CSettingsGroup::Ptr& child : group.Children())
    {
        if (child->Name().Equals(name))
        {
            // FindAttribute tells a missing id from an empty one, so an element without the
            // attribute cannot match an empty `id`.
            const core::SettingsAttribute* attribute = child->FindAttribute(s_IdKey);
            if (attribute && attribute->value.Text() == id)
                return child.get();
        }
        if (const core::CSettingsGroup* found = FindElement(*child, name, id))
            return found;
    }
    return nullptr;
}

} // namespace

CGuiFactory::CGuiFactory() : res::CResourceFactory(res::AssetTypeGui) {}

CGuiFactory::~CGuiFactory()
{
    ReleaseAll();
    // Another factory may have taken over the global by now, and its pointer must stay.
    if (g_GuiFactory == this)
        g_GuiFactory = nullptr;
}

res::Result CGuiFactory::OnNewResource(const res::CAssetRecordView& record, std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(record, std::move(data), "CCGuiFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<res::CAssetData>& taken)
                             {
                                 const res::Result result = Parse(record.GetId(), taken.get());
                                 // Parse reads the text in place, so the data may be destroyed
                                 // only after it returns. This happens on failure too.
                                 res::CAssetData::Destroy(std::move(taken), true);
                                 return result;
                             });
}

// Builds the asset in a local and stores it only at the end, so a failed parse leaves an asset
// already stored under this id untouched. The templates group is required, and its absence gives
// ResNotFound; the GUI group is optional and only leaves the index empty.
res::Result CGuiFactory::Parse(const IdString& assetId, const res::CAssetData* data)
{
    SAsset asset;
    asset.m_Root = std::make_unique<core::CSettings>();
    const uint32_t blocks = data ? data->blockCount : 0;
    for (uint32_t index = 0; index < blocks; ++index)
    {
        const std::string_view text = BlockText(*data, index);
        // Block 0 is loaded under the path "gui" and each later block under "templates", but all
        // of them go into the same root.
        const CPathString path(index == 0 ? u"gui" : u"templates");
        if (!asset.m_Root->LoadXmlText(text.data(), text.size(), path))
            return res::ResRefused;
    }
    asset.m_Templates = asset.m_Root->FindChild(s_GuiTemplatesName, false);
    if (!asset.m_Templates)
        return res::ResNotFound;
    if (const core::CSettingsGroup* gui = asset.m_Root->FindChild(s_GuiName, false))
        IndexElements(*gui, asset);
    // Moving the asset moves only the ownership of the heap-allocated root, so the templates and
    // element pointers taken above stay valid.
    m_Assets[assetId] = std::move(asset);
    return res::ResOk;
}

std::unique_ptr<res::CXmlAssetDesc> CGuiFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                                 const IdString& typeName)
{
    if (!(typeName == res::AssetTypeGui))
        return nullptr;
    return std::make_unique<res::CGuiAssetDesc>(res::AssetTypeGui, assetId, profile);
}

res::Result CGuiFactory::ReleaseResource(const IdString& assetId)
{
    return m_Assets.erase(assetId) ? res::ResOk : res::ResNotFound;
}

res::Result CGuiFactory::ReleaseAll()
{
    m_Assets.clear();
    return res::ResOk;
}

const CGuiFactory::SAsset* CGuiFactory::Find(const IdString& assetId) const
{
    const auto found = m_Assets.find(assetId);
    return found == m_Assets.end() ? nullptr : &found->second;
}

const core::CSettingsGroup* CGuiFactory::GetRoot(const IdString& assetId)
{
    const SAsset* asset = res::FindOrLoad(assetId, [&] { return Find(assetId); });
    return asset ? asset->m_Root.get() : nullptr;
}

const core::CSettingsGroup* CGuiFactory::GetTemplates(const IdString& assetId)
{
    const SAsset* asset = res::FindOrLoad(assetId, [&] { return Find(assetId); });
    return asset ? asset->m_Templates : nullptr;
}

// Null means the asset itself could not be had. If the asset is there but holds no such element,
// the shared empty group is returned, so the two cases can be told apart.
const core::CSettingsGroup* CGuiFactory::FindGuiGroup(const IdString& assetId, const IdString& elementName,
                                                      std::string_view id)
{
    const core::CSettingsGroup* root = GetRoot(assetId);
    if (!root)
        return nullptr;
    const core::CSettingsGroup* gui = root->FindChild(s_GuiName, false);
    const core::CSettingsGroup* found = gui ? FindElement(*gui, elementName, id) : nullptr;
    return found ? found : &core::g_EmptySettingsGroup;
}

// Searches only assets already in the map and loads nothing. If several hold the id, the first in
// map order wins.
const CGuiFactory::SAsset* CGuiFactory::FindAssetWithElement(const IdString& elementId) const
{
    for (const auto& [id, asset] : m_Assets)
        if (asset.m_Elements.count(elementId))
            return &asset;
    return nullptr;
}

bool CGuiFactory::LoadWindow(const IdString& elementId, CWindow* window) const
{
    const SAsset* asset = window ? FindAssetWithElement(elementId) : nullptr;
    if (!asset)
        return false;
    // Neither access can fail: the search has just confirmed the id, and Parse stores no asset
    // without templates.
    window->LoadFromXml(*asset->m_Elements.at(elementId), *asset->m_Templates);
    window->OnLoaded();
    return true;
}

res::Result CGuiFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return res::ResNotLoaded;
    const SAsset* asset = res::FindOrLoad(assetId, [&] { return Find(assetId); });
    if (!asset)
        return res::ResFailed;
    for (const auto& [id, element] : asset->m_Elements)
    {
        // Each element is built as a real window just to ask it what it needs; the window is held
        // only for this pass of the loop. On failure, `out` keeps the ids gathered so far.
        const misc::CPtr<CWindow> window = new CWindow();
        window->LoadFromXml(*element, *asset->m_Templates);
        window->OnLoaded();
        if (window->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    return res::ResOk;
}

} // namespace vx::gui
