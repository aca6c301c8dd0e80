/*
 * Draws a push button from one texture cut into side-by-side frames, one for each state letter
 * found in the mask, with an optional label. SetImage makes a child picture per state,
 * SetVisualStates picks a pair of them, A above B, and OnUpdate blends the pair by m_FadeTimer,
 * whose direction the mouse handlers set. m_State holds the logical state, while the look lives in
 * m_FadeTarget, m_FadeBase and the timer. The mask must be set before SetImage, which takes the
 * frame count from it, and RestOnNormalLook must follow new pictures, which start hidden. A press
 * starts in OnMouseDown and fires in OnMouseUp.
 */
#include "vx/gui/ButtonWidget.h"

#include "TileSteps.h"
#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/PixelReadback.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/gui/CursorManager.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PartDependencies.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <array>

namespace vx::gui
{
namespace
{

const IdString s_ButtonTemplate("button_template");
const IdString s_UseTilingKey("use_tiling");
const IdString s_TileStepXKey("tile_step_x");
const IdString s_TileStepYKey("tile_step_y");
const IdString s_FadeTimeKey("image_fade_time");
const IdString s_StatesMaskKey("states_mask");
const IdString s_ImageKey("image");
const IdString s_LabelTemplateKey("label_template");
const IdString s_DisabledKey("disabled");
const IdString s_DisableButtonKey("disable_button");
const IdString s_UseAlphaKey("use_alpha");

// Indexed by state, like the two tables below, so all three must keep the same order. OnCloned
// finds the copied pictures by these ids, so they must differ from each other.
const std::array<IdString, CButtonWidget::StateCount> s_StateImageIds{
    IdString("__vx_button_widget_state_normal"), IdString("__vx_button_widget_state_over"),
    IdString("__vx_button_widget_state_pressed"), IdString("__vx_button_widget_state_disabled")};
const std::array<IdString, CButtonWidget::StateCount> s_StateColorKeys{
    IdString("color_normal"), IdString("color_over"), IdString("color_pressed"), IdString("color_disabled")};
// The order here is also the order of the frames in the texture, because SetImage walks the states
// by index and not by the letters' places in the mask.
constexpr std::array<char, CButtonWidget::StateCount> s_StateLetters{'n', 'o', 'p', 'd'};

constexpr int16_t kOpaque = 255;

int32_t Truncate(float value)
{
    return misc::SaturateToInt32(value, 0);
}

// Where the texture lies in its surface, in surface pixels.
struct STextureArea
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// The frame rectangle holds left, top, right and bottom as fractions of the surface. On a 512 by
// 256 surface, {0.25, 0, 0.75, 0.5} gives x 128, y 0, width 256 and height 128. Without a surface
// the texture's own size is used, starting at the origin.
STextureArea AreaOf(const graphics::CTexture& texture)
{
    if (!texture.m_Surface)
        return {0.0f, 0.0f, static_cast<float>(texture.GetWidth()), static_cast<float>(texture.GetHeight())};
    const auto rect = texture.GetFrameRect(0);
    const float width = texture.m_Surface->GetWidth();
    const float height = texture.m_Surface->GetHeight();
    return {rect[0] * width, rect[1] * height, (rect[2] - rect[0]) * width, (rect[3] - rect[1]) * height};
}

// Each button, copies included, gets its own timer, because the fade writes the timer's total and
// speed and a shared one would tie the buttons' fades together.
core::CTimer* NewFadeTimer()
{
    return core::CTimeSystem::Instance().CreateTimer(nullptr);
}

} // namespace

const IdString CButtonWidget::LabelId("__vx_button_widget_label");

const IdString& CButtonWidget::StateImageId(uint32_t state)
{
    return s_StateImageIds[state];
}

CButtonWidget::CButtonWidget()
    : CButtonWidget(NoImage(), nullptr, IdString())
{
}

CButtonWidget::CButtonWidget(const graphics::CImage& image, const misc::CPtr<CLabelWidget>& label,
                             const IdString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | ListenedEvents), m_Label(label), m_FadeTimer(NewFadeTimer())
{
    // The size covers both the label and one frame: a 60 by 20 label with a 400 by 32 texture
    // gives 100 by 32. Without a label or texture that part counts as zero.
    core::CVector2 size = label ? label->GetSize() : core::CVector2();
    if (SetImage(image))
    {
        const graphics::CImage::CSize texture = graphics::CImage::GetSize(image);
        // A quarter: the default mask has four frames.
        size.X = std::max(size.X, texture.m_Width * 0.25f);
        size.Y = std::max(size.Y, static_cast<float>(texture.m_Height));
    }
    // Children are drawn in the order they are added, so the label goes in after SetImage to lie
    // above the pictures.
    AddChild(label);
    SetSize(size.X, size.Y);
    RestOnNormalLook();
}

// Leaves out the label and the state pictures, which belong to the other button; OnCloned points
// this one at its own copies. The state and the fade pair are not carried over either.
CButtonWidget::CButtonWidget(const CButtonWidget& other)
    : CWidget(other), m_StateColors(other.m_StateColors), m_FadeTime(other.m_FadeTime),
      m_TileStepX(other.m_TileStepX), m_TileStepY(other.m_TileStepY), m_UseAlpha(other.m_UseAlpha),
      m_UseTiling(other.m_UseTiling), m_Push(other.m_Push), m_FadeTimer(NewFadeTimer()),
      m_StatesMask(other.m_StatesMask)
{
    // The push settings come along, but a press noted on the other button must not count here.
    m_Push.m_PressPosition = {};
}

CButtonWidget::~CButtonWidget() = default;

// Stores a mask that names at least one state, which SetImage relies on when it divides by
// CountStates. Letters are case-sensitive and their order is irrelevant: "dn" and "nd" both put
// normal in frame 0 and disabled in frame 1. Pictures already made are not cut again until
// SetImage runs.
void CButtonWidget::SetStatesMask(std::string_view mask)
{
    if (mask.size() > MaxStatesMask)
    {
        VX_LOG("res", misc::LogWarning, "Button '%s': states mask '%.*s' is cut to %zu characters",
               m_Id.CStr(), static_cast<int>(mask.size()), mask.data(), MaxStatesMask);
        mask = mask.substr(0, MaxStatesMask);
    }
    // Stored before the check, since CountStates reads the member and not the argument.
    m_StatesMask = mask;
    if (CountStates() == 0)
    {
        VX_LOG("res", misc::LogWarning,
               "Button '%s': states mask '%s' has none of the letters n, o, p, d; using '%.*s'", m_Id.CStr(),
               m_StatesMask.c_str(), static_cast<int>(DefaultStatesMask.size()), DefaultStatesMask.data());
        m_StatesMask = DefaultStatesMask;
    }
}

bool CButtonWidget::HasState(uint32_t state) const
{
    return state < StateCount && m_StatesMask.find(s_StateLetters[state]) != std::string::npos;
}

// Counts states and not letters, so a repeated letter adds nothing: "nno" gives 2.
uint32_t CButtonWidget::CountStates() const
{
    uint32_t count = 0;
    for (uint32_t state = 0; state < StateCount; ++state)
        count += HasState(state) ? 1 : 0;
    return count;
}

// Replaces all four state pictures, or changes nothing and returns false when the image has no
// texture. With mask "nop" and a texture 400 wide, the frames are 133 wide and start at 0, 133 and
// 266; the disabled state has no frame and shows the one at 0. Frame width is cut to whole pixels,
// so the last column here is unused.
bool CButtonWidget::SetImage(const graphics::CImage& image)
{
    if (!image.m_Texture)
        return false;
    const STextureArea area = AreaOf(*image.m_Texture);
    const int32_t x0 = Truncate(area.x);
    const int32_t y0 = Truncate(area.y);
    const int32_t frameWidth = Truncate(area.width / static_cast<float>(CountStates()));
    const core::CVector2 size = GetSize();

    int32_t x = x0;
    for (uint32_t state = 0; state < StateCount; ++state)
    {
        // A state without a frame of its own shows the first frame.
        int32_t sourceX = x0;
        if (HasState(state))
        {
            sourceX = x;
            x += frameWidth;
        }
        const misc::CPtr<CImageWidget> part = MakeImagePart(image, s_StateImageIds[state]);
        part->SetSize(size.X, size.Y);
        part->m_Anchors = AnchorAll;
        part->GetImage().SetSourceRect(sourceX, y0, frameWidth, Truncate(area.height));
        part->GetImage().m_Flags =
            graphics::CImage::FlagWholePixels | (m_UseTiling ? graphics::CImage::FlagTiled : 0u);
        // Hidden until ShowStateImages picks the visible pair.
        part->SetFlags(FlagHidden);
        RemoveChild(m_StateImages[state]);
        m_StateImages[state] = part;
    }
    RemoveDetachedChildren();
    // Added from the last state to the first, so a lower state is drawn above a higher one. Both
    // pairs in use, normal over over and over over pressed, need A on top for the blend to show.
    for (uint32_t state = StateCount; state-- > 0;)
        AddChild(m_StateImages[state]);
    return true;
}

// Changes the alpha alone and keeps the picture's tint. A state without a picture is skipped.
void CButtonWidget::SetImageAlpha(uint32_t state, int16_t alpha)
{
    if (const misc::CPtr<CImageWidget>& image = m_StateImages[state])
    {
        core::CColor color = image->m_Color;
        color.a = alpha;
        image->SetColor(color);
    }
}

void CButtonWidget::SetLabelColor(const core::CColor& color)
{
    if (m_Label)
        m_Label->SetColor(color);
}

void CButtonWidget::ShowStateImages(uint32_t a, uint32_t b)
{
    for (uint32_t state = 0; state < StateCount; ++state)
    {
        if (!m_StateImages[state])
            continue;
        if (state == a || state == b)
            m_StateImages[state]->ClearFlags(FlagHidden);
        else
            m_StateImages[state]->SetFlags(FlagHidden);
    }
}

// Starts a new fade pair: A is the upper picture, B the one below. The timer is turned towards B
// but keeps its total, so a press during an unfinished hover fade goes on from the same point.
// Full alpha on every picture clears what the last pair left behind; the next OnUpdate sets the
// pair's real values.
void CButtonWidget::SetVisualStates(uint32_t a, uint32_t b)
{
    m_FadeTarget = a;
    m_FadeBase = b;
    m_FadeTimer->SetSpeed(-1.0f);
    for (uint32_t state = 0; state < StateCount; ++state)
        SetImageAlpha(state, kOpaque);
    ShowStateImages(a, b);
    SetLabelColor(m_StateColors[a]);
}

// Puts the timer at its far end and running forwards, which OnUpdate reads as a fraction of 1:
// normal fully shown and no fade to play. The total comes after SetVisualStates, which turns the
// timer the other way.
void CButtonWidget::RestOnNormalLook()
{
    SetVisualStates(StateNormal, StateOver);
    m_FadeTimer->SetSpeed(1.0f);
    m_FadeTimer->SetTotal(Truncate(m_FadeTime));
}

// Changes the state and look without touching the widget's own disabled flag. Asking for the state
// already held does nothing, so a fade in progress is not restarted.
void CButtonWidget::SetDisabled(bool disabled)
{
    const uint32_t target = disabled ? StateDisabled : StateNormal;
    if (m_State == target)
        return;
    m_State = target;
    if (!disabled)
    {
        SetVisualStates(StateNormal, StateOver);
        return;
    }
    // A equal to B stops the fade.
    m_FadeTarget = m_FadeBase;
    ShowStateImages(StateDisabled, StateDisabled);
    SetLabelColor(m_StateColors[StateDisabled]);
}

void CButtonWidget::Press()
{
    m_Push.Press(*this);
}

// Applies the size first and then, if a tile step is set and there is a normal picture, replaces
// it with the snapped one. The second call goes to CWidget directly, as calling this method again
// would repeat the snapping.
void CButtonWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_StateImages[StateNormal])
        return;
    const graphics::CImage::CSize texture = graphics::CImage::GetSize(m_StateImages[StateNormal]->GetImage());
    if (const auto snapped =
            SnapToTileSteps(GetSize(), texture.m_Width, texture.m_Height, m_TileStepX, m_TileStepY))
        CWidget::SetSize(snapped->X, snapped->Y);
}

