/*
 * Builds a shader asset record in memory and offers it to a shaders factory, returning the
 * factory's result.
 */
#include "support/ShaderAssets.h"

#include "support/FactoryTestSupport.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/res/IdRecord.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"

namespace vx::test
{

res::Result OfferPixelShader(graphics::CShadersFactory& factory, const char* id, const std::string& text,
                             const char* version)
{
    static const std::string s_Empty;
    CFactoryRecord record(res::AssetTypeShader, id, "", res::CShaderAssetDesc::RecordSize);
    // The version goes into the record's fragment slot before the view is taken, so the factory
    // sees it together with the two blocks.
    res::WriteIdRecord(IdString(version), record.bytes.data() + res::CShaderAssetDesc::FragmentVersionOffset);
    return factory.OnNewResource(record.View(), ViewData({&s_Empty, &text}));
}

} // namespace vx::test
