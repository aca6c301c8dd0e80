/*
 * Builds an animation clip from a block of records and runs it as one unit. Load copies the
 * factory's block, makes the paths and then the visible objects; playing, timing, updating,
 * drawing and hit tests are then handed on to those objects. Objects may point at the clip's
 * paths, so paths are made before objects and destroyed after them, and a copied clip links its
 * copies to its own paths. Placement works in one of two ways: an absolute clip gives its
 * transform to the objects when they are evaluated, while others put it into the render matrix.
 * Code that draws, resizes or hit-tests has to respect that difference.
 */
#include "vx/anim/Clip.h"

#include "vx/anim/ClipBlock.h"
#include "vx/anim/ClipPlacement.h"
#include "vx/anim/ClipViewObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/anim/ImageObject.h"
#include "vx/anim/ParticleObject.h"
#include "vx/anim/TextObject.h"
#include "vx/graphics/PixelReadback.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/misc/Log.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::anim
{
namespace
{

using core::CVector2;

// A range walked from its back, by plain reverse iterators: clang 14 (the fuzz preset) cannot instantiate
// std::views::reverse over libstdc++ 12.
template <typename Range> class CBackwards
{
public:
    // Only a reference is kept, so the range must outlive the loop that walks it.
    explicit CBackwards(Range& range) : m_Range(range) {}
    auto begin() const { return m_Range.rbegin(); }
    auto end() const { return m_Range.rend(); }

private:
    Range& m_Range;
};

template <typename Range> CBackwards<Range> Backwards(Range& range)
{
    return CBackwards<Range>(range);
}

// Sides at or below these count as no size.
constexpr float s_DegenerateSide = 0.001f;
constexpr float s_HitSide = 0.1f;

class CLoadPathHelper final : public CClipObject::LoadPathHelper
{
public:
    explicit CLoadPathHelper(const CClip& clip) : m_Clip(clip) {}
    // The search sees just the paths already added to the clip, so during Load a record naming a
    // later path gets null. An empty id means "follows nothing" and is answered before the search,
    // where it could match a path without an id.
    CPathObject* FindPath(const IdString& id) const override { return id.IsEmpty() ? nullptr : m_Clip.FindPath(id); }

private:
    const CClip& m_Clip;
};

// The object of a record's kind; null for paths, which the clip holds apart, and unknown kinds.
std::unique_ptr<CClipObject> CreateObject(uint32_t kind, core::CTimeSystem& time)
{
    switch (kind)
    {
    case RecordImage:
        return std::make_unique<CImageObject>(time);
    case RecordParticle:
        return std::make_unique<CParticleObject>(time);
    case RecordClip:
        return std::make_unique<CClipViewObject>(time);
    case RecordText:
        return std::make_unique<CTextObject>(time);
    default:
        return nullptr;
    }
}

// The ids of the clips being loaded, outermost first: nested clips load inside their parent's Load.
// Main thread only.
std::vector<IdString> s_LoadingChain;

// Holds an id in the chain while its clip loads.
class CLoadingLink
{
public:
    explicit CLoadingLink(const IdString& id) { s_LoadingChain.push_back(id); }
    // Runs on every way out of Load, also when the factory has no block. Links are strictly
    // nested, so the last id is the link's own; a copied link would pop a second one.
    ~CLoadingLink() { s_LoadingChain.pop_back(); }
    CLoadingLink(const CLoadingLink&) = delete;
    CLoadingLink& operator=(const CLoadingLink&) = delete;
};

// "a > b > a": the chain with the id that would close it.
std::string DescribeChain(const IdString& next)
{
    std::string text;
    for (const IdString& id : s_LoadingChain)
        text.append(id.CStr()).append(" > ");
    return text.append(next.CStr());
}

// False, logged, when loading the id would nest a clip in itself or nest too deep.
bool MayLoad(const IdString& id)
{
    if (std::find(s_LoadingChain.begin(), s_LoadingChain.end(), id) != s_LoadingChain.end())
    {
        VX_LOG(res::ResLog, misc::LogError, "Clip '%s' nests itself: %s", id.CStr(), DescribeChain(id).c_str());
        return false;
    }
    // The chain does not yet hold the id asked for: with MaxNesting clips already loading, one
    // more is refused. The check for a repeated id comes first, so a cycle is reported as a cycle
    // even at the limit.
    if (s_LoadingChain.size() >= CClip::MaxNesting)
    {
        VX_LOG(res::ResLog, misc::LogError, "Clip '%s' nests deeper than %zu clips: %s", id.CStr(),
               CClip::MaxNesting, DescribeChain(id).c_str());
        return false;
    }
    return true;
}

enum class HitAnswer
{
    Miss,  // go on with the next object
    Hit,   // the clip is hit
    Clear, // a masked transparent pixel: the clip is not hit
};

// The texture pixel under a point, with the corner box mapped onto the texture and the mirror flags
// applied; false outside the texture.
bool TexturePoint(const CImageObject& image, const CVector2& point, uint32_t& u, uint32_t& v)
{
    // The image must have a texture; HitImage checks that before it calls.
    const graphics::CTexture& texture = *image.GetTexture();
    const CCorners corners = image.GetCorners();
    // Signed sides: a box whose first corner lies right of (or below) the third draws the texture mirrored.
    const float sideX = corners[2].X - corners[0].X;
    const float sideY = corners[2].Y - corners[0].Y;
    // Both sides are divisors below. The size is tested without the sign, because a negative side
    // is a valid mirrored box.
    if (std::fabs(sideX) <= s_HitSide || std::fabs(sideY) <= s_HitSide)
        return false;
    const int32_t w = texture.GetWidth();
    const int32_t h = texture.GetHeight();
    const CVector2 position = image.GetPosition();
    // Undoes the image's position and then its angle, which brings the point into the space the
    // corners are given in.
    const CVector2 local = Rotate({point.X - position.X, point.Y - position.Y}, -image.GetAngle());
    const CVector2 centre{(corners[0].X + corners[2].X) * 0.5f, (corners[0].Y + corners[2].Y) * 0.5f};
    // Maps the distance from the box centre to texture pixels. With corners at -50 and 50 and a
    // texture 200 wide, local x 25 gives 25 * 200 / 100 + 100 = 150. With the corners swapped the
    // side is -100 and the same point gives 50.
    float x = (local.X - centre.X) * static_cast<float>(w) / sideX + static_cast<float>(w >> 1);
    float y = (local.Y - centre.Y) * static_cast<float>(h) / sideY + static_cast<float>(h >> 1);
    // Pixels run from 0 to w - 1, so the mirror of 150 in a width of 200 is 49.
    if (image.GetFlags() & CImageObject::MirrorX)
        x = static_cast<float>(w - 1) - x;
    if (image.GetFlags() & CImageObject::MirrorY)
        y = static_cast<float>(h - 1) - y;
    // Written as a negated "inside" test so that a NaN also fails. Converting a negative or NaN
    // float to an unsigned integer below would be undefined.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(w) && y < static_cast<float>(h)))
        return false;
    u = static_cast<uint32_t>(x);
    v = static_cast<uint32_t>(y);
    return true;
}

HitAnswer HitImage(const CImageObject& image, const CVector2& point)
{
    graphics::CTexture* texture = image.GetTexture();
    uint32_t u = 0;
    uint32_t v = 0;
    if (!texture || !PointInQuad(image.GetQuad(), point) || !TexturePoint(image, point, u, v))
        return HitAnswer::Miss;
    // An answer from the alpha masks is final. Without the factory, or when it has no answer for
    // the texture, the pixel itself is read back. The two differ for transparency: a transparent
    // mask pixel ends the clip's test, a transparent pixel read back lets the next object be
    // tried.
    if (g_AlphamasksFactory)
    {
        switch (g_AlphamasksFactory->HitTest(texture, u, v))
        {
        case res::AlphaHitOpaque:
            return HitAnswer::Hit;
        case res::AlphaHitTransparent:
            return HitAnswer::Clear;
        case res::AlphaHitNone:
            break;
        }
    }
    const int32_t frame = texture->GetFrameIndex(static_cast<uint32_t>(image.GetAnimationTime()));
    const uint8_t* pixel = graphics::ReadBackPixel(*texture, u, v, frame);
    // A pixel that cannot be read counts as a miss, and any alpha above zero as a hit.
    return pixel && pixel[3] != 0 ? HitAnswer::Hit : HitAnswer::Miss; // BGRA
}

HitAnswer HitNested(const CClipViewObject& view, const CVector2& point)
{
    // The nested clip answers only true or false, so a Clear inside it becomes a Miss here and the
    // outer clip goes on with its next object.
    return view.HitTest(point) && view.GetClip().HitTestPlaced(point) ? HitAnswer::Hit : HitAnswer::Miss;
}

// The one place that knows which kinds hit tests look into.
HitAnswer HitObject(const CClipObject& object, const CVector2& point)
{
    // The casts rely on the type name alone: a class that reports "image" or "clip" must be the
    // class cast to. Particles and text are never hit.
    if (object.GetTypeName() == "image")
        return HitImage(static_cast<const CImageObject&>(object), point);
    if (object.GetTypeName() == "clip")
        return HitNested(static_cast<const CClipViewObject&>(object), point);
    return HitAnswer::Miss;
}

// A copy that follows a path follows the clip's path of the same id, or none.
void Relink(CClipObject& copy, const CClip& clip)
{
    // The lookup goes by id, so the copy ends up with the path owned by its own clip rather than
    // one owned by the clip it was copied from, which may be destroyed earlier.
    if (const CPathObject* followed = copy.GetPath())
        copy.SetPath(clip.FindPath(followed->GetId()));
}

} // namespace

CClip::CClip(core::CTimeSystem& time) : m_Time(&time) {}

// Paths and objects are duplicated, while the block is shared with the source clip and stays alive
// until its last user lets go.
CClip::CClip(const CClip& other)
    : res::IAssetDependencies(other), m_Position(other.m_Position), m_Angle(other.m_Angle), m_Color(other.m_Color),
      m_Flags(other.m_Flags), m_Additive(other.m_Additive), m_Time(other.m_Time), m_Block(other.m_Block),
      m_Id(other.m_Id), m_Width(other.m_Width), m_Height(other.m_Height), m_SoundsMuted(other.m_SoundsMuted),
      m_Absolute(other.m_Absolute), m_Visible(other.m_Visible)
{
    std::memcpy(m_Design, other.m_Design, sizeof(m_Design));
    m_Paths.reserve(other.m_Paths.size());
    for (const std::unique_ptr<CPathObject>& path : other.m_Paths)
        m_Paths.push_back(std::make_unique<CPathObject>(*path));
    // A separate pass: FindPath searches m_Paths, so all paths must be in place before the first
    // one is linked.
    for (const std::unique_ptr<CPathObject>& path : m_Paths)
        Relink(*path, *this);
    m_Objects.reserve(other.m_Objects.size());
    for (const std::unique_ptr<CClipObject>& object : other.m_Objects)
    {
        m_Objects.push_back(object->Clone());
        Relink(*m_Objects.back(), *this);
    }
}

CClip::~CClip()
{
    // Objects go before the paths they may follow.
    Clear();
    m_Paths.clear();
}

// The old content is dropped first, so after a failed load the clip has no objects, paths, block
// or id. Its size, placement and visibility keep their earlier values in that case.
bool CClip::Load(const IdString& assetId)
{
    Clear();
    m_Paths.clear();
    m_Block.reset();
    m_Id = IdString();
    if (!MayLoad(assetId))
        return false;
    const CLoadingLink link(assetId);
    const uint8_t* block = anim::CClipsFactory::Instance()->GetClip(assetId);
    if (!block)
        return false;
    // The factory's blocks are valid: prebuilt ones were checked, compiled ones are by construction.
    const misc::CByteView header(block, SClipBlockLayout::HeaderSize);
    // The block's first part tells its whole size, which is copied. From here on the clip and its
    // records read this copy and no longer the factory's memory.
    const uint32_t size = header.U32(SClipBlockLayout::SizeOffset);
    std::shared_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::memcpy(copy.get(), block, size);
    m_Block = std::move(copy);

    m_Id = assetId;
    m_Absolute = (header.U32(SClipBlockLayout::FlagsOffset) & SClipBlockLayout::AbsoluteTransform) != 0;
    for (int i = 0; i < 4; ++i)
        m_Design[i] = header.F32(SClipBlockLayout::RectOffset + 4 * i);

    const misc::CByteView bytes(m_Block.get(), size);
    const CLoadPathHelper paths(*this);
    // Paths first, each able to follow one made before it; then the visible objects.
    for (uint64_t at = SClipBlockLayout::HeaderSize; bytes.U32(at) != 0; at += bytes.U32(at))
    {
        // Each record starts with its own size, which leads to the next one, and a zero word ends
        // the walk. There is no bounds check here; the walk depends on the block being valid.
        const CClipRecord record(m_Block, at, bytes.U32(at));
        if (record.GetKind() != RecordPath)
            continue;
        auto path = std::make_unique<CPathObject>(*m_Time);
        // Attached before it is added to m_Paths, so a path that names its own id does not find
        // itself.
        path->Attach(record, paths);
        m_Paths.push_back(std::move(path));
    }
    for (uint64_t at = SClipBlockLayout::HeaderSize; bytes.U32(at) != 0; at += bytes.U32(at))
    {
        const CClipRecord record(m_Block, at, bytes.U32(at));
        // Invisible records get no object at all: FindObject cannot find them and they cannot be
        // shown later.
        if (!record.IsVisible())
            continue;
        if (std::unique_ptr<CClipObject> object = CreateObject(record.GetKind(), *m_Time))
        {
            object->Attach(record, paths);
            m_Objects.push_back(std::move(object));
        }
    }

    // The clip starts at its design size, which makes the scale 1. m_Design holds x, y, width and
    // height.
    m_Width = m_Design[2];
    m_Height = m_Design[3];
    m_Position = {};
    m_Angle = 0.0f;
    m_Color = core::CColor();
    m_Flags = 0;
    m_Additive = false;
    m_SoundsMuted = false;
    // Must follow the resets above: an absolute clip passes its size, position and angle to the
    // objects as they are set to time 0.
    SetTimeKeepState(0);
    Play();
    return true;
}

// Leaves the paths and the block in place; Load and the destructor drop the paths themselves,
// after this call.
void CClip::Clear()
{
    m_Objects.clear();
}

// Play, Pause, Stop and both time setters go from the last object to the first, while Update and
// Render go from first to last.
void CClip::Play()
{
    for (const std::unique_ptr<CClipObject>& object : Backwards(m_Objects))
        object->Play();
}

void CClip::Pause()
{
    for (const std::unique_ptr<CClipObject>& object : Backwards(m_Objects))
        object->Pause();
}

void CClip::Stop()
{
    for (const std::unique_ptr<CClipObject>& object : Backwards(m_Objects))
        object->Stop();
}

void CClip::SetTime(int32_t time)
{
    const CClipTransform transform = EvaluationTransform();
    for (const std::unique_ptr<CClipObject>& object : Backwards(m_Objects))
        object->SetTime(time, true, transform);
}

void CClip::SetTimeKeepState(int32_t time)
{
    const CClipTransform transform = EvaluationTransform();
    for (const std::unique_ptr<CClipObject>& object : Backwards(m_Objects))
        object->SetTimeKeepState(time, true, transform);
}

void CClip::Update()
{
    // Computed once per pass, so all objects are evaluated against the same placement.
    const CClipTransform transform = EvaluationTransform();
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        object->Tick();
        object->Update(transform);
    }
}

