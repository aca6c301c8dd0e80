#pragma once

#include "vx/graphics/Font.h"
#include "vx/misc/Assert.h"
#include "vx/res/ResourceFactory.h"

#include <map>

namespace vx::res
{
class CFontAssetDescV3;
}

namespace vx::graphics
{

// Assets of types "Font", "Font.2" and "Font.3": a font built from geometry XML, from a prebuilt "_b_" block
// or as a copy of a reference font, over the texture of its image asset. Fallback fonts must be loaded
// before the fonts that name them; releasing a font takes it out of every fallback list.
class CFontsFactory final : public res::CResourceFactory
{
public:
    CFontsFactory();
    ~CFontsFactory() override;

    // Null for the empty id; on a miss the resource manager is asked once. Valid until the font is released.
    CFont* GetFont(const IdString& assetId);

    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // The record converted to a "Font.3" descriptor, then OnNewFont.
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    // A font from a descriptor in memory (the only kind that can name a reference font).
    res::Result OnNewFont(const res::CFontAssetDescV3& desc, std::unique_ptr<res::CAssetData> data);
    bool HasResource(const IdString& assetId) const override { return m_Fonts.count(assetId) != 0; }
    // An owned "Font.3" descriptor, whatever type is asked.
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

private:
    // Builds and stores the font; `data` is taken on success and left for the caller on failure.
    res::Result BuildFont(const res::CFontAssetDescV3& desc, std::unique_ptr<res::CAssetData>& data);
    res::Result TakeGeometry(const res::CFontAssetDescV3& desc, const res::CAssetData& data, CFont& font);
    void TakeDescriptor(const res::CFontAssetDescV3& desc, CFont& font);

    std::map<IdString, CFont, StringLess> m_Fonts;
};

} // namespace vx::graphics

// Set by the application after construction, cleared at shutdown.
extern vx::graphics::CFontsFactory* g_FontsFactory;

namespace vx::graphics
{
inline CFontsFactory* GetFontsFactory()
{
    VX_ASSERT(g_FontsFactory != 0);
    return g_FontsFactory;
}
} // namespace vx::graphics
