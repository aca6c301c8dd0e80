#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qe::scripts
{

enum class ParameterKind : uint8_t
{
    Text,     // taken as it stands (a sound's name)
    Number,   // a decimal number (a time in ms)
    Integer,  // a decimal integer
    Path,     // an object: "[scene/]object" or "[scene/]group.child"
    ObjectId, // the id of a top-level object of the command's own scene
    Scene,    // the id of a scene of the level
};

// What a named command reads from its parameters: one form for each parameter count it accepts, each form
// the kinds of its parameters in stored order. A command given a count that has no form does nothing. The
// commands accept counts through this description and the level check holds sources against it, so the
// two cannot drift apart.
class CCommandParameters
{
public:
    static constexpr size_t MaxForms = 4;
    static constexpr size_t MaxParameters = 4;

    // Each form: the kinds of its parameters; no two forms of one count.
    consteval CCommandParameters(std::initializer_list<std::initializer_list<ParameterKind>> forms);

    size_t GetFormCount() const { return m_FormCount; }
    std::span<const ParameterKind> GetForm(size_t index) const
    {
        return {m_Kinds[index].data(), m_Sizes[index]};
    }
    bool Reads(uint32_t count) const;
    // The form of count parameters; empty when there is none (or it takes none).
    std::span<const ParameterKind> FormOf(uint32_t count) const;

private:
    // The form's index; the form count when there is none.
    size_t IndexOf(uint32_t count) const;

    std::array<std::array<ParameterKind, MaxParameters>, MaxForms> m_Kinds{};
    std::array<uint8_t, MaxForms> m_Sizes{};
    size_t m_FormCount = 0;
};

consteval CCommandParameters::CCommandParameters(
    std::initializer_list<std::initializer_list<ParameterKind>> forms)
{
    if (forms.size() > MaxForms)
        throw "a command reads at most MaxForms forms";
    for (const std::initializer_list<ParameterKind>& form : forms)
    {
        if (form.size() > MaxParameters)
            throw "a form holds at most MaxParameters parameters";
        for (size_t known = 0; known < m_FormCount; ++known)
            if (m_Sizes[known] == form.size())
                throw "two forms of one parameter count";
        size_t i = 0;
        for (const ParameterKind kind : form)
            m_Kinds[m_FormCount][i++] = kind;
        m_Sizes[m_FormCount++] = static_cast<uint8_t>(form.size());
    }
}

} // namespace qe::scripts
