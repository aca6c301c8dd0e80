/*
 * Feeds GUI and image assets made in memory to their factories, so that tests need no package
 * files. Each helper builds a record and the data blocks that go with it, and returns the
 * factory's own result for the test to check.
 */
#include "support/gui/GuiAssets.h"

#include "support/FactoryTestSupport.h"
#include "support/TestImageDescs.h"

#include "vx/graphics/factories/GraphicsFactory.h"

#include <vector>

namespace vx::test
{

res::Result OfferGuiAsset(gui::CGuiFactory& factory, const char* id, const std::string& gui,
                          const std::string& templates, const IdString& type)
{
    const CFactoryRecord record(type, id, "gui.xml");
    std::vector<std::string> texts;
    // Blocks keep the order GUI, then templates; with an empty GUI text the templates become the
    // first block.
    for (const std::string* text : {&gui, &templates})
        if (!text->empty())
            texts.push_back(XmlText(*text));
    // Pointers are taken only once texts is complete, since a growing vector would move its
    // strings.
    std::vector<const std::string*> blocks;
    for (const std::string& text : texts)
        blocks.push_back(&text);
    return factory.OnNewResource(record.View(), ViewData(blocks));
}

CImageAssets::~CImageAssets()
{
    m_Factory.ReleaseAll();
    // Update follows ReleaseAll so that surfaces queued by the release go too; the factory must
    // therefore outlive this object.
    m_Factory.Update();
}

res::Result CImageAssets::Add(const char* id, uint16_t width, uint16_t height)
{
    // Never read: the surface is only sized.
    static const std::string s_NoPixels(1, '\0');
    std::unique_ptr<res::CImageAssetDesc> desc =
        ImageDesc(R"(file="image.png" internal_format="BGRA8")", "<image_size width=\"" + std::to_string(width) +
                                                                 "\" height=\"" + std::to_string(height) + "\"/>");
    desc->SetId(IdString(id));
    desc->SetType(res::AssetTypeImage);
    std::vector<uint8_t> bytes(desc->GetDescSize());
    desc->WriteRecord(bytes.data());
    res::SAssetDescHead head;
    const misc::CByteView view(bytes.data(), bytes.size());
    head.Read(view);
    return m_Factory.OnNewResource(res::CAssetRecordView(view, head), ViewData({&s_NoPixels}));
}

} // namespace vx::test