// The larger of label and frame on each axis: a 120 by 20 label with a 400 by 32 texture and a
// four-letter mask gives 120 by 32. The frame width is a whole-number division.
core::CVector2 CButtonWidget::GetContentSize() const
{
    core::CVector2 size = m_Label ? m_Label->GetContentSize() : core::CVector2();
    if (m_StateImages[StateNormal])
    {
        const graphics::CImage::CSize texture =
            graphics::CImage::GetSize(m_StateImages[StateNormal]->GetImage());
        // The mask is never empty: SetStatesMask holds it to at least one state letter.
        const auto frames = static_cast<int32_t>(m_StatesMask.size());
        size.X = std::max(size.X, static_cast<float>(texture.m_Width / frames));
        size.Y = std::max(size.Y, static_cast<float>(texture.m_Height));
    }
    return size;
}

// Judges by the normal picture whatever the state, so the clickable shape does not change on hover
// or press. A mask from the factory answers first; the pixel is read back when there is none.
// Without a texture the whole rectangle counts, but a pixel that can't be read counts as a miss.
bool CButtonWidget::IsOpaqueAt(const Point& point) const
{
    const misc::CPtr<CImageWidget>& normal = m_StateImages[StateNormal];
    const graphics::CTexture* texture = normal ? normal->GetImage().m_Texture : nullptr;
    if (!texture)
        return true;
    // Inside the rectangle, so never negative.
    const auto x = static_cast<uint32_t>(point.m_X);
    const auto y = static_cast<uint32_t>(point.m_Y);
    const res::AlphaHit masked =
        g_AlphamasksFactory ? g_AlphamasksFactory->HitTest(texture, x, y) : res::AlphaHitNone;
    if (masked != res::AlphaHitNone)
        return masked == res::AlphaHitOpaque;
    const graphics::CImage& image = normal->GetImage();
    // An animated image is tested on the frame its timer now shows; -1 is passed when it has no
    // timer.
    const int32_t frame =
        image.m_Timer ? texture->GetFrameIndex(static_cast<uint32_t>(image.m_Timer->GetTotal())) : -1;
    const uint8_t* pixel = graphics::ReadBackPixel(*texture, x, y, frame);
    return pixel && pixel[3] != 0; // BGRA
}

