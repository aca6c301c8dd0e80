/*
 * Copies numbers from a settings tree into typed members, once for the whole process. The
 * constructor descends from the tree to "config" and on to "constants"; each Read call there takes
 * one child group and a list of attribute names paired with the members that receive them. A child
 * fetched through FindRequired raises an assertion when it is missing, one fetched through
 * FindChild does not. Both lookups then give null, which Read skips, so the members keep their
 * initial values.
 */
#include "Misc/GameConstants.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace game
{
namespace
{

using vx::core::CSettingsGroup;

const CSettingsGroup* FindChild(const CSettingsGroup& group, const char* name)
{
    return group.FindChild(vx::IdString(name), false);
}

const CSettingsGroup* FindRequired(const CSettingsGroup& constants, const char* name)
{
    const CSettingsGroup* child = FindChild(constants, name);
    VX_ASSERT_MSG(child, u"child_tag");
    return child;
}

// Each attribute that is present, into its member.
template <typename T>
void Read(const CSettingsGroup* child, std::initializer_list<std::pair<const char*, T*>> members)
{
    if (!child)
        return;
    for (const auto& [key, member] : members)
    {
        // T has to be named at each call, as it cannot be deduced from the nested braces; whatever
        // is not int goes to ReadFloat.
        if constexpr (std::is_same_v<T, int>)
            child->ReadInt(vx::IdString(key), *member);
        else
            child->ReadFloat(vx::IdString(key), *member);
    }
}

} // namespace

const CGameConstants& CGameConstants::Instance()
{
    // Made on the first call and never deleted, so the reference stays valid even while static
    // objects are destroyed at exit. The settings tree has to be filled before that first call,
    // because it is not read again here.
    static const CGameConstants* s_Constants =
        new CGameConstants(vx::fs::CApplicationInfo::Instance().GetSettings());
    return *s_Constants;
}

CGameConstants::CGameConstants(const CSettingsGroup& settings)
{
    const CSettingsGroup* config = FindChild(settings, "config");
    const CSettingsGroup* constants = config ? FindChild(*config, "constants") : nullptr;
    VX_ASSERT_MSG(constants, u"tag");
    // The lookups below dereference constants, so a missing group has to end the constructor here.
    if (!constants)
        return;

    Read<int>(FindRequired(*constants, "product_dist_range"),
              {{"from", &m_ProductDistRange.m_From}, {"to", &m_ProductDistRange.m_To}});
    Read<float>(FindRequired(*constants, "product_dist_koeff"),
                {{"from", &m_ProductDistFactors.m_From}, {"to", &m_ProductDistFactors.m_To}});
    Read<int>(FindRequired(*constants, "attacked_pet_anim_time"), {{"time", &m_AttackedPetAnimTime}});
    Read<int>(FindRequired(*constants, "flying_balance_label_circle"),
              {{"radius", &m_FlyingBalanceLabelRadius}});
    Read<float>(FindRequired(*constants, "transport_label"), {{"offset_x", &m_TransportLabel.m_OffsetX},
                                                              {"offset_y", &m_TransportLabel.m_OffsetY},
                                                              {"scale", &m_TransportLabel.m_Scale}});
    Read<float>(FindRequired(*constants, "food_heap_area"),
                {{"radius_x", &m_FoodHeapArea.m_RadiusX},
                 {"radius_y", &m_FoodHeapArea.m_RadiusY},
                 {"tile_x", &m_FoodHeapArea.m_TileX},
                 {"tile_y", &m_FoodHeapArea.m_TileY},
                 {"distortion_x", &m_FoodHeapArea.m_DistortionX},
                 {"distortion_y", &m_FoodHeapArea.m_DistortionY}});
    // These two groups are optional: without them the offsets stay at -2 and 40 and no assertion
    // is raised.
    Read<int>(FindChild(*constants, "house_heat_overload_offset"), {{"x", &m_HouseHeatOverloadOffset}});
    Read<int>(FindChild(*constants, "depot_flying_product_offset"), {{"x", &m_DepotFlyingProductOffset}});
}

} // namespace game
