/*
 * Sets up a test font by handing the fonts factory a font record and its geometry, much as a
 * package would. An image asset naming the glyph image's size goes to the rendering's graphics
 * factory first, then the font that refers to it by id, and last the font gets a still texture to
 * draw with. The destructor undoes this and still uses the rendering, so the rendering must
 * outlive this object.
 */
#include "support/TestFonts.h"

#include "support/FactoryTestSupport.h"
#include "support/TestFont.h"
#include "support/TestImageDescs.h"
#include "support/TestRendering.h"
#include "vx/graphics/Texture.h"
#include "vx/res/FontAssetDescV3.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::test
{
namespace
{

constexpr const char* s_ImageId = "test_font_image";
const std::string s_NoPixels = "not read";

} // namespace

CTestFonts::CTestFonts(CTestRendering& rendering, const char* fontId) : m_Rendering(rendering)
{
    g_FontsFactory = &m_Factory;
    // The image asset names the glyph image's size; its pixels are never loaded, the still texture is drawn.
    auto image = ImageDesc(R"(file="glyphs.png" internal_format="BGRA8")", R"(<image_size width="256" height="256"/>)");
    image->SetId(IdString(s_ImageId));
    image->SetType(res::AssetTypeImage);
    image->SetPackageId(IdString("fonts"));
    // The descriptor is written out as bytes and its head read back from them, because the factory
    // takes a record view; the buffer has to stay alive through the call below.
    std::vector<uint8_t> record(image->GetDescSize());
    image->WriteRecord(record.data());
    res::SAssetDescHead head;
    EXPECT_TRUE(head.Read(misc::CByteView(record.data(), record.size())));
    EXPECT_EQ(rendering.Factory().OnNewResource(res::CAssetRecordView(misc::CByteView(record.data(), record.size()), head),
                                                ViewData({&s_NoPixels})),
              res::ResOk);

    res::CFontAssetDescV3 font(res::AssetTypeFont3, IdString(fontId), IdString("Windows"));
    font.SetPackageId(IdString("fonts"));
    font.OnDescAttribute("file", "geometry.xml");
    font.OnDescAttribute("image_asset_id", s_ImageId);
    EXPECT_EQ(m_Factory.OnNewFont(font, ArrayData(TestFontGeometry())), res::ResOk);
    m_Font = m_Factory.GetFont(IdString(fontId));
    // The font gets its own CTexture copied from the still one; the rendering keeps owning the
    // original.
    m_Font->SetTexture(std::make_shared<graphics::CTexture>(*rendering.Still(TestFontSurfaceSize, TestFontSurfaceSize)));
}

CTestFonts::~CTestFonts()
{
    m_Factory.ReleaseAll();
    g_FontsFactory = nullptr;
    m_Rendering.Factory().ReleaseResource(IdString(s_ImageId)); // its surface goes with the rendering's update
}

} // namespace vx::test