CVector2 CClip::Scale() const
{
    // A width of 300 on a design width of 200 gives 1.5, or -1.5 when mirrored. A design side that
    // counts as no size gives 1 instead of a division by almost zero.
    const auto ratio = [](float size, float design) { return design > s_DegenerateSide ? size / design : 1.0f; };
    const float sx = ratio(m_Width, m_Design[2]);
    const float sy = ratio(m_Height, m_Design[3]);
    return {(m_Flags & MirrorX) ? -sx : sx, (m_Flags & MirrorY) ? -sy : sy};
}

CClipTransform CClip::GetTransform() const
{
    const CVector2 scale = Scale();
    CClipTransform transform;
    transform.scaleX = scale.X;
    transform.scaleY = scale.Y;
    transform.offsetX = m_Position.X;
    transform.offsetY = m_Position.Y;
    // Moves the design centre to zero: x 100 and width 200 give -200. GetRenderMatrix does the
    // same in its first translation, and the two must stay in step.
    transform.originX = -(m_Design[0] + m_Design[2] * 0.5f);
    transform.originY = -(m_Design[1] + m_Design[3] * 0.5f);
    transform.angle = m_Angle;
    transform.identity = false;
    return transform;
}

CClipTransform CClip::EvaluationTransform() const
{
    // A clip that is not absolute evaluates its objects in design space and leaves the placement
    // to GetRenderMatrix.
    return m_Absolute ? GetTransform() : CClipTransform();
}

