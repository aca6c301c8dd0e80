#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <map>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// Picture, name and tip of one goal type; the name is a format taking the goal's target.
struct CGoalDesc
{
    vx::IdString m_Image;
    std::u16string m_Name;
    std::u16string m_Tip;
};

// One goal of the running level: its type, target and progress, with its type's descriptor.
class CLevelGoal
{
public:
    // Value 0, not done; the descriptor of the type (the descriptors are loaded first when empty).
    CLevelGoal(int32_t type, int32_t target);

    std::u16string GetTip() const { return m_Tip; }

    // The descriptors of every goal type, from the resource "goals" on first use.
    static const std::map<int32_t, CGoalDesc>& Descriptors();
    // Replaces the descriptors by those of a "goals" tree (its group "Goals"; a later type wins).
    static void LoadDescriptors(const vx::core::CSettingsGroup& tree);

    int32_t m_Type = 0;
    int32_t m_Target = 0;
    int32_t m_Value = 0;
    bool m_Done = false; // never cleared once set
    vx::IdString m_Image;
    std::u16string m_Name;
    std::u16string m_Tip;
};

} // namespace game
