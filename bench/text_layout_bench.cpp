// Text layout per frame: DrawText of a 2,000-character paragraph (seeded words with kerning pairs) wrapped
// and justified in a 1,200 px rectangle in "font_text", between BeginScene and EndScene on the recording
// device. Reports glyphs per second, milliseconds per 1,000 glyphs and heap allocations per frame (a
// counting operator new; the recording device allocates one record per device call, the layout nothing);
// GetTextSize and HitTest rows are for information.

#include "AllocationCounter.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/TextFlags.h"
#include "vx/graphics/TextRender.h"
#include "vx/misc/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

namespace gfx = vx::platform::gfx;
using namespace vx::graphics;

constexpr int32_t s_Width = 1200;
constexpr uint32_t s_Flags = TextFlags::WordWrap | TextFlags::Justify;

// Reads in binary mode so the PNG's bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which PngSize then turns into a size of 1 by 1.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The PNG's size from its header chunk.
void PngSize(const std::string& png, uint16_t& width, uint16_t& height)
{
    // Each byte goes through uint8_t first: where char is signed, a byte such as 0x80 would
    // otherwise widen to a negative number and set all the higher bits. The bytes 00 00 02 00 give
    // 512.
    const auto be32 = [&](size_t at)
    {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width lies at bytes 16 to 19 and the height at 20 to 23. Under 24 bytes the
    // data cannot hold both and counts as 1 by 1.
    width = png.size() >= 24 ? uint16_t(be32(16)) : 1;
    height = png.size() >= 24 ? uint16_t(be32(20)) : 1;
}

// 2,000 units of words drawn by the 15-bit generator; "To", "AV", "Ty" and "We" kern in DejaVu Sans.
std::u16string Paragraph()
{
    static const char16_t* const words[] = {u"To",    u"AVow", u"Type", u"We",      u"farm",  u"meadow",
                                            u"wheat", u"barn", u"Yard", u"tractor", u"fence", u"Water"};
    // The fixed seed makes every CTextBench draw the same words, so the three benchmarks lay out
    // the same text.
    vx::misc::Srand(7);
    std::u16string text;
    while (text.size() < 2000)
    {
        text += words[vx::misc::Rand() % std::size(words)];
        text += u' ';
    }
    // The loop adds whole words with a space and can pass 2,000 units; the cut brings the text to
    // exactly that length, even if it splits the last word.
    text.resize(2000);
    return text;
}

class CTextBench
{
public:
    CTextBench()
    {
        const std::string dir = VX_BENCH_FONT_DIR;
        uint16_t width = 1, height = 1;
        PngSize(ReadFile(dir + "/font_text.png"), width, height);
        m_Font.SetData(
            LoadFontBlock(BuildFontBlock(ReadFile(dir + "/font_text_geometry.xml"), width, height)));
        m_Font.SetTexture(std::make_shared<CTexture>(*m_Rendering.Still(width, height)));
        // Frame begins and ends a scene of its own, so none may be left open here.
        m_Rendering.Renderer().GetBatcher().EndScene();
    }

    bool Valid() const { return m_Font.GetData() && m_Font.FindGlyph('T'); }

    void Frame()
    {
        CRenderer& renderer = m_Rendering.Renderer();
        renderer.GetBatcher().BeginScene();
        renderer.GetTextRender().DrawText(renderer, renderer.GetContext(), m_Font, m_Text.data(),
                                          uint32_t(m_Text.size()), {0, 0, s_Width, 4000}, s_Flags,
                                          vx::core::CColor(), vx::core::CColor(0, 0, 0, 0),
                                          vx::core::CColor(), vx::core::CColor(0, 0, 0, 0), -1, -1);
        renderer.GetBatcher().EndScene();
        // Without this the records would pile up from frame to frame, and memory would grow with
        // the iteration count.
        m_Rendering.Graphics().Recording().ClearRecords();
    }

    CTextRender& Text() { return m_Rendering.Renderer().GetTextRender(); }
    const CFont& Font() const { return m_Font; }
    const std::u16string& String() const { return m_Text; }

private:
    // Members are built in this order and destroyed in reverse, so the resource manager scope
    // exists before the rendering and the font and outlives both.
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CTestRendering m_Rendering{gfx::Backend::Recording, 1280, 4096};
    CFont m_Font;
    std::u16string m_Text = Paragraph();
};

void DrawTextParagraph(benchmark::State& state)
{
    CTextBench bench;
    if (!bench.Valid())
    {
        state.SkipWithError("font_text was not generated");
        return;
    }
    bench.Frame(); // warms the queues and the device's buffers
    // Read after the warm-up frame, so what that frame and the constructor allocate is not charged
    // to the measured ones.
    const uint64_t before = vx::bench::AllocationCount();
    for (auto _ : state)
        bench.Frame();
    const double frames = double(state.iterations());
    const double glyphs = frames * double(bench.String().size());
    state.counters["glyphs/s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsRate);
    // kIsRate divides the value by the measured seconds and kInvert turns the result over, leaving
    // seconds / (glyphs / 1,000,000), which is milliseconds per 1,000 glyphs. For 2,000 glyphs in
    // 1 ms that is 0.001 / 0.002 = 0.5.
    state.counters["ms/1000 glyphs"] =
        benchmark::Counter(glyphs / 1000.0 * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = double(vx::bench::AllocationCount() - before) / frames;
}
BENCHMARK(DrawTextParagraph)->Unit(benchmark::kMicrosecond);

void GetTextSizeParagraph(benchmark::State& state)
{
    CTextBench bench;
    CTextSize size;
    const uint64_t before = vx::bench::AllocationCount();
    for (auto _ : state)
    {
        bench.Text().GetTextSize(bench.Font(), bench.String().data(), uint32_t(bench.String().size()),
                                 {0, 0, s_Width, 4000}, s_Flags, size);
        benchmark::DoNotOptimize(size);
    }
    state.counters["allocs/call"] = double(vx::bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(GetTextSizeParagraph)->Unit(benchmark::kMicrosecond);

void HitTestParagraph(benchmark::State& state)
{
    CTextBench bench;
    int32_t index = -1;
    bool before = false;
    const uint64_t allocations = vx::bench::AllocationCount();
    for (auto _ : state)
    {
        // The point (600, 400) is halfway across the 1,200 px rectangle.
        bench.Text().HitTest(bench.Font(), bench.String().data(), uint32_t(bench.String().size()),
                             {0, 0, s_Width, 4000}, s_Flags, 600, 400, index, before);
        benchmark::DoNotOptimize(index);
    }
    state.counters["allocs/call"] = double(vx::bench::AllocationCount() - allocations) / double(state.iterations());
}
BENCHMARK(HitTestParagraph)->Unit(benchmark::kMicrosecond);

} // namespace
