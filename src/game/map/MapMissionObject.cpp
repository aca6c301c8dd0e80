/*
 * Shows a level's marker on the map by switching between child objects, one for each look. Refresh
 * reads the level's record from the current profile, sets state and prize and picks the child to
 * show; an open level may first play its "new" clip through delayed calls. Hovering scales the
 * children, and a click pulses the visible child before the click callback is told. The "close"
 * child, found after loading or copying, gives the marker's position and size.
 */
#include "map/MapMissionObject.h"

#include "Common/UI/ClipDuration.h"
#include "Game/LevelAccess.h"
#include "Game/levels/LevelInfo.h"
#include "Game/levels/LevelState.h"
#include "Misc/GameTexts.h"
#include "map/MapView.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/objects/ClipObject.h"
#include "vx/core/Color.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/misc/Assert.h"
#include "vx/misc/WatchPtr.h"
#include "vx/sound/BaseAudioManager.h"

#include <array>

namespace game
{
namespace
{

const vx::IdString s_Close("close");
const vx::IdString s_Open("open");
const vx::IdString s_Current("current");
const vx::IdString s_New("new");
const vx::IdString s_Gold("gold_mission");
const vx::IdString s_Silver("silver_mission");
const vx::IdString s_Bronze("bronze_mission");
const vx::IdString s_ClickSound("house_click");
const vx::IdString s_NumberFont("font_text");

// Refresh hides everything listed here before it shows one; a child for a further state must be
// added or it would stay visible.
const std::array<const vx::IdString*, 7> s_StateChildren = {&s_New,    &s_Close,  &s_Open, &s_Current,
                                                            &s_Bronze, &s_Silver, &s_Gold};

void Hide(qe::CSceneObject* object)
{
    if (object)
        object->m_Flags |= qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;
}

void Show(qe::CSceneObject* object)
{
    if (object)
        object->m_Flags &=
            static_cast<uint16_t>(~(qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled));
}

void PlayClip(qe::CSceneObject* object)
{
    if (auto* clip = dynamic_cast<qe::CClipObject*>(object))
        clip->Play();
}

} // namespace

CMapMissionObject::CMapMissionObject(qe::CScene& scene) : CMapObject(scene) {}

// The "close" pointer is looked up among the copy's own children, since the other marker's pointer
// would lead into the other marker.
CMapMissionObject::CMapMissionObject(const CMapMissionObject& other)
    : CMapObject(other), m_NewPlaced(other.m_NewPlaced), m_Close(FindDescendant(s_Close)),
      m_NewSize(other.m_NewSize)
{
}

void CMapMissionObject::LoadFromDump(const qe::CObjectRecord& record)
{
    CMapObject::LoadFromDump(record);
    // Only after the base class has loaded the record can the child be found.
    m_Close = FindDescendant(s_Close);
}

std::unique_ptr<qe::CSceneObject> CMapMissionObject::Clone() const
{
    return std::make_unique<CMapMissionObject>(*this);
}

bool CMapMissionObject::HitTest(const vx::core::CVector2& point)
{
    // A flag of any kind, or a closed level, makes the marker deaf to the pointer. Otherwise the
    // "open" child serves as the area, whichever child shows the state.
    if (m_Flags != 0 || m_State == StateClosed)
        return false;
    qe::CSceneObject* const area = Child(s_Open);
    return area && area->HitTest(point);
}

vx::core::CVector2 CMapMissionObject::GetPosition() const
{
    return m_Close ? m_Close->GetPosition() : CMapObject::GetPosition();
}

vx::core::CVector2 CMapMissionObject::GetSize() const
{
    return m_Close ? m_Close->GetSize() : CMapObject::GetSize();
}

void CMapMissionObject::SetPosition(float x, float y)
{
    // Children move by the difference, so they keep their places relative to each other: from
    // (100, 50) to (110, 50) each one shifts by (10, 0).
    const vx::core::CVector2 from = GetPosition();
    MoveChildren(x - from.X, y - from.Y);
}

void CMapMissionObject::SetSize(float width, float height)
{
    const vx::core::CVector2 size = GetSize();
    // A size of 0 on either axis gives no factor to scale by, so nothing changes.
    if (size.X == 0.0f || size.Y == 0.0f)
        return;
    const float sx = width / size.X, sy = height / size.Y;
    // Each child is scaled from its own size: when the marker goes from 50 to 60 wide, a child 20
    // wide becomes 24.
    for (const std::unique_ptr<qe::CSceneObject>& child : GetChildren())
    {
        const vx::core::CVector2 own = child->GetSize();
        child->SetSize(own.X * sx, own.Y * sy);
    }
}

void CMapMissionObject::RememberNewSize()
{
    // OnMouseMove gives this size back when the pointer leaves, so it has to be taken while the
    // child is not enlarged.
    if (const qe::CSceneObject* newChild = Child(s_New))
        m_NewSize = newChild->GetSize();
}

bool CMapMissionObject::LoadAssets()
{
    if (!CMapObject::LoadAssets())
        return false;
    const qe::CSceneObject* const current = Child(s_Current);
    qe::CSceneObject* const newChild = Child(s_New);
    if (m_Close && !m_NewPlaced && current && newChild)
    {
        // Once: a second pass after the assets were unloaded must not move it again.
        m_NewPlaced = true;
        const vx::core::CVector2 close = m_Close->GetPosition(), from = current->GetPosition(),
                                 at = newChild->GetPosition();
        // Keeps the child's offset from "current" but applies it to "close": with "close" at (100,
        // 100), "current" at (300, 300) and "new" at (310, 290), it lands at (110, 90).
        newChild->SetPosition(close.X + at.X - from.X, close.Y + at.Y - from.Y);
    }
    return true;
}

bool CMapMissionObject::OnMouseMove(const vx::core::CVector2& point)
{
    const bool on = HitTest(point);
    // Only entering and leaving change the size; otherwise every move over the marker would
    // enlarge it again.
    if (on == m_Hovered)
        return on;
    m_Hovered = on;
    const vx::core::CVector2 size = GetSize();
    const float factor = on ? HoverGrowth : HoverShrink;
    SetSize(size.X * factor, size.Y * factor);
    if (!on)
    {
        // The remembered size is set outright, so this child does not depend on the two factors
        // cancelling out exactly.
        if (qe::CSceneObject* newChild = Child(s_New))
            newChild->SetSize(m_NewSize.X, m_NewSize.Y);
    }
    // Entering or leaving an open marker replaces the "new" child with "current", without starting
    // the clip.
    if (m_State == StateOpen)
    {
        Hide(Child(s_New));
        Show(Child(s_Current));
    }
    return on;
}

bool CMapMissionObject::OnClick(const vx::core::CVector2& /*point*/)
{
    // The sound comes with every click, even one that starts no pulse.
    if (vx::sound::CBaseAudioManager* audio = vx::sound::GetAudioManager())
        audio->PlaySound(s_ClickSound, -2.0f, -2.0f, -2, -2, -2.0f);
    qe::CSceneObject* target = nullptr;
    if (m_State == StateOpen)
    {
        target = Child(s_Current);
        Show(target);
    }
    else if (m_State == StateCompleted)
        target = MedalChild(m_Prize);
    else
        target = m_Close;
    // One pulse at a time: a click during a running one still counts as handled but brings no
    // second callback.
    if (!target || IsRunning(m_ClickAction))
        return true;
    m_ClickAction = StartClickPulse(*target, [](CMapObject& object)
                                    { static_cast<CMapMissionObject&>(object).OnClickFinished(); });
    if (!IsRunning(m_ClickAction))
        m_ClickAction = nullptr; // no map view ran it
    return true;
}

void CMapMissionObject::OnClickFinished()
{
    // Cleared before the callback, so that a click made from within it can start a new pulse.
    m_ClickAction = nullptr;
    if (m_ClickCallback)
        m_ClickCallback(*this);
}

void CMapMissionObject::Refresh()
{
    VX_ASSERT_MSG(CMapView::IsLevelNumber(m_Level), u"_num > 0 && _num <= LEVELS_COUNT");
    if (!CMapView::IsLevelNumber(m_Level))
        return;
    const CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    // Without a profile a blank record of the level is judged by the same rule.
    CLevelState record = profile ? profile->GetLevelInfo(m_Level) : CLevelState(m_Level);
    record.m_Number = m_Level; // a level never played has no number of its own yet
    const bool open = IsLevelOpen(record);
    // Completion counts only for an open level; a closed one stays closed whatever its record
    // says.
    m_State = open ? (record.m_Complete ? StateCompleted : StateOpen) : StateClosed;
    m_Prize = record.m_Prize;
    for (const vx::IdString* name : s_StateChildren)
        Hide(Child(*name));
    if (m_State == StateOpen)
    {
        CMapView* const view = CMapView::Instance();
        // Set before the window is checked, so the first Refresh of an open level decides: if the
        // window is not on top then, the "new" clip is not caught up later.
        if (!m_NewStarted)
        {
            m_NewStarted = true;
            if (view && view->IsWindowOnTop())
            {
                const auto* newClip = dynamic_cast<const qe::CClipObject*>(Child(s_New));
                const int32_t duration = newClip ? GetClipDuration(newClip->GetClip()) : 0;
                // The delayed calls can come after the marker is gone; the watch pointer then
                // yields null and they do nothing.
                const vx::misc::CWatchPtr<qe::CSceneObject> self(*this);
                view->GetHost().RunDelayed(NewDelay,
                                           [self]
                                           {
                                               if (auto* marker = static_cast<CMapMissionObject*>(self.Get()))
                                                   marker->PlayNew();
                                           });
                // Timed for the end of the "new" clip: with a clip of 800 ms this runs 800 ms
                // after PlayNew. Without a clip the duration is 0 and both calls have the same
                // delay.
                view->GetHost().RunDelayed(static_cast<uint32_t>(duration) + NewDelay,
                                           [self]
                                           {
                                               if (auto* marker = static_cast<CMapMissionObject*>(self.Get()))
                                                   marker->ShowCurrent();
                                           });
                // Leaves all state children hidden until the first delayed call, instead of
                // showing "current" too early.
                return;
            }
        }
        ShowCurrent();
    }
    else if (m_State == StateCompleted)
        Show(MedalChild(m_Prize));
}

void CMapMissionObject::PlayNew()
{
    qe::CSceneObject* const newChild = Child(s_New);
    if (auto* clip = dynamic_cast<qe::CClipObject*>(newChild))
    {
        // Stopped and rewound first, so that the clip plays from its beginning.
        clip->Stop();
        clip->GetClip().SetTime(0);
    }
    Show(newChild);
    Hide(Child(s_Current));
    PlayClip(newChild);
}

void CMapMissionObject::ShowCurrent()
{
    Hide(Child(s_New));
    qe::CSceneObject* const current = Child(s_Current);
    Show(current);
    PlayClip(current);
}

qe::CSceneObject* CMapMissionObject::MedalChild(int32_t prize) const
{
    // Prize 2 is gold and 1 is silver; any other value, 0 included, falls to bronze.
    return Child(prize == 2 ? s_Gold : prize == 1 ? s_Silver : s_Bronze);
}

void CMapMissionObject::Draw(vx::graphics::CRenderer& renderer)
{
    const std::vector<std::unique_ptr<qe::CSceneObject>>& children = GetChildren();
    // Runs backwards, so the first child is drawn last and lies on top of the others.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (!(*child)->HasAnyFlag(NotDrawn))
            (*child)->Render(renderer);
    if (!m_ShowNumber)
        return;
    vx::graphics::CFontsFactory* const fonts = vx::graphics::GetFontsFactory();
    const vx::graphics::CFont* const font = fonts ? fonts->GetFont(s_NumberFont) : nullptr;
    // Without the fonts factory or the font just the number is left out; the children are already
    // drawn.
    if (!font)
        return;
    const vx::core::CVector2 at = GetPosition();
    renderer.DrawString(*font, ToWString(m_Level), at.X, at.Y, vx::core::CColor(0, 255, 0, 255),
                        vx::core::CColor(0, 0, 0, 0));
}

} // namespace game
