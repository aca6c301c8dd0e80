#pragma once

#include "Game/GameObject.h"

namespace game
{

// Orders game objects by when they were made, so lists of them keep one order from run to run.
struct ByCreation
{
    bool operator()(const CGameObject* left, const CGameObject* right) const
    {
        return left->GetCreationNumber() < right->GetCreationNumber();
    }
};

} // namespace game
