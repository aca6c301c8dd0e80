/*
 * Shows a part of a larger content widget that the user can move and zoom. Loading splits one XML
 * element in two: its attributes make the view itself, while its children go into an inner widget
 * with the id ContentId, sized by content_size. Pinches and drags become ZoomAt and PanBy calls on
 * m_Controller, and OnUpdate steps the controller and puts its matrix on the content when
 * m_Changed is set.
 */
#include "vx/gui/ViewWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/LayoutBox.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace vx::gui
{
namespace
{

constexpr const char* kLogCategory = "gui";

const IdString s_Template("view_widget_template");
const IdString s_MinScaleKey("min_scale");
const IdString s_MaxScaleKey("max_scale");
const IdString s_ScaleTypeKey("scale_type");
const IdString s_WorkAreaKey("work_area");
const IdString s_ContentSizeKey("content_size");
const IdString s_WidthKey("width");
const IdString s_HeightKey("height");
const IdString s_AbsPosKey("abs_pos");

// The element's placement, which is the view widget's and not its content's.
const std::array<IdString, 4> s_PlacementKeys{IdString("id"), IdString("x"), IdString("y"),
                                              IdString("anchor")};

// The PID keys of one controller value: kp, kd, ki and the arrival threshold.
struct SPidKeys
{
    IdString kp, kd, ki, error;
};

const SPidKeys s_ScaleKeys{IdString("scale_kp"), IdString("scale_kd"), IdString("scale_ki"),
                           IdString("scale_error")};
const SPidKeys s_MoveKeys{IdString("move_kp"), IdString("move_kd"), IdString("move_ki"),
                          IdString("move_error")};

// Only "scale" lets the user zoom and pan: the controller ignores ZoomAt, PanBy and JumpTo in the
// other modes.
constexpr std::array<std::pair<std::string_view, int32_t>, 3> s_ScaleTypeWords{{
    {"fill", CViewController::ScaleTypeFill},
    {"work-area", CViewController::ScaleTypeWorkArea},
    {"scale", CViewController::ScaleTypeScale},
}};

void ReadPidParams(const core::CSettingsGroup& group, const SPidKeys& keys, misc::CPidParams& params)
{
    group.ReadFloat(keys.kp, params.m_Kp);
    group.ReadFloat(keys.kd, params.m_Kd);
    group.ReadFloat(keys.ki, params.m_Ki);
    group.ReadFloat(keys.error, params.m_Error);
}

// A "%f %f" pair into target when both are positive; anything else is logged and changes nothing, since
// the view divides by sizes and scales.
void ReadPositivePair(const core::CSettingsGroup& group, const IdString& key, core::CVector2& target)
{
    if (!group.FindAttribute(key))
        return;
    const std::array<float, 2> pair = group.GetFloatVector(key);
    // Written as negations so that NaN, which fails every such comparison, is refused as well.
    if (!(pair[0] > 0.0f) || !(pair[1] > 0.0f))
    {
        VX_LOG(kLogCategory, misc::LogWarning, "View widget: '%s' needs two positive numbers, not '%s'; kept",
               key.CStr(), group.GetAttribute(key).c_str());
        return;
    }
    target = {pair[0], pair[1]};
}

// Three decimals for a fractional size, none for a whole one.
std::string SizeText(float size)
{
    const int decimals = size == std::trunc(size) ? 0 : 3;
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, static_cast<double>(size));
    return text;
}

} // namespace

CViewWidget::CViewWidget(const IdString& id) : CWidget(id)
{
    m_Controller.m_Mode = CViewController::ScaleTypeScale;
    // The content is larger than the view: only the part inside it shows.
    SetFlags(FlagClip);
    // A view made in code has its empty content from the start, without any settings being read.
    AttachNewContent(nullptr, core::g_EmptySettingsGroup);
}

// m_Content is not copied, since the source's pointer leads to the source's child; OnCloned looks
// up the copy's own.
CViewWidget::CViewWidget(const CViewWidget& other) : CWidget(other), m_Controller(other.m_Controller) {}

void CViewWidget::AttachNewContent(const core::CSettingsGroup* group, const core::CSettingsGroup& templates)
{
    const misc::CPtr<CWidget> content = new CWidget(IdString(ContentId));
    // Keeps ContentId even if the group names an id, because OnCloned finds the content by it.
    content->m_IdFromXml = false;
    if (group)
        content->LoadFromXml(*group, templates);
    m_Content = content;
    AddChild(content);
    if (group && m_LayoutBox)
        m_LayoutBox->AddChildBox(content->GetLayoutBox());
}

void CViewWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    RemoveAllChildren();
    m_Content = nullptr;
    // The template is read first and the element's own attributes second, so that the element
    // wins. Both must come before the content is built, which needs the content size.
    ReadViewSettings(FindTemplate(templates, s_Template, group));
    ReadViewSettings(group);

    // The view itself gets the attributes without the child elements; those belong to the content
    // and would otherwise be loaded twice.
    core::CSettingsGroup own;
    group.CopyAttributesTo(own);
    CWidget::LoadFromXml(own, templates);
    // Taken after the base load, which can change the size, and before FitScale, which divides it
    // by the content's.
    m_Controller.m_ViewSize = GetSize();

    core::CSettingsGroup content;
    group.CopyTo(content);
    for (const IdString& key : s_PlacementKeys)
        content.RemoveAttribute(key);
    content.SetAttribute(s_WidthKey, SizeText(m_Controller.m_ContentSize.X));
    content.SetAttribute(s_HeightKey, SizeText(m_Controller.m_ContentSize.Y));
    content.SetAttribute(s_AbsPosKey, "true");
    AttachNewContent(&content, templates);

    if (!m_Controller.HasPositiveSizes())
    {
        VX_LOG(kLogCategory, misc::LogWarning,
               "View widget '%s': its size %gx%g and content size %gx%g must be positive; not fitted", m_Id.CStr(),
               static_cast<double>(m_Controller.m_ViewSize.X), static_cast<double>(m_Controller.m_ViewSize.Y),
               static_cast<double>(m_Controller.m_ContentSize.X),
               static_cast<double>(m_Controller.m_ContentSize.Y));
        return;
    }
    m_Controller.FitScale();
}

void CViewWidget::ReadViewSettings(const core::CSettingsGroup& group)
{
    ReadPidParams(group, s_ScaleKeys, m_Controller.m_Scale.m_Params);
    ReadPidParams(group, s_MoveKeys, m_Controller.m_Offset.m_Params);
    ReadPositivePair(group, s_MinScaleKey, m_Controller.m_MinScale);
    ReadPositivePair(group, s_MaxScaleKey, m_Controller.m_MaxScale);

    // A word that is not in the table keeps the mode set before.
    const std::string& type = group.GetAttribute(s_ScaleTypeKey);
    const auto word = std::find_if(s_ScaleTypeWords.begin(), s_ScaleTypeWords.end(),
                                   [&](const auto& entry) { return entry.first == type; });
    if (word != s_ScaleTypeWords.end())
        m_Controller.m_Mode = word->second;

    if (group.FindAttribute(s_WorkAreaKey))
    {
        float* area = m_Controller.m_WorkArea;
        // Cleared first, as sscanf leaves the fields it cannot fill: "10 20" reads as 10, 20, 0,
        // 0.
        std::fill(area, area + 4, 0.0f);
        const std::string& text = group.GetAttribute(s_WorkAreaKey);
        std::sscanf(text.c_str(), "%f %f %f %f", &area[0], &area[1], &area[2], &area[3]);
        // %f also accepts inf and nan, which would spread into the offset through FitScale.
        if (!std::all_of(area, area + 4, [](float n) { return std::isfinite(n); }))
        {
            VX_LOG(kLogCategory, misc::LogWarning, "View widget: 'work_area' '%s' is not finite; no work area",
                   text.c_str());
            std::fill(area, area + 4, 0.0f);
        }
    }
    ReadPositivePair(group, s_ContentSizeKey, m_Controller.m_ContentSize);
}

bool CViewWidget::OnPinch(const Point& point, float scale, float velocity, int state, bool listener)
{
    if (CWidget::OnPinch(point, scale, velocity, state, listener))
        return true;
    if (listener)
        return false;
    // A previous pinch of no scale gives no ratio to zoom by.
    if (state == 2 && m_LastPinchScale > 0.0f)
        m_Controller.ZoomAt({static_cast<float>(point.m_X), static_cast<float>(point.m_Y)},
                            scale / m_LastPinchScale);
    // Kept for every state, because the next call's scale is set against it: going from 1.2 to 1.5
    // zooms by 1.25.
    m_LastPinchScale = scale;
    return true;
}

bool CViewWidget::OnDrag(const Point& point, float speed, int state, bool listener)
{
    if (CWidget::OnDrag(point, speed, state, listener))
        return true;
    if (listener)
        return false;
    const core::CVector2 at{static_cast<float>(point.m_X), static_cast<float>(point.m_Y)};
    // Last point minus this one: a pointer going from 300 to 280 gives 20, which raises the offset
    // and lets the content follow it to the left.
    if (state == 2)
        m_Controller.PanBy({m_LastDragPoint.X - at.X, m_LastDragPoint.Y - at.Y});
    m_LastDragPoint = at;
    return true;
}

bool CViewWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // In the direct pass the press counts as taken even when no child wanted it, so a moveable
    // window does not begin to drag itself from here.
    return CWidget::OnMouseDown(point, button, modifiers, listener) || !listener;
}

void CViewWidget::OnUpdate()
{
    m_Controller.Update();
    // Without a content the flag stays set, so the pending transform is not lost.
    if (!m_Content || !m_Controller.m_Changed)
        return;
    m_Controller.m_Changed = false;
    m_Content->SetTransform(m_Controller.GetViewMatrix());
}

void CViewWidget::OnCloned(const CBaseWidget& /*source*/)
{
    m_Content = FindChild(IdString(ContentId), false);
}

} // namespace vx::gui
