#pragma once

#include "vx/graphics/Image.h"
#include "vx/gui/Widget.h"

#include <string_view>

namespace vx::gui
{

// One image inside the widget's rectangle, placed by the stretch type whenever the widget or the image
// changes. The image parts of the other widgets are image widgets too.
class CImageWidget : public CWidget
{
public:
    enum StretchType
    {
        StretchMaximum = 0,      // fills the widget
        StretchProportional = 1, // the largest uniform scale that fits, centred
        StretchOnlyDecrease = 2, // proportional when the image is larger than the widget, else centred
        StretchNo = 3,           // the image keeps its size, centred
    };

    // The graphics factory's image of that id (none for the empty id); the widget takes the image's size.
    explicit CImageWidget(const IdString& imageId = IdString(), const IdString& id = IdString());
    // A decoration: a copy of the image, and the widget is disabled, so it never takes input.
    CImageWidget(const graphics::CImage& image, const IdString& id);
    CImageWidget(const CImageWidget& other) = default;

    void SetImage(const IdString& imageId);
    void SetImageObject(const graphics::CImage& image);
    void SetStretchType(StretchType type);
    StretchType GetStretchType() const { return m_StretchType; }
    const graphics::CImage& GetImage() const { return m_Image; }
    graphics::CImage& GetImage() { return m_Image; }

    // Places the image by the stretch type; the others apply one type directly. The proportional fit
    // keeps the scaled size, so the next fit starts from it.
    void FitImage();
    void FitMaximum();
    void FitProportional();
    void FitOnlyDecrease();
    void FitNo();

    void SetSize(float width, float height) override;
    // The image's size for StretchNo, else (0, 0): only an unstretched image has a size of its own.
    core::CVector2 GetContentSize() const override;
    // The base's, then "image" and "stretch_type". The image is fitted with the type the widget had
    // before, so a loaded image fills its widget; the loaded type governs later fits.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    void Render(graphics::CRenderer& renderer) override;
    CWidget* Clone() const override { return new CImageWidget(*this); }
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // The type of an XML word; false for any other word.
    static bool ParseStretchType(std::string_view word, StretchType& type);

private:
    graphics::CImage m_Image;
    StretchType m_StretchType = StretchMaximum;
};

} // namespace vx::gui
