/*
 * Builds fonts from asset records and keeps them by asset id in m_Fonts. A font takes its glyph
 * geometry and texture from the record's data or, when there is no data block, from another font
 * it names; BuildFont then lays the descriptor's id, color, scale and fallback fonts on top.
 * GetFont loads a missing font through the resource manager, so building one font can start
 * building others. Fonts refer to their fallbacks by plain pointers into m_Fonts, which is why
 * releasing one font has to visit all the others.
 */
#include "vx/graphics/factories/FontsFactory.h"

#include "vx/graphics/FontBlock.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Log.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/FontAssetDescV3.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <cmath>

vx::graphics::CFontsFactory* g_FontsFactory = nullptr;

namespace vx::graphics
{
namespace
{

constexpr char FontLog[] = "font";
constexpr char InvalidAssetMessage[] = "CCFontsFactory::OnNewResource called with invalid asset: ";

// A font image is one whole still surface; an atlas rectangle or an animation still uses the whole surface.
void WarnIfNotWholeStill(const CTexture& texture, const IdString& fontId)
{
    const bool atlas = texture.m_Data && !texture.m_Data->GetSecondFile().IsEmpty();
    const bool frames = texture.m_Animation && texture.m_Animation->GetFrames().count > 1;
    if (atlas || frames)
        VX_LOG(FontLog, misc::LogWarning,
               "Font '%s' has an image that is not one still picture; its whole "
               "surface is used",
               fontId.CStr());
}

// A scale that is not a positive finite number is drawn as 1.
float SaneScale(float scale, bool& repaired)
{
    // NaN, infinities, zero and negative values end up as 1: -2 gives 1, while 0.5 stays 0.5. The
    // flag is set but not cleared here, so one variable can gather the outcome of several calls.
    if (std::isfinite(scale) && scale > 0.0f)
        return scale;
    repaired = true;
    return 1.0f;
}

} // namespace

CFontsFactory::CFontsFactory()
    : res::CResourceFactory({&res::AssetTypeFont, &res::AssetTypeFont2, &res::AssetTypeFont3})
{
}

CFontsFactory::~CFontsFactory()
{
    ReleaseAll();
}

CFont* CFontsFactory::GetFont(const IdString& assetId)
{
    if (assetId.IsEmpty())
        return nullptr;
    auto it = m_Fonts.find(assetId);
    // A load that works has to add the font to m_Fonts by way of this factory, so the map is
    // searched again afterwards; the first iterator still says "not found". The pointer returned
    // leads into the map and is good only while the font stays registered.
    if (it == m_Fonts.end() && g_ResourceManager && g_ResourceManager->LoadAsset(assetId) == res::ResOk)
        it = m_Fonts.find(assetId);
    return it != m_Fonts.end() ? &it->second : nullptr;
}

res::Result CFontsFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return res::ResNotLoaded;
    CFont* font = GetFont(assetId);
    return font ? font->CollectDependencies(out, IdString()) : res::ResNotFound;
}

res::Result CFontsFactory::OnNewResource(const res::CAssetRecordView& record,
                                         std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(record, std::move(data), InvalidAssetMessage,
                             [&](size_t, std::unique_ptr<res::CAssetData>& taken)
                             {
                                 const std::unique_ptr<res::CFontAssetDescV3> desc =
                                     res::CFontAssetDescV3::FromRecord(record);
                                 return desc ? BuildFont(*desc, taken) : res::ResNotFound;
                             });
}

res::Result CFontsFactory::OnNewFont(const res::CFontAssetDescV3& desc, std::unique_ptr<res::CAssetData> data)
{
    const res::Result result = HasResource(desc.GetId()) ? res::ResAlreadyPresent : BuildFont(desc, data);
    // BuildFont destroys the blocks only when it succeeds. A font that is already present, or one
    // that failed to build, leaves them to be freed here.
    if (data)
        res::CAssetData::Destroy(std::move(data), true);
    return result;
}

