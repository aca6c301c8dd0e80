#pragma once

#include "qe/objects/GroupObject.h"

namespace game
{

// The cage the player builds around a predator bar by bar ("cage").
class CCage : public qe::CGroupObject
{
public:
    explicit CCage(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    bool IsComplete() const { return m_Bars >= m_MaxBars; }

    int m_Bars = 0;
    int m_MaxBars = 1;
};

} // namespace game