core::CMatrix3 CClip::GetRenderMatrix() const
{
    using core::CMatrix3;
    // For a design of 200 by 100 at the origin, shown at double size at (500, 300) without a turn,
    // the corner (200, 100) becomes (100, 50), then (200, 100) and finally (700, 400).
    const CVector2 scale = Scale();
    CMatrix3 rotation;
    rotation.SetRotation(m_Angle);
    // Row vectors: the design centre goes to the origin first, then scale, turn and move.
    return CMatrix3::Translation(-m_Design[0] - m_Design[2] * 0.5f, -m_Design[1] - m_Design[3] * 0.5f) *
           CMatrix3::Scaling(scale.X, scale.Y) * rotation * CMatrix3::Translation(m_Position.X, m_Position.Y);
}

void CClip::Render(graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    graphics::CRenderContext& context = renderer.GetContext();
    // Paired with the PopState at the end, so no return may come between them.
    context.PushState();

    // An absolute clip needs the matrix only to place its clip rectangle. Its objects already
    // carry the transform from their evaluation and would get it twice if the matrix stayed.
    if (m_Absolute)
        context.PushTransform();
    context.MultiplyTransform(GetRenderMatrix());
    const float x = m_Design[0];
    const float y = m_Design[1];
    context.IntersectClip({x, y}, {x + m_Design[2], y}, {x + m_Design[2], y + m_Design[3]}, {x, y + m_Design[3]});
    if (m_Absolute)
        context.PopTransform();

    // Multiplied into the colour already set, so a nested clip is tinted by its parents too.
    core::CColor color = context.GetColor();
    color *= m_Color;
    context.SetColor(color);
    if (m_Additive)
        context.SetBlendMode(graphics::BlendAdditive);
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->Render(renderer);
    context.PopState();
}

