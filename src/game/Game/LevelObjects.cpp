#include "Game/LevelObjects.h"

namespace game
{

CLevelObjects::CLevelObjects(CLevelView&)
{
}

} // namespace game
