#pragma once

#include "vx/misc/String.h"

#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// One phrase of a dialogue: who says it, from which side, and the string id of what is said.
class CDialoguePhrase
{
public:
    // "id", "actor_image", "actor_name", "text_id" and "direction"; a null element is reported.
    void Load(const vx::core::CSettingsGroup* settings);

    const vx::IdString& GetId() const { return m_Id; }
    bool IsRight() const { return m_Right; }
    const vx::IdString& GetActorImage() const { return m_ActorImage; }
    // A string id: the label localises it.
    const std::u16string& GetActorName() const { return m_ActorName; }
    // A string id whose text may hold "%name".
    const std::u16string& GetText() const { return m_Text; }

private:
    vx::IdString m_Id;
    bool m_Right = false;
    vx::IdString m_ActorImage;
    std::u16string m_ActorName;
    std::u16string m_Text;
};

} // namespace game