bool CButtonWidget::HitTest(const Point& point) const
{
    // The rectangle goes first because IsOpaqueAt turns the point into unsigned pixel positions.
    if (!CWidget::HitTest(point))
        return false;
    return !m_UseAlpha || IsOpaqueAt(point);
}

// Turns the timer's total into the blend: f is 1 with A fully shown and 0 with B alone. With a
// fade time of 200 and a total of 50, f is 0.25 and A's alpha is 63; a label channel of 200 in A
// and 100 in B becomes 125. Nothing is drawn anew if A equals B or either picture is missing.
void CButtonWidget::OnUpdate()
{
    const misc::CPtr<CImageWidget>& target = m_StateImages[m_FadeTarget];
    const misc::CPtr<CImageWidget>& base = m_StateImages[m_FadeBase];
    if (m_FadeTarget == m_FadeBase || !target || !base)
        return;
    core::CTimer& timer = *m_FadeTimer;
    const bool backwards = timer.GetSpeed() < 0.0f;
    int32_t alpha = 0;
    core::CColor label;
    // No fade time means no division: the timer's direction alone picks the end of the fade.
    if (m_FadeTime == 0.0f)
    {
        alpha = backwards ? 0 : kOpaque;
        label = m_StateColors[backwards ? m_FadeBase : m_FadeTarget];
    }
    else
    {
        // The timer runs on past both ends, so the clamped total is written back. Otherwise, after
        // a long hover, leaving would first have to count back all that time before the fade
        // moved.
        timer.SetTotal(std::clamp(timer.GetTotal(), 0, Truncate(m_FadeTime)));
        const float f = static_cast<float>(timer.GetTotal()) / m_FadeTime;
        alpha = std::clamp(Truncate(f * kOpaque), 0, static_cast<int32_t>(kOpaque));
        const core::CColor& a = m_StateColors[m_FadeTarget];
        const core::CColor& b = m_StateColors[m_FadeBase];
        const auto mix = [&](int16_t ca, int16_t cb)
        {
            return static_cast<int16_t>(
                std::clamp(Truncate(ca + (cb - ca) * (1.0f - f)), 0, static_cast<int32_t>(kOpaque)));
        };
        label = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    SetImageAlpha(m_FadeTarget, static_cast<int16_t>(alpha));
    // B stays opaque underneath until A is complete.
    SetImageAlpha(m_FadeBase, alpha == kOpaque ? 0 : kOpaque);
    SetLabelColor(label);
}

bool CButtonWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseMove(point, modifiers, listener);
    const bool inside = IsInside(point, listener);
    if (m_State == StateDisabled)
        return TakesWhileDisabled(inside, listener);
    if (inside)
    {
        // Repeated on every move inside, also while pressed; the sound and the event below come
        // only on entering from normal.
        CCursorManager::Instance().SetCurrentCursor(CCursorManager::CursorHand);
        m_FadeTimer->SetSpeed(-1.0f);
        if (m_State == StateNormal)
        {
            m_Push.PlayOverSound();
            m_State = StateOver;
            RaiseEvent(CPushBehaviour::EventOvered);
        }
        return true;
    }
    // A press survives while the pointer is away.
    if (m_State == StateOver)
    {
        RaiseEvent(CPushBehaviour::EventLostOver);
        m_State = StateNormal;
    }
    // Runs the fade back towards A. While a press is held that is the over picture, so the button
    // looks released until the pointer returns.
    m_FadeTimer->SetSpeed(1.0f);
    return false;
}

