/*
 * Gathers four registration calls behind one function, so a caller need not know which folders
 * define scene objects.
 */
#include "SceneObjectKinds.h"

#include "Common/UI/ProgressBar.h"
#include "Game/GameObjects.h"
#include "Game/UI/LevelScreenObjects.h"
#include "map/MapObjects.h"

namespace game
{

void RegisterSceneObjects()
{
    RegisterGameObjects();
    RegisterProgressBarObject();
    RegisterLevelScreenObjects();
    RegisterMapObjects();
}

} // namespace game
