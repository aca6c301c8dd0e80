/*
 * Changes and measures loaded animation clips by the names of their objects. Image edits share
 * ForEachImage, which visits each image object with the given name, so one call can affect
 * several. The path and time mark helpers look their targets up by name too, and each function has
 * its own answer for a name that is not found.
 */
#include "Misc/ClipEdits.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipObject.h"
#include "vx/anim/ImageObject.h"
#include "vx/anim/PathObject.h"
#include "vx/anim/Quad.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

// The clip's image objects named objectId, first to last.
template <typename Visit>
void ForEachImage(const vx::anim::CClip& clip, const vx::IdString& objectId, Visit visit)
{
    for (const std::unique_ptr<vx::anim::CClipObject>& object : clip.GetObjects())
    {
        if (object->GetId() != objectId)
            continue;
        // Objects of another kind may carry the same name; they are passed over.
        if (auto* image = dynamic_cast<vx::anim::CImageObject*>(object.get()))
            visit(*image);
    }
}

} // namespace

bool ReplaceClipImage(vx::anim::CClip& clip, const vx::IdString& objectId, const vx::IdString& imageId)
{
    bool replaced = false;
    ForEachImage(clip, objectId, [&](vx::anim::CImageObject& image) {
        image.SetImage(imageId);
        replaced = true;
    });
    return replaced;
}

vx::core::CVector2 GetClipImageBounds(const vx::anim::CClip& clip, const vx::IdString& objectId)
{
    vx::core::CVector2 size;
    ForEachImage(clip, objectId, [&](const vx::anim::CImageObject& image) {
        // Measures the upright box around the four corners, so a turned image counts with its full
        // extent: corners (0,10), (10,0), (20,10) and (10,20) give 20 by 20. With several images
        // of the name the last one's size is returned.
        const vx::graphics::CQuad corners = vx::anim::GetQuadCorners(image.GetQuad());
        float left = corners[0].X, right = left, top = corners[0].Y, bottom = top;
        for (const auto& corner : corners)
        {
            left = std::min(left, corner.X);
            right = std::max(right, corner.X);
            top = std::min(top, corner.Y);
            bottom = std::max(bottom, corner.Y);
        }
        size = {right - left, bottom - top};
    });
    return size;
}

void SetClipPathEnds(vx::anim::CClip& clip, const vx::core::CVector2& from, const vx::core::CVector2& to,
                     const vx::IdString& pathName)
{
    vx::anim::CPathObject* path = clip.FindPath(pathName);
    VX_ASSERT_MSG(path, u"path_obj");
    if (!path)
        return;
    // The old points go first, so the path ends up with exactly two, from and then to.
    while (!path->GetPoints().empty())
        path->RemovePoint(path->GetPoints().front());
    path->AddPoint(from, from, from);
    path->AddPoint(to, to, to);
}

std::optional<int32_t> FindNextTimeMark(const vx::anim::CClipObject& timing, int32_t from)
{
    // Far more sections than any clip has; the marks' names come from data.
    constexpr int32_t maxMarks = 1000;
    for (int32_t n = 0; n < maxMarks; ++n)
    {
        const vx::anim::CClipObject::SKeyName* mark =
            timing.FindKeyPointId(vx::IdString(("time" + std::to_string(n)).c_str()));
        // Marks are numbered from "time0" without gaps; the first missing number ends the search.
        if (!mark)
            break;
        // The first mark by number at or after from wins. With marks at 0, 12 and 30, from 12
        // gives 12, from 13 gives 30 and from 31 gives no value.
        if (mark->key >= from)
            return mark->key;
    }
    return std::nullopt;
}

} // namespace game
