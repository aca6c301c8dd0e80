#pragma once

#include <memory>
#include <vector>

namespace qe
{

class CSceneObject;

// The z order of a scene's live list: a larger z in front; z values closer than the single-precision epsilon
// count as equal and are then ordered by guid, the larger (signed) first. NaN is in front of nothing.
bool IsInFrontOf(const CSceneObject& a, const CSceneObject& b);

// Sorts the objects front first, keeping the order of equals. The order above is not transitive (near-equal
// z values, NaN), so no library sort may use it: one pass keeps the objects that are in order where they
// are and takes out the others, which are sorted by binary insertion and merged back. Every loop is bounded
// by the count whatever the order answers. From one frame to the next, with a few z values changed, this
// costs about two comparisons and two moves per object.
void SortByZ(std::vector<std::unique_ptr<CSceneObject>>& objects);

} // namespace qe
