#pragma once

#include "Game/GameObject.h"

namespace game
{

class CTypeSettings;
class CPetsLevelState;

// An animal of the farm, or a predator: it drops into the level and lands where it stands.
class CPet : public CGameObject
{
public:
    // Parses the resource "pets" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();

    explicit CPet(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    void StartFall() override;

    // The drop of a bought animal: it falls in from above at once.
    void DropInstantly();
    // A predator threw it out of the farm: it leaves the level's lists, then the scene.
    virtual void OnAttacked();
    // Standing on the farm and not protected.
    virtual bool CanBeAttacked() const;

    // The animal's own part of its record.
    virtual void SaveState(CPetsLevelState& state) const;
    virtual void RestoreState(const CPetsLevelState& state);
    using CGroupObject::LoadState;
    using CGroupObject::SaveState;

    int m_PetType = -1; // the game types' pet id
};

} // namespace game
