/*
 * Lays text out in lines and reports the lines and glyphs to walk modules, which draw them, find a
 * character's rectangle, hit-test a point or measure the text. DrawText, GetCharRect, HitTest and
 * GetTextSize start with RenderText, which checks the flags, fills the shared m_State and empties
 * the list of active modules. They then activate the modules they need and run Walk, which takes
 * its line breaks from MeasureLine. Since m_State and the modules are members that the next call
 * reuses, an object can serve one call at a time.
 */
#include "vx/graphics/TextRender.h"

#include "text/TextWhitespace.h"
#include "text/WalkModuleCharPosCalculator.h"
#include "text/WalkModuleHitTester.h"
#include "text/WalkModuleNormalRender.h"
#include "text/WalkModuleSelectionRender.h"
#include "text/WalkModuleStrikethroughRender.h"
#include "text/WalkModuleTextSizeCalculator.h"
#include "text/WalkModuleUnderlineRender.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/TextFlags.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <bit>
#include <string>

namespace vx::graphics
{
namespace
{

constexpr char GraphicsLog[] = "graphics";
constexpr char16_t LineFeed = 0x0A;

// Any non-zero component makes it a colour, so opaque black is not zero.
bool IsZero(const core::CColor& color)
{
    return color == core::CColor(0, 0, 0, 0);
}

// The validated flags, or false with the refusal logged.
bool NormaliseFlags(uint32_t& flags)
{
    using namespace TextFlags;
    // VCenter is read here, before the SingleLine step clears AlignmentBits.
    if (flags & VCenter)
        flags |= FirstLineTrimmed;
    if (flags & SingleLine)
        flags &= ~AlignmentBits;
    const struct
    {
        uint32_t bits;
        uint32_t fallback;
        const char* refusal;
    } groups[] = {{HorizontalBits, Left, "Invalid horizontal text alignment"},
                  {VerticalBits, Top, "Invalid vertical text alignment"}};
    for (const auto& group : groups)
    {
        // The population count tells how many alignments of the group were asked for: 2 contradict
        // each other and are refused, 1 is kept, 0 takes the fallback.
        const int set = std::popcount(flags & group.bits);
        if (set > 1)
        {
            VX_LOG(GraphicsLog, misc::LogWarning, "%s", group.refusal);
            return false;
        }
        if (set == 0)
            flags |= group.fallback;
    }
    // Tested before SingleLine replaces WordWrap below: SingleLine with WordWrap is accepted,
    // while WordWrap with NoWrap is refused even for a single line.
    if ((flags & WordWrap) && (flags & (NoWrap | NoWrapExtra)))
    {
        VX_LOG(GraphicsLog, misc::LogWarning, "Invalid text wrapping flags");
        return false;
    }
    // MeasureLine looks at WordWrap alone, so clearing it is what stops the breaking at the
    // rectangle's width. A line feed still ends a line.
    if (flags & SingleLine)
        flags = (flags & ~WordWrap) | NoWrap;
    return true;
}

// A layout rectangle's corner and sides, and the free room of a line or of the block, beyond any screen are
// held to these, so that pen and line positions built on them stay within int32.
constexpr int32_t kMaxCoordinate = 1 << 28;
constexpr int64_t kMaxRoom = int64_t{1} << 29;

// The room arrives in 64 bits, because a width minus a very long line can leave int32:
// -3,000,000,000 comes back as -536,870,912.
int32_t HoldRoom(int64_t room)
{
    return static_cast<int32_t>(std::clamp(room, -kMaxRoom, kMaxRoom));
}

CTextRect Held(const CTextRect& rectangle)
{
    const auto hold = [](int32_t value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); };
    return {hold(rectangle.x), hold(rectangle.y), hold(rectangle.width), hold(rectangle.height)};
}

// A layout rectangle at the origin, in the font's unscaled pixels.
CTextRect Unscaled(const CFont& font, const CTextRect& rectangle)
{
    // The corner is left out here; DrawText puts it back with a translation and GetCharRect with
    // an addition. A width of 300 at a scale of 1.5 becomes 200.
    return {0, 0, misc::SaturateToInt32(float(rectangle.width) / font.m_Scale[0], 0),
            misc::SaturateToInt32(float(rectangle.height) / font.m_Scale[1], 0)};
}

} // namespace

CTextRender::CTextRender()
    : m_SelectionRender(std::make_unique<WalkModuleSelectionRender>()),
      m_NormalRender(std::make_unique<WalkModuleNormalRender>()),
      m_UnderlineRender(std::make_unique<WalkModuleUnderlineRender>()),
      m_StrikethroughRender(std::make_unique<WalkModuleStrikethroughRender>()),
      m_CharPosCalculator(std::make_unique<WalkModuleCharPosCalculator>()),
      m_HitTester(std::make_unique<WalkModuleHitTester>()),
      m_TextSizeCalculator(std::make_unique<WalkModuleTextSizeCalculator>())
{
}