bool CButtonWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseDown(point, button, modifiers, listener);
    if (m_State == StateDisabled)
        return TakesWhileDisabled(IsInside(point, listener), listener);
    // A press starts only from the hit-tested delivery.
    if (listener)
        return HitTest(point);
    // The pressed picture lies under the over picture, and the timer running backwards uncovers
    // it. If the hover fade has finished, it shows at the next update.
    m_State = StatePressed;
    SetVisualStates(StateOver, StatePressed);
    m_Push.NotePress(*this);
    return true;
}

// Fires the press if the button was pressed, the release hits it and IsWherePressed agrees. A
// release outside ends the press without firing.
bool CButtonWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseUp(point, button, modifiers, listener);
    const bool hit = HitTest(point);
    if (m_State == StateDisabled)
    {
        // Once per click: a release inside reaches the button in both deliveries.
        if (hit && !listener)
            m_Push.PlayDisabledPressSound();
        return TakesWhileDisabled(hit, listener);
    }
    // A release inside reaches the button twice; only the first finds it pressed.
    const uint32_t old = m_State;
    if (old == StatePressed)
        SetVisualStates(StateNormal, StateOver);
    m_State = hit ? StateOver : StateNormal;
    // Last on purpose: state and look are settled by now, so a handler that disables the button is
    // not overruled afterwards.
    if (hit && old == StatePressed && m_Push.IsWherePressed(*this))
        Press();
    return !listener;
}

