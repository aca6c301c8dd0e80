/*
 * Small helpers with which widgets make their image parts and find, measure and load images; a
 * missing texture, id or factory is accepted and gives nothing.
 */
#include "WidgetImage.h"

#include "vx/graphics/Image.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/gui/ImageWidget.h"

namespace vx::gui
{

graphics::CImage NoImage()
{
    return graphics::CImage(static_cast<graphics::CTexture*>(nullptr));
}

misc::CPtr<CImageWidget> MakeImagePart(const graphics::CImage& image, const IdString& id)
{
    misc::CPtr<CImageWidget> part = new CImageWidget(image, id);
    part->m_IdFromXml = false;
    return part;
}

graphics::CTexture* TextureOfImage(const IdString& imageId)
{
    if (imageId.IsEmpty() || !g_GraphicsFactory)
        return nullptr;
    return g_GraphicsFactory->GetTexture(imageId);
}

core::CVector2 SizeOrImageSize(core::CVector2 size, const graphics::CImage& image)
{
    // Each side is judged alone: {0, 40} with a 64 by 32 image gives {64, 40}.
    if (size.X == 0.0f)
        size.X = image.m_Rect.m_Width;
    if (size.Y == 0.0f)
        size.Y = image.m_Rect.m_Height;
    return size;
}

void MakeResident(const graphics::CTexture* texture)
{
    // Called for its effect alone; the texture it returns is dropped.
    if (texture && texture->m_Surface)
        texture->m_Surface->GetD3DTexture();
}

} // namespace vx::gui
