#pragma once

#include "Common/UI/TextLabel.h"
#include "Game/TransportLabel.h"

#include "qe/objects/ImageObject.h"

namespace game
{

// A transport's picture with a number on it ("transport_label"): black text in the number font at the
// constants' "transport_label" scale, centred on the picture's top-left corner moved by the constants'
// offset.
class CTransportLabel : public qe::CImageObject, public ITransportLabel
{
public:
    explicit CTransportLabel(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    // Measured again.
    void SetText(const std::u16string& text) override;
    const CTextLabel& GetLabel() const { return m_Label; }
    // Where the text's centre goes, in scene units.
    vx::core::CVector2 GetTextCentre() const;

protected:
    // The picture, then the text.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    CTextLabel m_Label;
};

} // namespace game
