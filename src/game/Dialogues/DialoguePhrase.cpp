/*
 * Copies one settings element into the phrase's fields; without an element the phrase keeps what
 * it held.
 */
#include "Dialogues/DialoguePhrase.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

namespace game
{

void CDialoguePhrase::Load(const vx::core::CSettingsGroup* settings)
{
    VX_ASSERT_MSG(settings, u"(_settings) && \"Can't load phrase: settings are empty!\"");
    if (!settings)
        return;
    m_Id = settings->GetAttributeId(vx::IdString("id"));
    m_ActorImage = settings->GetAttributeId(vx::IdString("actor_image"));
    m_ActorName = settings->GetWString(vx::IdString("actor_name"));
    m_Text = settings->GetWString(vx::IdString("text_id"));
    // The comparison is exact: "Right" or any other value puts the phrase on the left.
    m_Right = settings->GetString(vx::IdString("direction")) == "right";
}

} // namespace game
