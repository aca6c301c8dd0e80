#pragma once

#include "vx/graphics/Font.h"
#include "vx/misc/Assert.h"
#include "vx/res/ResourceFactory.h"

#include <map>

namespace vx::res
{

class CFontAssetDescV3;

// Assets of types "Font", "Font.2" and "Font.3": a font built from geometry XML, from a prebuilt "_b_" block
// or as a copy of a reference font, over the texture of its image asset. Fallback fonts must be loaded
// before the fonts that name them; releasing a font takes it out of every fallback list.
class CFontsFactory final : public CResourceFactory
{
public:
    CFontsFactory();
    ~CFontsFactory() override;

    // Null for the empty id; on a miss the resource manager is asked once. Valid until the font is released.
    graphics::CFont* GetFont(const IdString& assetId);

    Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // The record converted to a "Font.3" descriptor, then OnNewFont.
    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    // A font from a descriptor in memory (the only kind that can name a reference font).
    Result OnNewFont(const CFontAssetDescV3& desc, std::unique_ptr<CAssetData> data);
    bool HasResource(const IdString& assetId) const override { return m_Fonts.count(assetId) != 0; }
    // An owned "Font.3" descriptor, whatever type is asked.
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    Result ReleaseResource(const IdString& assetId) override;
    Result ReleaseAll() override;

private:
    // Builds and stores the font; `data` is taken on success and left for the caller on failure.
    Result BuildFont(const CFontAssetDescV3& desc, std::unique_ptr<CAssetData>& data);
    Result TakeGeometry(const CFontAssetDescV3& desc, const CAssetData& data, graphics::CFont& font);
    void TakeDescriptor(const CFontAssetDescV3& desc, graphics::CFont& font);

    std::map<IdString, graphics::CFont, StringLess> m_Fonts;
};

} // namespace vx::res

// Set by the application after construction, cleared at shutdown.
extern vx::res::CFontsFactory* g_FontsFactory;

namespace vx::res
{
inline CFontsFactory* GetFontsFactory()
{
    VX_ASSERT(g_FontsFactory != 0);
    return g_FontsFactory;
}
} // namespace vx::res
