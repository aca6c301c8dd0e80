/*
 * Helpers that let a widget add the asset ids of its inner parts and its sounds to one list,
 * skipping null parts and empty sound ids.
 */
#include "vx/gui/PartDependencies.h"

#include "vx/gui/Widget.h"

namespace vx::gui
{

res::Result CollectPartDependencies(std::vector<IdString>& out, std::initializer_list<CWidget*> parts)
{
    // The first part that fails ends the walk; ids gathered before it stay in the list.
    for (CWidget* part : parts)
        if (part && part->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    return res::ResOk;
}

void CollectSounds(std::vector<IdString>& out, std::initializer_list<const IdString*> sounds)
{
    for (const IdString* sound : sounds)
        if (!sound->IsEmpty())
            out.push_back(*sound);
}

} // namespace vx::gui
