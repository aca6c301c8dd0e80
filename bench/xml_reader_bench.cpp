// ParseXml against expat over the same generated document (VX_BENCH_XML_MIB, default 32 MiB); a settings
// tree loaded from it and destroyed, and its destruction beside the bare parse in one run.
#include "vx/core/Settings.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/XmlReader.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct Counts
{
    size_t elements = 0;
    size_t attributes = 0;
    size_t valueBytes = 0;

    bool operator==(const Counts&) const = default;
};

// Generates the same document on every run with one standard library: the seed is fixed, but what
// uniform_int_distribution makes of it can differ between library implementations.
class CBenchDocument
{
public:
    explicit CBenchDocument(size_t targetBytes)
    {
        m_Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
        // The size is tested between top-level elements, so the text can end past targetBytes by
        // up to one whole element and the closing tag.
        while (m_Text.size() < targetBytes)
            AppendElement(1);
        m_Text += "</root>\n";
    }

    const std::string& Text() const { return m_Text; }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }

    // Names come from a fixed vocabulary, as in real configuration files.
    void AppendName()
    {
        static constexpr char s_Letters[] = "abcdefghijklmnopqrstuvwxyz_";
        // The first call fills the vocabulary of 300 names, drawing from m_Random in the middle of
        // the document; later calls only pick from it.
        if (m_Names.empty())
        {
            for (int n = 0; n < 300; ++n)
            {
                std::string name;
                // sizeof counts the terminating zero, so with 27 letters it is 28 and the last
                // index drawn is 26, the underscore.
                for (int i = Pick(3, 12); i > 0; --i)
                    name += s_Letters[Pick(0, sizeof(s_Letters) - 2)];
                m_Names.push_back(name);
            }
        }
        m_Text += m_Names[static_cast<size_t>(Pick(0, static_cast<int>(m_Names.size()) - 1))];
    }

    void AppendValue()
    {
        // Each piece is well-formed on its own, an entity or a whole UTF-8 character included, and
        // none holds a quote or a '<', so a value fits in an attribute as well as in text.
        static constexpr const char* s_Pieces[] = {"abc",      "12",           " ", "&amp;",
                                                   "\xC3\xA9", "\xE2\x82\xAC", "Z"};
        const size_t start = m_Text.size();
        const size_t length = static_cast<size_t>(Pick(1, 40));
        // The length is a lower bound in bytes: pieces go in whole, so the five-byte entity can
        // overrun it by up to 4. Seven draws in eleven pick among all the pieces and the other
        // four take "abc", which gives "abc" 5 chances in 11 overall.
        while (m_Text.size() - start < length)
            m_Text += s_Pieces[Pick(0, 10) < 7 ? Pick(0, 6) : 0];
    }

    void AppendElement(int depth)
    {
        const size_t nameStart = m_Text.size() + 1;
        m_Text += '<';
        AppendName();
        // Copied while the name is still the end of m_Text, because the closing tag needs it after
        // attributes and children have been added. nameStart already skips the '<'.
        const std::string name = m_Text.substr(nameStart);
        for (int i = Pick(0, 6); i > 0; --i)
        {
            m_Text += ' ';
            AppendName();
            // The counter keeps attribute names unique within the element: the vocabulary has no
            // digits, so a name drawn twice still gives, say, abc3 and abc2. XML forbids duplicate
            // attributes, and expat would stop at one.
            m_Text += std::to_string(i) + "=\"";
            AppendValue();
            m_Text += '"';
        }
        // Of ten equal draws, 0 to 2 close the element at once, 3 to 5 give it text and 6 to 9
        // give it children, 9 with a comment before them.
        const int kind = Pick(0, 9);
        if (kind < 3)
        {
            m_Text += "/>\n";
            return;
        }
        m_Text += '>';
        // At depth 6 text replaces children, which bounds the recursion.
        if (kind < 6 || depth >= 6)
            AppendValue();
        else
        {
            m_Text += '\n';
            if (kind == 9)
                m_Text += "<!-- a comment between children -->\n";
            for (int i = Pick(1, 4); i > 0; --i)
                AppendElement(depth + 1);
        }
        m_Text += "</" + name + ">\n";
    }

    std::mt19937 m_Random{20240611};
    std::vector<std::string> m_Names;
    std::string m_Text;
};

const std::string& Document()
{
    // The size is read once, on first use, in whole MiB: shifting by 20 turns 32 into 33,554,432
    // bytes.
    static const CBenchDocument s_Document(
        []
        {
            const char* mib = std::getenv("VX_BENCH_XML_MIB");
            return static_cast<size_t>(mib ? std::atoi(mib) : 32) << 20;
        }());
    return s_Document.Text();
}

// The handlers capture nothing, so they reach their counts through the context pointer that both
// parsers pass back.
Counts& Of(void* context)
{
    return *static_cast<Counts*>(context);
}