void CClip::SetSize(float width, float height)
{
    // The objects of an absolute clip are scaled by the change of size, for example 1.5 from 200
    // to 300, so this has to run before m_Width and m_Height are overwritten. For other clips
    // storing the size is enough, as Scale reads it at the next draw.
    if (m_Absolute)
    {
        // Mirroring is the evaluation's: the factors only carry the change of size.
        const auto factor = [](float size, float current)
        { return std::fabs(current) > s_DegenerateSide ? size / current : 1.0f; };
        ScaleObjects(m_Objects, {factor(width, m_Width), factor(height, m_Height)}, m_Angle, m_Position);
    }
    m_Width = width;
    m_Height = height;
}

void CClip::SetSoundsMuted(bool mute)
{
    m_SoundsMuted = mute;
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->SetSoundsMuted(mute);
}

CClipObject* CClip::FindObject(const IdString& name) const
{
    // With duplicate ids the first object wins.
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        if (object->GetId() == name)
            return object.get();
    }
    return nullptr;
}

CPathObject* CClip::FindPath(const IdString& name) const
{
    for (const std::unique_ptr<CPathObject>& path : m_Paths)
    {
        if (path->GetId() == name)
            return path.get();
    }
    return nullptr;
}

res::Result CClip::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        // Stops at the first failure; ids collected before it stay in the output.
        if (object->CollectDependencies(out, assetId) != res::ResOk)
            return res::ResFailed;
    }
    return res::ResOk;
}

