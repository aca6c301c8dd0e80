#pragma once

#include "Game/TransportLabel.h"

#include "qe/objects/ImageObject.h"

namespace game
{

// A transport's picture with a number on it ("transport_label").
class CTransportLabel : public qe::CImageObject, public ITransportLabel
{
public:
    explicit CTransportLabel(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    void SetText(const std::u16string& text) override { m_Text = text; }
    const std::u16string& GetText() const { return m_Text; }

private:
    std::u16string m_Text;
};

} // namespace game
