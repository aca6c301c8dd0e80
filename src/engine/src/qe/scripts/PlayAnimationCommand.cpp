#include "qe/scripts/PlayAnimationCommand.h"

#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/CommandNumbers.h"
#include "qe/scripts/ObjectPath.h"
#include "vx/anim/Clip.h"
#include "vx/graphics/Video.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qe::scripts
{

namespace
{

// Starts the object's animation and answers how long it lasts by itself (ms, -1 unknown); nullopt when
// there is nothing to wait for: an object that plays nothing, or a video that loops.
std::optional<int64_t> StartAnimation(CSceneObject& object)
{
    switch (object.GetType())
    {
    case ObjectType::Clip:
    {
        auto& clip = static_cast<CClipObject&>(object);
        const int64_t duration = clip.GetClip().GetDuration();
        clip.Play();
        return duration;
    }
    case ObjectType::Image:
    {
        auto& image = static_cast<CImageObject&>(object);
        image.m_AnimationTime = 0;
        return image.GetAnimationLength();
    }
    case ObjectType::Video:
    {
        auto& video = static_cast<CVideoObject&>(object);
        video.Play();
        if (video.IsLooping())
            return std::nullopt;
        return video.GetVideo() ? int64_t{video.GetVideo()->GetDuration()} : 0;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

CPlayAnimationCommand::CPlayAnimationCommand(const CCommandRecord& record, CScene& scene)
    : CCommandBase(scene)
{
    m_Done = true;
    const uint32_t count = record.GetParameterCount();
    if (!Parameters.Reads(count))
        return;
    CSceneObject* const object = ResolveObjectPath(scene, record.GetParameterValue(0));
    if (!object)
        return;
    const std::optional<int64_t> ownLength = StartAnimation(*object);
    if (!ownLength)
        return;
    // A time below 0 asks for the animation's own length.
    const bool timed = count == 2 && ReadNumber(record.GetParameterValue(1)) >= 0.0;
    const int64_t length = timed ? ReadTimeMs(record.GetParameterValue(1)) : *ownLength;
    m_Remaining = static_cast<int32_t>(std::clamp<int64_t>(length, 0, INT32_MAX));
    m_Done = false;
}

void CPlayAnimationCommand::Update()
{
    if (!m_Done)
        m_Done = CountDown(m_Remaining);
}

} // namespace qe::scripts
