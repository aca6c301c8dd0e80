#pragma once

#include "vx/gui/GuiFactory.h"
#include "vx/misc/String.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ResultCodes.h"

#include <cstdint>
#include <string>

namespace vx::graphics
{
class CGraphicsFactory;
}

namespace vx::test
{

// A GUI asset whose two texts are given inline (the XML declaration is added), handed to the factory as
// a package would hand it. An empty text leaves that block out.
res::Result OfferGuiAsset(gui::CGuiFactory& factory, const char* id, const std::string& gui,
                          const std::string& templates, const IdString& type = res::AssetTypeGui);

// Image assets of given sizes, without pixels, handed to the graphics factory, which then finds their
// textures by id; the factory lets every asset and surface go when the scope ends.
class CImageAssets
{
public:
    explicit CImageAssets(graphics::CGraphicsFactory& factory) : m_Factory(factory) {}
    ~CImageAssets();
    CImageAssets(const CImageAssets&) = delete;
    CImageAssets& operator=(const CImageAssets&) = delete;

    res::Result Add(const char* id, uint16_t width, uint16_t height);

private:
    graphics::CGraphicsFactory& m_Factory;
};

} // namespace vx::test
