/*
 * Plays an animation clip inside a widget. Loading the element picks the clip, sizes the widget to
 * the clip's design rectangle unless the size is fixed, and either starts playback or parks the
 * clip at time zero. The clip carries the current size, which hit testing and drawing both use to
 * place it around its centre. Textures arrive over repeated LoadTextures calls, with the progress
 * held in m_Prefetch between them.
 */
#include "vx/gui/ClipWidget.h"

#include "vx/anim/ClipObject.h"
#include "vx/core/Matrix3.h"
#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"

namespace vx::gui
{
namespace
{

const IdString s_ClipKey("clip");
const IdString s_AutoplayKey("autoplay");
const IdString s_FixedSizeKey("fixed_size");
const IdString s_UseAlphaKey("use_alpha");

} // namespace

CClipWidget::CClipWidget(const IdString& id) : CWidget(id) {}

// The texture progress is left out on purpose: its pointers lead into the source's clip, so a copy
// has to begin its own walk.
CClipWidget::CClipWidget(const CClipWidget& other)
    : CWidget(other), m_Clip(other.m_Clip), m_Autoplay(other.m_Autoplay), m_FixedSize(other.m_FixedSize),
      m_UseAlpha(other.m_UseAlpha)
{
}

void CClipWidget::SetSize(float width, float height)
{
    // The clip gets the size read back from the base, not the arguments, so widget and clip agree
    // whatever the base stored.
    CBaseWidget::SetSize(width, height);
    const core::CVector2& size = GetSize();
    m_Clip.SetSize(size.X, size.Y);
}

core::CVector2 CClipWidget::GetContentSize() const
{
    // A fixed size asks for nothing, so LoadFromXml starts such a widget at 0 x 0 before the base
    // reads the element.
    if (m_FixedSize)
        return {};
    const float* design = m_Clip.GetDesignRect();
    return {design[2], design[3]};
}

void CClipWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const IdString clipId = group.GetAttributeId(s_ClipKey);
    if (!clipId.IsEmpty())
    {
        // The progress points into the objects of the clip that is replaced.
        m_Prefetch.reset();
        m_Clip.Load(clipId);
    }
    group.ReadBool(s_AutoplayKey, m_Autoplay);
    group.ReadBool(s_FixedSizeKey, m_FixedSize);
    group.ReadBool(s_UseAlphaKey, m_UseAlpha);

    // The content size is set before the base load, which therefore has the last word on the size.
    const core::CVector2 size = GetContentSize();
    SetSize(size.X, size.Y);
    Reset();
    CWidget::LoadFromXml(group, templates);
}

bool CClipWidget::HitTest(const Point& point) const
{
    if (!CBaseWidget::HitTest(point))
        return false;
    // Without alpha testing the widget's own area decides. Otherwise the point is moved to the
    // clip's centre: in a 100 x 40 clip, (60, 25) becomes (10, 5).
    if (!m_UseAlpha)
        return true;
    // The clip is drawn with its centre at the middle of its current size (see Render).
    const core::CVector2 placed{static_cast<float>(point.m_X) - m_Clip.GetWidth() * 0.5f,
                                static_cast<float>(point.m_Y) - m_Clip.GetHeight() * 0.5f};
    return m_Clip.HitTestPlaced(placed);
}

void CClipWidget::SetParent(CBaseWidget* parent)
{
    // Being attached anywhere starts an autoplay clip from Restart again, and so does a null
    // parent.
    if (m_Autoplay)
        Restart();
    CWidget::SetParent(parent);
}

bool CClipWidget::LoadTextures()
{
    // The first call only gathers the objects. Later calls work on one object at most and move on
    // once it reports success, so three objects need at least four calls; an empty clip is done on
    // the second.
    if (!m_Prefetch)
    {
        m_Prefetch = SPrefetch{};
        m_Clip.CollectObjects(m_Prefetch->objects);
        return false;
    }
    SPrefetch& progress = *m_Prefetch;
    if (progress.next < progress.objects.size() && progress.objects[progress.next]->LoadTextures())
        ++progress.next;
    if (progress.next < progress.objects.size())
        return false;
    // Dropping the progress means that a call after completion gathers the objects afresh.
    m_Prefetch.reset();
    return true;
}

void CClipWidget::Render(graphics::CRenderer& renderer)
{
    // The shift applies to the clip alone; it is popped before the base renders with the widget's
    // own transform.
    renderer.PushTransform();
    renderer.GetContext().MultiplyTransform(
        core::CMatrix3::Translation(m_Clip.GetWidth() * 0.5f, m_Clip.GetHeight() * 0.5f));
    m_Clip.Render(renderer);
    renderer.PopTransform();
    CBaseWidget::Render(renderer);
}

void CClipWidget::OnCloned(const CBaseWidget& /*source*/)
{
    // An autoplay clone needs no reset here, as SetParent restarts it when it is attached.
    if (!m_Autoplay)
        Reset();
}

res::Result CClipWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (!m_Clip.GetId().IsEmpty())
        out.push_back(m_Clip.GetId());
    if (m_Clip.CollectDependencies(out, IdString()) != res::ResOk)
        return res::ResFailed;
    return CBaseWidget::CollectDependencies(out, assetId);
}

void CClipWidget::Reset()
{
    if (m_Autoplay)
    {
        Restart();
        return;
    }
    m_Clip.Stop();
    m_Clip.SetTime(0);
}

void CClipWidget::Restart()
{
    m_Clip.Stop();
    m_Clip.Play();
}

} // namespace vx::gui
