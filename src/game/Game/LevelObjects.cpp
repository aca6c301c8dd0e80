#include "Game/LevelObjects.h"

#include "Game/GameTypes.h"
#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/pets/Pet.h"

#include "vx/misc/Assert.h"

namespace game
{

CLevelObjects::CLevelObjects(CLevelView& view) : m_View(view)
{
}

CPet* CLevelObjects::CreatePet(int type)
{
    CPet* const pet =
        m_View.GetScene() ? AddClone<CPet>(*m_View.GetScene(), CGameTypes::Instance().GetPetName(type)) : nullptr;
    VX_ASSERT_MSG(pet, u"pet");
    if (pet)
        pet->m_PetType = type;
    return pet;
}

void CLevelObjects::ApplyBonus(int)
{
}

void CLevelObjects::Update()
{
}

int CLevelObjects::GetArrivedCount() const
{
    return 0;
}

void CLevelObjects::OnMouseMove(const vx::core::CVector2&)
{
}

void CLevelObjects::SaveLists(CLevelSavableState&) const
{
}

void CLevelObjects::RestoreLists(const CLevelSavableState&)
{
}

} // namespace game
