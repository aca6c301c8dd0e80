#pragma once

#include "vx/misc/String.h"

#include <string>

namespace game
{

// One item of the shop catalogue: what the tooltips use of it. The shop builds the rest.
class CShopItem
{
public:
    virtual ~CShopItem() = default;

    // The image base name followed by the suffix of the purchased upgrade level.
    virtual vx::IdString GetImage() const;

    std::string m_Name;        // identifier texts, usually string references
    std::string m_Description;
    std::string m_ImageBase;
    int m_Upgrade = 0; // the purchased upgrade level, 0 for the first
};

} // namespace game
