/*
 * Finds a GLSL stage's uniforms by scanning its text and latches the values written to them. Parse
 * reduces the source to top-level statements, splits them into tokens and turns the `uniform` ones
 * into constants. The setters look a constant up, check its type and size, store the value and
 * forward it to the attached shader, if there is one; Attach replays the stored values to a new
 * target. The target is a raw pointer, so it must be detached with Attach(nullptr) or replaced
 * before it is destroyed.
 */
#include "platform/gfx/ConstantTable.h"

#include "platform/gfx/Shader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vx::platform::gfx
{
namespace
{

struct TypeName
{
    std::string_view name;
    ConstantTable::Type type;
    uint32_t components;
};

constexpr TypeName s_Types[] = {
    {"float", ConstantTable::Type::Float, 1}, {"int", ConstantTable::Type::Int, 1},
    {"vec2", ConstantTable::Type::Vec2, 2},   {"vec3", ConstantTable::Type::Vec3, 3},
    {"vec4", ConstantTable::Type::Vec4, 4},   {"mat3", ConstantTable::Type::Mat3, 9},
};

const TypeName* FindType(std::string_view name)
{
    for (const TypeName& type : s_Types)
        if (type.name == name)
            return &type;
    return nullptr;
}

uint32_t Components(ConstantTable::Type type)
{
    for (const TypeName& entry : s_Types)
        if (entry.type == type)
            return entry.components;
    return 1;
}

// True when nothing but blanks stands before `i` on its line, which is what makes a '#' there a
// preprocessor line.
bool StartsLine(std::string_view text, size_t i)
{
    const size_t lineStart = text.find_last_of('\n', i == 0 ? 0 : i - 1);
    const size_t from = (i == 0 || lineStart == std::string_view::npos) ? 0 : lineStart + 1;
    return text.find_first_not_of(" \t\r", from) == i;
}

// The text without comments and preprocessor lines, and with every brace-enclosed body blanked: only
// top-level declarations stay, each ending at its ';'.
std::string TopLevelText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '#' && StartsLine(text, i))
        {
            i = std::min(text.find('\n', i), text.size());
            // The directive's text is dropped, and the ';' ends whatever statement was open before
            // it. Inside a body this yields empty statements, which Parse skips.
            out += ";\n";
            continue;
        }
        if (text.compare(i, 2, "//") == 0)
        {
            i = std::min(text.find('\n', i), text.size());
            out += '\n';
            continue;
        }
        if (text.compare(i, 2, "/*") == 0)
        {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
            out += ' ';
            continue;
        }
        const char c = text[i];
        if (c == '{')
            ++depth;
        else if (c == '}')
        {
            // A stray '}' leaves the depth at 0, so the declarations after it are still seen.
            depth = std::max(depth - 1, 0);
            if (depth == 0)
                out += ';'; // a function body ends its declaration
        }
        else if (depth == 0)
            out += c;
    }
    return out;
}

// Splits into words, brackets and commas, dropping other characters: `vec4 a[2], b` gives vec4, a,
// [, 2, ], the comma and b.
std::vector<std::string> Tokens(std::string_view statement)
{
    std::vector<std::string> tokens;
    std::string current;
    for (const char c : statement)
    {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        {
            current += c;
            continue;
        }
        if (!current.empty())
            tokens.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        current.clear();
        if (c == '[' || c == ']' || c == ',')
            tokens.emplace_back(1, c);
    }
    if (!current.empty())
        tokens.push_back(std::move(current));
    return tokens;
}

bool IsQualifier(std::string_view token)
{
    return token == "lowp" || token == "mediump" || token == "highp" || token == "layout";
}

} // namespace