Counts CountWithParseXml(const std::string& text)
{
    Counts counts;
    vx::misc::ParseXml(
        text.data(), text.size(), &counts,
        [](void* c, vx::misc::XmlElement*, int)
        {
            ++Of(c).elements;
            return true;
        },
        [](void* c, vx::misc::XmlElement*, int, vx::misc::XmlSlice, vx::misc::XmlSlice value, bool)
        {
            ++Of(c).attributes;
            Of(c).valueBytes += value.length;
            return true;
        },
        [](void*, vx::misc::XmlElement*, int) { return true; },
        [](void*, vx::misc::XmlElement*, int) { return true; },
        [](void* c, vx::misc::XmlElement* stack, int depth, bool)
        {
            Of(c).valueBytes += stack[depth].textLength;
            return true;
        });
    return counts;
}

Counts CountWithExpat(const std::string& text)
{
    Counts counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(
        parser,
        [](void* c, const XML_Char*, const XML_Char** attributes)
        {
            ++Of(c).elements;
            // expat passes names and values alternately in one array that ends with a null, so
            // attributes[1] is the value and the step is 2.
            for (; *attributes; attributes += 2)
            {
                ++Of(c).attributes;
                Of(c).valueBytes += std::strlen(attributes[1]);
            }
        },
        [](void*, const XML_Char*) {});
    // expat may deliver one run of text in several calls, so the lengths are added up.
    XML_SetCharacterDataHandler(parser, [](void* c, const XML_Char*, int length)
                                { Of(c).valueBytes += static_cast<size_t>(length); });
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
    XML_ParserFree(parser);
    return counts;
}

void CheckSameCounts(benchmark::State& state)
{
    // The static makes the comparison run once per process, for both parser benchmarks and outside
    // their timed loops; a mismatch makes each of them skip with the error.
    static const bool s_Same = []
    {
        const Counts ours = CountWithParseXml(Document());
        const Counts theirs = CountWithExpat(Document());
        return ours.elements == theirs.elements && ours.attributes == theirs.attributes;
    }();
    if (!s_Same)
        state.SkipWithError("ParseXml and expat counted different elements or attributes");
}

void BM_ParseXml(benchmark::State& state)
{
    CheckSameCounts(state);
    const std::string& text = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithParseXml(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Expat(benchmark::State& state)
{
    CheckSameCounts(state);
    const std::string& text = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithExpat(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The document as a file in the temporary folder, removed at exit.
const vx::CPathString& DocumentFile()
{
    static const struct CFile
    {
        // The process id keeps two runs at the same time from sharing a file.
        CFile()
            : path(std::filesystem::temp_directory_path() /
                   ("vx_xml_bench_" + std::to_string(::getpid()) + ".xml"))
        {
            // The temporary stream is closed at the end of this statement, so its buffer is
            // flushed before the path is handed to a loader.
            std::ofstream(path, std::ios::binary) << Document();
        }
        ~CFile() { std::filesystem::remove(path); }
        std::filesystem::path path;
    } s_File;
    static const vx::CPathString s_Path(s_File.path.u16string());
    return s_Path;
}

void BM_SettingsLoadXmlFile(benchmark::State& state)
{
    const vx::CPathString& path = DocumentFile();
    for (auto _ : state)
    {
        auto settings = std::make_unique<vx::core::CSettings>();
        if (!vx::fs::LoadSettingsXmlFile(*settings, path))
            state.SkipWithError("LoadSettingsXmlFile failed");
        state.PauseTiming();
        settings.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

void BM_SettingsTreeDestruction(benchmark::State& state)
{
    const vx::CPathString& path = DocumentFile();
    for (auto _ : state)
    {
        // The reverse of BM_SettingsLoadXmlFile: here the load runs with the clock stopped and the
        // reset is timed.
        state.PauseTiming();
        auto settings = std::make_unique<vx::core::CSettings>();
        vx::fs::LoadSettingsXmlFile(*settings, path);
        state.ResumeTiming();
        settings.reset();
    }
}

// A tree's destruction against the bare parse of its document, one of each per iteration (the tree's load
// untimed), so that load changes on the machine hit both alike; the ratio is destruction / parse.
void BM_SettingsTreeDestructionPerParse(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const vx::CPathString& path = DocumentFile();
    const std::string& text = Document();
    double destruction = 0, parse = 0;
    for (auto _ : state)
    {
        auto settings = std::make_unique<vx::core::CSettings>();
        if (!vx::fs::LoadSettingsXmlFile(*settings, path))
            state.SkipWithError("LoadSettingsXmlFile failed");
        const auto start = Clock::now();
        settings.reset();
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(CountWithParseXml(text));
        const auto end = Clock::now();
        destruction += std::chrono::duration<double>(middle - start).count();
        parse += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Seconds summed over the iterations become a mean in milliseconds: 0.5 s of destruction over
    // 10 iterations gives 50 ms. With 2 s of parsing the ratio is 0.25, and there the iteration
    // count cancels out.
    state.counters["destruction_ms"] = destruction * 1e3 / double(state.iterations());
    state.counters["parse_ms"] = parse * 1e3 / double(state.iterations());
    state.counters["ratio"] = destruction / parse;
}

BENCHMARK(BM_ParseXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsLoadXmlFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsTreeDestruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsTreeDestructionPerParse)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
