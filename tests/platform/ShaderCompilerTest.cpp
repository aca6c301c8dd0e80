/*
 * Checks which shader requests are refused and with what message, then how the uniforms found in
 * GLSL text become a table of typed constants. A successful compile fills both the code and the
 * table in CompiledShader, and the table tests work on the one produced from the shared sample
 * shader.
 */
#include "platform/gfx/ShaderCompiler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::platform::gfx
{
namespace
{

// Holds the awkward cases for the uniform scan: white space before #version, a uniform inside a
// comment, two arrays in one declaration, a sampler, a local variable, and a uniform declared
// after main.
constexpr const char* s_Pixel = "\n  #version 330 core\n"
                                "uniform sampler2D sam0;\n"
                                "uniform float threshold; // a comment: uniform int hidden;\n"
                                "uniform int size;\n"
                                "uniform vec2 tex_scale;\n"
                                "uniform vec3 weights[4], extra[2];\n"
                                "uniform vec4 blend_color;\n"
                                "out vec4 c;\n"
                                "void main() { float local = threshold; c = vec4(local); }\n"
                                "uniform mat3 mask_view;\n";

// Measures the text with strlen, so it must be null-terminated.
bool Compile(const char* text, const char* entry, const char* profile, CompiledShader* out)
{
    return CompileShader(text, std::strlen(text), entry, profile, nullptr, out);
}

TEST(ShaderCompilerTest, RefusesWhatIsNotGlslAMainEntryOrAStageProfile)
{
    struct Case
    {
        const char* text;
        const char* entry;
        const char* profile;
        const char* error;
    } const cases[] = {
        {"float4 main() : COLOR { return 0; }", "main", "ps_3_0",
         "HLSL shaders are not supported on this platform (GLSL expected)"},
        {"", nullptr, "ps_3_0", "HLSL shaders are not supported on this platform (GLSL expected)"},
        {s_Pixel, "PixelMain", "ps_3_0", "entry 'PixelMain' is not supported (GLSL entries are \"main\")"},
        {s_Pixel, "main", "fx_2_0", "profile 'fx_2_0' is not supported"},
    };
    // Besides the exact message, a refusal must leave the code empty.
    for (const Case& c : cases)
    {
        CompiledShader out;
        EXPECT_FALSE(Compile(c.text, c.entry, c.profile, &out)) << c.error;
        EXPECT_EQ(out.error, c.error);
        EXPECT_TRUE(out.code.empty());
    }
}

TEST(ShaderCompilerTest, ListsTheTopLevelUniformsWithoutSamplersOrLocals)
{
    CompiledShader out;
    // A null entry name is accepted, as is a profile other than ps_3_0.
    ASSERT_TRUE(Compile(s_Pixel, nullptr, "ps_2_0", &out));
    EXPECT_EQ(out.code, s_Pixel);
    std::vector<std::pair<std::string, uint32_t>> names;
    for (const ConstantTable::Constant& constant : out.constants->Constants())
        names.emplace_back(constant.name, constant.elements);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"threshold", 1}, {"size", 1},        {"tex_scale", 1}, {"weights", 4},
        {"extra", 2},     {"blend_color", 1}, {"mask_view", 1}};
    // The comparison includes order, so constants must be listed as declared, with 1 as the
    // element count of a uniform that is not an array.
    EXPECT_EQ(names, expected);
}

// Arrays must come in whole elements: six floats fill two of the four vec3 weights, and five are
// refused. A vec2 takes exactly two floats and a mat3 nine. A vec4 goes through SetVector, and
// SetFloatArray refuses it even with four floats.
TEST(ConstantTableTest, EachSetterTakesOnlyItsOwnTypes)
{
    CompiledShader out;
    ASSERT_TRUE(Compile(s_Pixel, nullptr, "ps_3_0", &out));
    ConstantTable& table = *out.constants;
    const float vector[4] = {1, 2, 3, 4};
    const float nine[9] = {1, 0, 0, 0, 1, 0, 5, 6, 1};
    EXPECT_TRUE(table.SetFloat("threshold", 0.5f));
    EXPECT_FALSE(table.SetFloat("size", 0.5f));
    EXPECT_TRUE(table.SetInt("size", 9));
    EXPECT_FALSE(table.SetInt("threshold", 1));
    EXPECT_TRUE(table.SetVector("blend_color", vector));
    EXPECT_FALSE(table.SetVector("tex_scale", vector));
    EXPECT_TRUE(table.SetFloatArray("tex_scale", std::span<const float>(nine, 2)));
    EXPECT_FALSE(table.SetFloatArray("tex_scale", std::span<const float>(nine, 4)));
    EXPECT_TRUE(table.SetFloatArray("weights", std::span<const float>(nine, 6))); // a partial array
    EXPECT_FALSE(table.SetFloatArray("weights", std::span<const float>(nine, 5)));
    EXPECT_TRUE(table.SetFloatArray("mask_view", nine));
    EXPECT_FALSE(table.SetFloatArray("mask_view", std::span<const float>(nine, 6)));
    EXPECT_FALSE(table.SetFloatArray("blend_color", vector));
    EXPECT_FALSE(table.SetFloat("unknown", 1.0f));

    // The refused SetFloat on the same name has left no trace.
    EXPECT_EQ(table.GetConstantByName("size")->ints, std::vector<int32_t>{9});
    table.SetDefaults();
    // An empty value list means that nothing is set and the shader's own default applies.
    EXPECT_TRUE(table.GetConstantByName("size")->ints.empty());
    EXPECT_TRUE(table.GetConstantByName("mask_view")->floats.empty());
}

// One unsupported uniform fails the whole compile, and the error names its type.
TEST(ConstantTableTest, RefusesAUniformTypeItCannotHold)
{
    CompiledShader out;
    EXPECT_FALSE(Compile("#version 330 core\nuniform mat4 m;\nvoid main() {}\n", nullptr, "vs_3_0", &out));
    EXPECT_EQ(out.error, "uniform type 'mat4' is not supported");
}

} // namespace
} // namespace vx::platform::gfx