std::unique_ptr<ConstantTable> ConstantTable::Parse(std::string_view glsl, std::string* error)
{
    auto table = std::make_unique<ConstantTable>();
    const std::string text = TopLevelText(glsl);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> tokens = Tokens(std::string_view(text).substr(start, end - start));
        // Advanced before the `continue`s below, which would otherwise come back to the same
        // statement forever.
        start = end + 1;
        if (tokens.empty() || tokens[0] != "uniform")
            continue;
        size_t at = 1;
        while (at < tokens.size() && IsQualifier(tokens[at]))
            ++at;
        if (at >= tokens.size())
            continue;
        // The prefix test covers sampler2D, samplerCube and the like; they are skipped before
        // FindType could reject them.
        if (tokens[at].rfind("sampler", 0) == 0)
            continue;
        const TypeName* type = FindType(tokens[at]);
        if (!type)
        {
            *error = "uniform type '" + tokens[at] + "' is not supported";
            return nullptr;
        }
        for (++at; at < tokens.size(); ++at)
        {
            if (tokens[at] == ",")
                continue;
            Constant constant;
            constant.name = tokens[at];
            constant.type = type->type;
            // An array arrives as name, [, size, ]. Adding 3 lands on the ']', and the loop's ++at
            // then moves on to a comma or the end.
            if (at + 3 < tokens.size() && tokens[at + 1] == "[")
            {
                constant.elements = static_cast<uint32_t>(std::strtoul(tokens[at + 2].c_str(), nullptr, 10));
                at += 3;
            }
            // strtoul gives 0 for a size that is not a number, such as a named constant, so that
            // case ends here too.
            if (constant.elements == 0)
            {
                *error = "uniform '" + constant.name + "' has no array size";
                return nullptr;
            }
            table->m_Constants.push_back(std::move(constant));
        }
    }
    return table;
}

const ConstantTable::Constant* ConstantTable::GetConstantByName(std::string_view name) const
{
    for (const Constant& constant : m_Constants)
        if (constant.name == name)
            return &constant;
    return nullptr;
}

ConstantTable::Constant* ConstantTable::Find(std::string_view name)
{
    // Find is a non-const member, so the table behind the const result is modifiable and the cast
    // is legitimate.
    return const_cast<Constant*>(GetConstantByName(name));
}

bool ConstantTable::Write(Constant& constant, std::span<const float> values)
{
    // The latch takes exactly the floats passed, so after a partial array write Attach replays
    // that shorter span.
    constant.floats.assign(values.begin(), values.end());
    if (m_Target)
        m_Target->SetUniform(constant.name, values);
    return true;
}

bool ConstantTable::SetFloat(std::string_view name, float value)
{
    Constant* constant = Find(name);
    if (!constant || constant->type != Type::Float || constant->elements != 1)
        return false;
    return Write(*constant, std::span<const float>(&value, 1));
}

bool ConstantTable::SetInt(std::string_view name, int32_t value)
{
    Constant* constant = Find(name);
    if (!constant || constant->type != Type::Int || constant->elements != 1)
        return false;
    constant->ints.assign(1, value);
    if (m_Target)
        m_Target->SetUniform(constant->name, std::span<const int32_t>(&value, 1));
    return true;
}

bool ConstantTable::SetVector(std::string_view name, const float (&value)[4])
{
    Constant* constant = Find(name);
    if (!constant || constant->type != Type::Vec4 || constant->elements != 1)
        return false;
    return Write(*constant, value);
}

bool ConstantTable::SetFloatArray(std::string_view name, std::span<const float> values)
{
    Constant* constant = Find(name);
    if (!constant || constant->type == Type::Int || constant->type == Type::Vec4)
        return false;
    const uint32_t components = Components(constant->type);
    // For a vec2[3] constant, 4 floats pass as two whole elements, 3 are not whole, and 8 exceed
    // the 2 * 3 = 6 it can hold.
    const bool whole = constant->type == Type::Mat3 ? values.size() == 9 : values.size() % components == 0;
    if (!whole || values.empty() || values.size() > size_t{components} * constant->elements)
        return false;
    return Write(*constant, values);
}

void ConstantTable::SetDefaults()
{
    for (Constant& constant : m_Constants)
    {
        // An empty latch is what Attach skips, so a shader attached later keeps its own defaults.
        constant.floats.clear();
        constant.ints.clear();
    }
    if (m_Target)
        m_Target->RestoreDefaultUniforms();
}

void ConstantTable::Attach(Shader* target)
{
    m_Target = target;
    if (!target)
        return;
    for (const Constant& constant : m_Constants)
    {
        // At most one of the two vectors is filled: SetInt takes Int constants alone, and the
        // float setters refuse them.
        if (!constant.floats.empty())
            target->SetUniform(constant.name, std::span<const float>(constant.floats));
        else if (!constant.ints.empty())
            target->SetUniform(constant.name, std::span<const int32_t>(constant.ints));
    }
}

} // namespace vx::platform::gfx