res::Result CFontsFactory::BuildFont(const res::CFontAssetDescV3& desc,
                                     std::unique_ptr<res::CAssetData>& data)
{
    // The font is put together in a local object and enters the map as the last step, so a failure
    // on the way leaves no half-built entry behind.
    CFont font;
    font.m_Id = desc.GetId();
    if (data && data->blockCount > 0)
    {
        if (const res::Result result = TakeGeometry(desc, *data, font); result != res::ResOk)
            return result;
    }
    else
    {
        // Without a data block the record has to name a font to copy from. A missing name and a
        // name that cannot be found give different results.
        const IdString* reference = desc.GetMarkingAssetId();
        if (!reference || reference->IsEmpty())
        {
            VX_LOG(res::ResLog, misc::LogError, "Font '%s' has incomplete declaration.", desc.GetId().CStr());
            return res::ResNotFound;
        }
        const CFont* source = GetFont(*reference);
        if (!source)
        {
            VX_LOG(res::ResLog, misc::LogError, "Specified reference font '%s' does not exists",
                   reference->CStr());
            return res::ResNotRegistered;
        }
        font = *source; // shares the immutable table, copies the fallback list
    }
    // The table is a decoded copy in every case: the blocks are not needed any more.
    if (data)
        res::CAssetData::Destroy(std::move(data), true);
    // This has to follow the copy from the reference font, which would otherwise overwrite the
    // descriptor's own color and scale.
    TakeDescriptor(desc, font);
    m_Fonts.emplace(desc.GetId(), std::move(font));
    return res::ResOk;
}

res::Result CFontsFactory::TakeGeometry(const res::CFontAssetDescV3& desc, const res::CAssetData& data,
                                        CFont& font)
{
    std::shared_ptr<CTexture> texture =
        g_GraphicsFactory ? g_GraphicsFactory->GetTextureShared(desc.GetImageAssetId()) : nullptr;
    if (!texture)
    {
        VX_LOG(res::ResLog, misc::LogError, "Error loading texture '%s' for font '%s'",
               desc.GetImageAssetId().CStr(), desc.GetId().CStr());
        return res::ResNoProfile;
    }
    WarnIfNotWholeStill(*texture, desc.GetId());
    // The font holds a shared pointer, so its texture outlives a release of the image by the
    // graphics factory.
    font.SetTexture(std::move(texture));
    // The caller has already checked that there is at least one block.
    const fs::CFileData& block = data.blocks[0];
    if (IsPrebuilt(desc.GetFirstFile()))
    {
        auto table = block.data ? LoadFontBlock({block.data, block.size}) : nullptr;
        if (!table)
        {
            VX_LOG(res::ResLog, misc::LogError, "Can not use passed data");
            return res::ResNoData;
        }
        font.SetData(std::move(table));
    }
    else if (!block.data || !ReadFontGeometry(font, {reinterpret_cast<const char*>(block.data), block.size}))
    {
        VX_LOG(res::ResLog, misc::LogError, "Can not parse font geometry");
        return res::ResRefused;
    }
    return res::ResOk;
}

void CFontsFactory::TakeDescriptor(const res::CFontAssetDescV3& desc, CFont& font)
{
    // A font copied from a reference carries that font's id until this line replaces it.
    font.m_Id = desc.GetId();
    font.m_Color = desc.GetColor();
    bool repaired = false;
    font.m_Scale[0] = SaneScale(desc.GetScaleX(), repaired);
    font.m_Scale[1] = SaneScale(desc.GetScaleY(), repaired);
    if (repaired)
        VX_LOG(FontLog, misc::LogWarning, "Font '%s' has a scale that is not a positive number; 1.0 is used",
               desc.GetId().CStr());
    // Single spaces separate the names; empty names and fonts not loaded yet are skipped.
    std::string_view names = desc.GetExtraFonts().Text();
    while (!names.empty())
    {
        // For "a  b" with two spaces, the passes give "a", then an empty name that is skipped,
        // then "b". With no space left, substr takes the whole rest and the loop ends. Fallbacks
        // are appended: a font copied from one with fallback A that names "B C" ends with A, B, C.
        const size_t space = names.find(' ');
        const std::string_view name = names.substr(0, space);
        names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
        if (CFont* fallback = name.empty() ? nullptr : GetFont(IdString(name)))
            font.m_ExtraFonts.push_back(fallback);
    }
}

std::unique_ptr<res::CXmlAssetDesc> CFontsFactory::CreateAssetDesc(const IdString& assetId,
                                                                   const IdString& profile, const IdString&)
{
    // Whichever of the three font types is asked for, the descriptor is of the newest one.
    return std::make_unique<res::CFontAssetDescV3>(res::AssetTypeFont3, assetId, profile);
}

res::Result CFontsFactory::ReleaseResource(const IdString& assetId)
{
    const auto it = m_Fonts.find(assetId);
    if (it == m_Fonts.end())
        return res::ResNotFound;
    // Other fonts may list this one as a fallback. Their pointers are removed before the entry is
    // erased, or they would point at freed memory. Fonts copied from this one keep working, since
    // they share ownership of the glyph table.
    CFont* released = &it->second;
    for (auto& [id, font] : m_Fonts)
        std::erase(font.m_ExtraFonts, released);
    m_Fonts.erase(it);
    return res::ResOk;
}

res::Result CFontsFactory::ReleaseAll()
{
    m_Fonts.clear();
    return res::ResOk;
}

} // namespace vx::graphics