// Takes the point in the space the objects are evaluated in. Objects are tried in drawing order
// and the first Hit or Clear decides, so a later object is not asked after an earlier one
// answered.
bool CClip::HitTest(const CVector2& point) const
{
    if (std::fabs(m_Width) <= s_HitSide || std::fabs(m_Height) <= s_HitSide)
        return false;
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        if (!object->IsVisible())
            continue;
        switch (HitObject(*object, point))
        {
        case HitAnswer::Hit:
            return true;
        case HitAnswer::Clear:
            return false;
        case HitAnswer::Miss:
            break;
        }
    }
    return false;
}

bool CClip::HitTestPlaced(const CVector2& point) const
{
    // Tested before the matrix is inverted: a width or height of zero can make the scale zero, and
    // such a matrix has no inverse.
    if (std::fabs(m_Width) <= s_HitSide || std::fabs(m_Height) <= s_HitSide)
        return false;
    CVector2 local = point;
    // Objects of an absolute clip already stand in the outer space, so the point is used as it is.
    // Otherwise the inverse takes it back to design space; in the example of GetRenderMatrix,
    // (700, 400) becomes (200, 100).
    if (!m_Absolute)
    {
        core::CMatrix3 inverse;
        GetRenderMatrix().Inverse(inverse);
        inverse.TransformPoint(point.X, point.Y, local.X, local.Y);
    }
    return HitTest(local);
}

int32_t CClip::GetDuration() const
{
    // Stays -1 when no object plays once. Objects of 500 and 800 that play once beside a looping
    // one of 2000 give 800.
    int32_t duration = -1;
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        if (object->GetPlayMode() == CClipObject::PlayOnce)
            duration = std::max(duration, object->GetDuration());
    }
    return duration;
}

void CClip::RebindTextures()
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->RebindTextures();
    for (const std::unique_ptr<CPathObject>& path : m_Paths)
        path->RebindTextures();
}

void CClip::CollectObjects(std::vector<CClipObject*>& out) const
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        // A nested view comes before the objects of its clip. The pointers stay owned by the clips
        // and end with their next Clear or Load.
        out.push_back(object.get());
        if (object->GetTypeName() == "clip")
            static_cast<const CClipViewObject&>(*object).GetClip().CollectObjects(out);
    }
}

} // namespace vx::anim