// Defined here because unique_ptr needs the complete module types to delete them.
CTextRender::~CTextRender() = default;

// Prepares a walk without running it. On false m_State and the active modules are as before. The
// font and the text are kept as pointers, so both must outlive the Walk that follows.
bool CTextRender::RenderText(const CFont& font, const char16_t* text, uint32_t length,
                             const CTextRect& rectangle, uint32_t flags)
{
    if (!text)
    {
        VX_LOG(GraphicsLog, misc::LogError, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    if (!NormaliseFlags(flags))
        return false;
    m_State.font = &font;
    m_State.text = text;
    // A length of 0 means that the text is counted up to its terminator, so such a text must have
    // one.
    m_State.length = length ? length : uint32_t(std::char_traits<char16_t>::length(text));
    m_State.rectangle = Held(font.IsScaled() ? Unscaled(font, rectangle) : rectangle);
    m_State.flags = flags;
    // The height of a line's band with its paddings. The step from line to line in Walk is another
    // sum, m_LineGap plus m_PixHeight.
    m_State.lineHeight = font.m_Padding[2] + font.m_PixHeight + font.m_Padding[3];
    // Drops the modules of the previous call, so callers must activate theirs after RenderText.
    m_ActiveCount = 0;
    return true;
}

bool CTextRender::DrawText(CRenderer& renderer, CRenderContext& context, const CFont& font,
                           const char16_t* text, uint32_t length, const CTextRect& rectangle, uint32_t flags,
                           const core::CColor& textColor, const core::CColor& backgroundColor,
                           const core::CColor& selectedTextColor, const core::CColor& selectionColor,
                           int32_t selectionFirst, int32_t selectionLast)
{
    if (!RenderText(font, text, length, rectangle, flags))
        return false;
    m_State.renderer = &renderer;
    m_State.context = &context;
    m_State.textColor = textColor;
    m_State.backgroundColor = backgroundColor;
    m_State.selectedTextColor = selectedTextColor;
    m_State.selectionColor = selectionColor;
    m_State.selectionFirst = selectionFirst;
    m_State.selectionLast = selectionLast;
    // A selection colour of zero leaves the selection module out of the walk.
    if (!IsZero(selectionColor))
        Activate(m_SelectionRender.get());
    Activate(m_NormalRender.get());
    // Read from m_State, because the local flags are still the caller's and not the normalised
    // ones.
    if (m_State.flags & TextFlags::Underline)
        Activate(m_UnderlineRender.get());
    if (m_State.flags & TextFlags::Strikethrough)
        Activate(m_StrikethroughRender.get());

    // Text in a scaled font is laid out at the origin in unscaled pixels, so the transform has to
    // enlarge it and move it to the rectangle's corner. For other fonts the corner is already in
    // m_State.rectangle.
    const bool scaled = font.IsScaled();
    if (scaled)
    {
        core::CMatrix3 scale, translation;
        scale.SetScale(font.m_Scale[0], font.m_Scale[1]);
        translation.SetTranslation(float(rectangle.x), float(rectangle.y));
        context.PushTransform();
        context.MultiplyTransform(scale * translation);
    }
    Walk();
    if (scaled)
        context.PopTransform();
    // Both are borrowed for this walk; clearing them keeps m_State from holding pointers to
    // objects that may be gone later.
    m_State.renderer = nullptr;
    m_State.context = nullptr;
    return true;
}

// Returns false for refused flags, an index outside the text or an empty result, and leaves out
// untouched in those cases.
bool CTextRender::GetCharRect(const CFont& font, const char16_t* text, uint32_t length,
                              const CTextRect& rectangle, uint32_t flags, int32_t index, CTextRect& out)
{
    if (!RenderText(font, text, length, rectangle, flags))
        return false;
    // Must precede the index test, which would refuse any index of an empty text. The answer is a
    // rectangle without size at the given corner.
    if (m_State.length == 0)
    {
        out = {rectangle.x, rectangle.y, 0, 0};
        return true;
    }
    if (index < 0 || uint32_t(index) >= m_State.length)
        return false;
    m_CharPosCalculator->Start(index);
    Activate(m_CharPosCalculator.get());
    Walk();
    CTextRect result = m_CharPosCalculator->GetResult();
    if (result == CTextRect())
        return false;
    // Brings the result back to the caller's pixels. With a scale of 1.5 and a corner at x 100, x
    // 10 and width 8 become 115 and 12: the corner is added to the position, not to the size.
    if (font.IsScaled())
    {
        const CTextRect placed = Held(rectangle);
        const auto scale = [](int32_t value, float factor) { return misc::SaturateToInt32(float(value) * factor, 0); };
        result = {scale(result.x, font.m_Scale[0]) + placed.x, scale(result.y, font.m_Scale[1]) + placed.y,
                  scale(result.width, font.m_Scale[0]), scale(result.height, font.m_Scale[1])};
    }
    out = result;
    return true;
}

bool CTextRender::HitTest(const CFont& font, const char16_t* text, uint32_t length,
                          const CTextRect& rectangle, uint32_t flags, int32_t pointX, int32_t pointY,
                          int32_t& index, bool& before, bool* upper)
{
    // Set first, so that a refused call leaves -1 behind; before and upper are not written then.
    index = -1;
    if (!RenderText(font, text, length, rectangle, flags))
        return false;
    // The point is relative to the rectangle's origin, as the layout is.
    if (font.IsScaled())
    {
        // The cast cuts towards zero: 31 at a scale of 2 becomes 15.
        pointX = int32_t(float(pointX) / font.m_Scale[0]);
        pointY = int32_t(float(pointY) / font.m_Scale[1]);
    }
    m_HitTester->Start(pointX, pointY);
    Activate(m_HitTester.get());
    Walk();
    const WalkModuleHitTester::SResult& result = m_HitTester->GetResult();
    index = result.index;
    before = result.before;
    if (upper)
        *upper = result.upper;
    return true;
}

// SingleLine is forced, so the rectangle's width breaks no line, though line feeds still do.
// Scaled sizes are cut to whole pixels: 15 at 1.5 gives 22.
bool CTextRender::GetTextSize(const CFont& font, const char16_t* text, uint32_t length,
                              const CTextRect& rectangle, uint32_t flags, CTextSize& out)
{
    if (!RenderText(font, text, length, rectangle, flags | TextFlags::SingleLine))
        return false;
    m_TextSizeCalculator->Start();
    Activate(m_TextSizeCalculator.get());
    Walk();
    out = m_TextSizeCalculator->GetResult();
    if (font.IsScaled())
        out = {int32_t(float(out.width) * font.m_Scale[0]), int32_t(float(out.height) * font.m_Scale[1])};
    return true;
}

// Sums the characters from start up to, but not including, end, with the same terms as MeasureLine
// and Walk but without the gap of justified text. Advances of 8 and 6 with a symbol gap of 1 and a
// kerning of -1 between them give 9 + 6 = 15. A line feed adds nothing.
int32_t CTextRender::MeasureWidth(uint32_t start, uint32_t end) const
{
    const CFont& font = *m_State.font;
    int32_t pen = 0;
    char16_t previous = 0;
    CFont::SGlyphRef ref;
    for (uint32_t i = start; i < end; ++i)
    {
        const char16_t c = m_State.text[i];
        if (c == LineFeed)
            continue;
        font.GetGlyph(ref, c);
        pen += CFont::GetKerning(*ref.glyph, previous) + ref.glyph->advance + font.m_SymbolGap;
        previous = c;
    }
    return pen;
}

// Finds where the line from start ends, how wide it is and how many words it has. The end is the
// next line's start and lies beyond start while text is left; the loops in Walk and CountLines
// need this to finish.
CTextRender::SLine CTextRender::MeasureLine(uint32_t start) const
{
    const CFont& font = *m_State.font;
    const char16_t* text = m_State.text;
    const bool wrap = (m_State.flags & TextFlags::WordWrap) != 0;
    int32_t pen = 0;
    int32_t whitespace = 0;
    char16_t previous = 0;
    CFont::SGlyphRef ref;
    for (uint32_t i = start; i < m_State.length; ++i)
    {
        const char16_t c = text[i];
        // The line feed belongs to the line it ends but adds no width.
        if (c == LineFeed)
            return {i + 1, pen, whitespace + 1};
        font.GetGlyph(ref, c);
        pen += CFont::GetKerning(*ref.glyph, previous) + ref.glyph->advance + font.m_SymbolGap;
        previous = c;
        if (IsTextWhitespace(c))
            ++whitespace;
        // Reaching the width is enough to break, it need not be exceeded.
        if (!wrap || pen < m_State.rectangle.width)
            continue;
        // Break at the last whitespace after the line's first character; a longer word ends after i.
        uint32_t at = i;
        // The search begins at i itself, so a whitespace that reaches the width is the break. With
        // 10 pixels a character and a width of 40, "ab cd" reaches 40 at c; the search steps back
        // to the space at 2 and returns end 3, width 20 and 1 word.
        while (at > start && !IsTextWhitespace(text[at]))
            --at;
        // The whitespace goes with the ended line but is not in its width, so right-aligned and
        // centred lines ignore it. Having been counted, it makes whitespace equal to the number of
        // words before it.
        if (at > start)
            return {at + 1, MeasureWidth(start, at), whitespace};
        // The character that reached the width stays on this line, so even a width of 0 takes one
        // character a line.
        return {i + 1, MeasureWidth(start, i + 1), whitespace};
    }
    return {m_State.length, pen, whitespace + 1};
}

// Measures the whole text once more. A line feed at the end opens one more, empty line: "a" and a
// line feed count as 2, although Walk has no characters to report for the second.
int32_t CTextRender::CountLines() const
{
    int32_t lines = 0;
    for (uint32_t at = 0; at < m_State.length; at = MeasureLine(at).end)
        ++lines;
    if (m_State.length > 0 && m_State.text[m_State.length - 1] == LineFeed)
        ++lines;
    return lines;
}

// Runs the layout and calls the modules. Positions are relative to the rectangle's corner, which
// is not added here.
void CTextRender::Walk()
{
    const TextLayoutState& state = m_State;
    const CFont& font = *state.font;
    const std::span<WalkModule* const> modules(m_Active.data(), m_ActiveCount);
    // Stops at the first module that returns false; the modules after it miss that step, and the
    // walk goes on to OnEnd.
    const auto all = [&](auto step)
    {
        for (WalkModule* module : modules)
            if (!step(*module))
                return false;
        return true;
    };

    bool going = all([&](WalkModule& m) { return m.OnBegin(state); });
    int32_t lineY = 0;
    // The block's height matters just for these two alignments, so top-aligned text is spared the
    // extra pass of CountLines.
    if (state.flags & (TextFlags::VCenter | TextFlags::Bottom))
    {
        int64_t total = int64_t{CountLines()} * (int64_t{font.m_LineGap} + font.m_PixHeight);
        if (state.flags & TextFlags::FirstLineTrimmed)
            total -= font.m_BaselineOffset;
        const int32_t room = HoldRoom(state.rectangle.height - total);
        lineY = std::max(0, state.flags & TextFlags::VCenter ? room / 2 : room);
    }

    CFont::SGlyphRef ref;
    for (uint32_t start = 0, line = 0; going && start < state.length; ++line)
    {
        // Comes before the line is measured, so a module can end the walk without that cost.
        going = all([&](WalkModule& m) { return m.OnLinePrepare(state, int32_t(line), lineY); });
        if (!going)
            break;
        const SLine measured = MeasureLine(start);
        const int32_t room = HoldRoom(int64_t{state.rectangle.width} - measured.width);
        // Three words have two gaps, so a room of 20 or 21 widens each by 10 and the remainder is
        // dropped. Lines of one or two words are not stretched.
        const int32_t gap = (state.flags & TextFlags::Justify) && measured.words > 2
                                ? std::max(0, room / (measured.words - 1))
                                : 0;
        // A line wider than the rectangle has negative room and starts at the left edge.
        const int32_t xOffset = std::max(0, state.flags & TextFlags::Center  ? room / 2
                                            : state.flags & TextFlags::Right ? room
                                                                             : 0);
        going = all([&](WalkModule& m)
                    { return m.OnLine(state, int32_t(line), lineY, xOffset, measured.width); });
        int32_t pen = xOffset;
        char16_t previous = 0;
        for (uint32_t i = start; going && i < measured.end; ++i)
        {
            const char16_t c = state.text[i];
            if (c == LineFeed)
            {
                // The line feed is reported too, so its index reaches the modules, but as in
                // MeasureLine it does not move the pen.
                font.GetGlyph(ref, LineFeed);
                const GlyphItem item{c, int32_t(i), pen, lineY, ref.glyph, ref.texture};
                going = all([&](WalkModule& m) { return m.OnGlyph(state, item); });
                continue;
            }
            font.GetGlyph(ref, c);
            // Kerning moves the glyph itself and is added before the item is made; the advance
            // moves the next one and follows after. The sum must match MeasureLine, or aligned
            // lines would be placed by a wrong width.
            pen += CFont::GetKerning(*ref.glyph, previous);
            const GlyphItem item{c, int32_t(i), pen, lineY, ref.glyph, ref.texture};
            going = all([&](WalkModule& m) { return m.OnGlyph(state, item); });
            pen += ref.glyph->advance + font.m_SymbolGap + (IsTextWhitespace(c) ? gap : 0);
            previous = c;
        }
        // With a step of 20 and a baseline offset of 4, the line after a trimmed first line is 16
        // lower, not 20.
        lineY += font.m_LineGap + font.m_PixHeight;
        if (state.IsTrimmed(int32_t(line)))
            lineY -= font.m_BaselineOffset;
        start = measured.end;
    }
    // Reached for an empty text and after a stopped walk as well, so modules can finish what
    // OnBegin started.
    for (WalkModule* module : modules)
        module->OnEnd(state);
}

} // namespace vx::graphics