// Counts as another press, so the second click of a fast pair also fires on release.
bool CButtonWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return OnMouseDown(point, 0, modifiers, listener);
}

// The order matters: tiling and mask come before SetImage, which uses both; picture and label
// before the content size; fade time and colours before RestOnNormalLook, which applies them; and
// SetDisabled after it, or the normal look would cover the disabled one. Where both are read, the
// widget's own value comes after the template's and wins.
void CButtonWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindTemplate(templates, s_ButtonTemplate, group);
    style.ReadBool(s_UseTilingKey, m_UseTiling);
    group.ReadBool(s_UseTilingKey, m_UseTiling);
    style.ReadInt(s_TileStepXKey, m_TileStepX);
    style.ReadInt(s_TileStepYKey, m_TileStepY);
    if (style.ReadFloat(s_FadeTimeKey, m_FadeTime) && m_FadeTime < 0.0f)
    {
        // The fade would run over a reversed range.
        VX_LOG("res", misc::LogWarning, "Button '%s': image_fade_time %g is negative; using 0", m_Id.CStr(),
               static_cast<double>(m_FadeTime));
        m_FadeTime = 0.0f;
    }
    m_Push.LoadSounds(style, false);
    if (style.FindAttribute(s_StatesMaskKey))
        SetStatesMask(style.GetString(s_StatesMaskKey));
    SetImage(graphics::CImage(style.GetAttributeId(s_ImageKey)));

    // Without a label template the present label stays.
    if (!style.GetString(s_LabelTemplateKey).empty())
    {
        RemoveChild(m_Label);
        RemoveDetachedChildren();
        m_Label = CPushBehaviour::MakeLabel(LabelId, style, group, templates);
    }
    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    if (m_Label)
    {
        const core::CVector2& size = GetSize();
        m_Label->SetSize(size.X, size.Y);
        AddChild(m_Label);
    }
    for (uint32_t state = 0; state < StateCount; ++state)
        style.ReadColor(s_StateColorKeys[state], m_StateColors[state]);

    RestOnNormalLook();

    // "disabled" also disables the widget itself below; "disable_button" only gives the disabled look and
    // the disabled-press sound.
    bool disabled = false;
    if (!group.ReadBool(s_DisabledKey, disabled))
        group.ReadBool(s_DisableButtonKey, disabled);
    SetDisabled(disabled);

    style.ReadBool(s_UseAlphaKey, m_UseAlpha);
    group.ReadBool(s_UseAlphaKey, m_UseAlpha);
    CWidget::LoadFromXml(group, templates);
}

// The copy constructor left these pointers unset, so they are looked up by id among the copied
// children. The copy then starts at rest, even if its source was hovered or pressed.
void CButtonWidget::OnCloned(const CBaseWidget& /*source*/)
{
    m_Label = FindPart<CLabelWidget>(LabelId);
    for (uint32_t state = 0; state < StateCount; ++state)
        m_StateImages[state] = FindPart<CImageWidget>(s_StateImageIds[state]);
    RestOnNormalLook();
}

// Stops at the first failure among the parts, before the sounds and the base widget's own
// dependencies are gathered.
res::Result CButtonWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_StateImages[StateNormal].Get(), m_StateImages[StateOver].Get(),
                                      m_StateImages[StatePressed].Get(), m_StateImages[StateDisabled].Get(),
                                      m_Label.Get()}) != res::ResOk)
        return res::ResFailed;
    m_Push.CollectSounds(out);
    return CWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
