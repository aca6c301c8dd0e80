/*
 * Reads an emitter descriptor from XML through a table. The parser reports elements and attributes
 * to two callbacks, which share a CParticleReading; its `current` holds a descriptor only while
 * the last reported element is a particle. Each attribute is looked up by name in s_Attributes,
 * whose row says where in the descriptor the value goes and how to read it. The caller's
 * descriptor is written only once the whole text has parsed.
 */
#include "vx/graphics/ParticleXml.h"

#include "vx/misc/ClampedDecimal.h"
#include "vx/misc/Log.h"
#include "vx/res/ResourceNames.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace vx::graphics
{
namespace
{

enum class EValue
{
    Float,  // one float
    Floats, // `count` floats, "%f %f ..."; numbers missing from the text leave their fields unchanged
    Integer,
    Color, // decimal 0xAARRGGBB
    TexId,
};

// One row of the table. The kind has to match the real type of the field at offset, because
// FieldAt casts without a check; count matters to Floats alone and must not exceed the field's
// array.
struct SAttribute
{
    const char* name;
    size_t offset;
    EValue kind;
    int count = 1;
};

#define VX_FIELD(member) offsetof(CParticleEmitterDesc, member)
// The names are matched letter for letter, so spellings such as emiter_type have to stay as the
// data has them. A new attribute needs only a new row here.
const SAttribute s_Attributes[] = {
    {"pos", VX_FIELD(pos), EValue::Floats, 2},
    {"direction", VX_FIELD(direction), EValue::Float},
    {"spread", VX_FIELD(spread), EValue::Float},
    {"start_speed_max", VX_FIELD(startSpeedMax), EValue::Float},
    {"start_speed_min", VX_FIELD(startSpeedMin), EValue::Float},
    {"rad_acc_max", VX_FIELD(radAccMax), EValue::Float},
    {"rad_acc_min", VX_FIELD(radAccMin), EValue::Float},
    {"tang_acc_max", VX_FIELD(tangAccMax), EValue::Float},
    {"tang_acc_min", VX_FIELD(tangAccMin), EValue::Float},
    {"grav_max", VX_FIELD(gravMax), EValue::Float},
    {"grav_min", VX_FIELD(gravMin), EValue::Float},
    {"wind_max", VX_FIELD(windMax), EValue::Float},
    {"wind_min", VX_FIELD(windMin), EValue::Float},
    {"life_time_max", VX_FIELD(lifeTimeMax), EValue::Float},
    {"life_time_min", VX_FIELD(lifeTimeMin), EValue::Float},
    {"max_life_particles", VX_FIELD(maxLifeParticles), EValue::Integer},
    {"emission", VX_FIELD(emission), EValue::Float},
    {"system_life_time", VX_FIELD(systemLifeTime), EValue::Float},
    {"flags", VX_FIELD(flags), EValue::Integer},
    {"wind_direction", VX_FIELD(windDirection), EValue::Float},
    {"emiter_type", VX_FIELD(emitterType), EValue::Integer},
    {"emiter_size", VX_FIELD(emitterSize), EValue::Floats, 2},
    {"emiter_angle", VX_FIELD(emitterAngle), EValue::Float},
    {"spin", VX_FIELD(spin), EValue::Floats, 5},
    {"size", VX_FIELD(size), EValue::Floats, 5},
    {"start_color", VX_FIELD(startColor), EValue::Color},
    {"mid_color", VX_FIELD(midColor), EValue::Color},
    {"end_color", VX_FIELD(endColor), EValue::Color},
    {"var_color", VX_FIELD(varColor), EValue::Color},
    {"base_var_color", VX_FIELD(baseVarColor), EValue::Color},
    {"tex_id", VX_FIELD(texId), EValue::TexId},
};
#undef VX_FIELD

template <typename T> T& FieldAt(CParticleEmitterDesc& desc, size_t offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&desc) + offset);
}

void LogNotFinite(const CParticleReading& reading, const SAttribute& attribute, const std::string& text)
{
    VX_LOG(res::ResLog, misc::LogWarning, "Particle system '%s': attribute '%s' is not a finite number: '%s'",
           reading.assetId.CStr(), attribute.name, text.c_str());
}

// A whole number held to int32; text without digits ("nan", "inf", a word) reads as 0, as it always has,
// with a line.
int32_t ReadInteger(const CParticleReading& reading, const SAttribute& attribute, const std::string& text)
{
    const std::optional<int32_t> value = misc::ParseClampedInt32(text);
    if (!value)
        VX_LOG(res::ResLog, misc::LogWarning, "Particle system '%s': attribute '%s' is not a number: '%s'",
               reading.assetId.CStr(), attribute.name, text.c_str());
    return value.value_or(0);
}

// Up to `count` numbers over the fields; numbers missing from the text leave their fields, and so does a
// NaN or an infinity with all after it (false).
bool ReadFloats(const char* text, float* fields, int count)
{
    // strtof skips leading blanks, so numbers are parted by white space, and a comma ends the
    // reading. "1 2" for five fields sets two and leaves three; "1 2 nan 4" sets the same two and
    // returns false.
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const float value = std::strtof(text, &end);
        // Nothing more to read, at the end of the text or at a word. That is no error, as missing
        // numbers are allowed.
        if (end == text)
            return true;
        if (!std::isfinite(value))
            return false;
        fields[i] = value;
        text = end;
    }
    return true;
}

// Needs reading.current to hold a descriptor; OnParticleAttribute checks this before the call.
void Store(CParticleReading& reading, const SAttribute& attribute, const std::string& text)
{
    CParticleEmitterDesc& desc = *reading.current;
    switch (attribute.kind)
    {
    case EValue::Float:
    {
        // Text without a number reads as 0, as it always has.
        const float value = std::strtof(text.c_str(), nullptr);
        // Unlike text without a number, a NaN or an infinity leaves the field as it was.
        if (std::isfinite(value))
            FieldAt<float>(desc, attribute.offset) = value;
        else
            LogNotFinite(reading, attribute, text);
        break;
    }
    case EValue::Floats:
        if (!ReadFloats(text.c_str(), &FieldAt<float>(desc, attribute.offset), attribute.count))
            LogNotFinite(reading, attribute, text);
        break;
    case EValue::Integer:
        FieldAt<int32_t>(desc, attribute.offset) = ReadInteger(reading, attribute, text);
        break;
    // Because the number passes through int32, a colour with alpha of 128 or more is written as a
    // negative number: -1 is 0xFFFFFFFF, opaque white.
    case EValue::Color:
        // As core::ParseArgbColor reads it.
        FieldAt<core::CColor>(desc, attribute.offset) =
            core::CColor::FromArgb(static_cast<uint32_t>(ReadInteger(reading, attribute, text)));
        break;
    case EValue::TexId:
        FieldAt<IdString>(desc, attribute.offset) = IdString(std::string_view(text));
        break;
    }
}

} // namespace

// Each particle element starts again from a default descriptor, so the last of several counts. Any
// other element, even one inside a particle, drops what was read.
bool OnParticleElement(void* context, misc::XmlElement* stack, int depth)
{
    auto& reading = *static_cast<CParticleReading*>(context);
    if (stack[depth].Name() == "particle")
        reading.current.emplace();
    else
        reading.current.reset();
    return true;
}

// Attributes of other elements and names missing from the table are passed over without an error.
bool OnParticleAttribute(void* context, misc::XmlElement*, int, misc::XmlSlice name, misc::XmlSlice value,
                         bool)
{
    auto& reading = *static_cast<CParticleReading*>(context);
    if (!reading.current)
        return true;
    for (const SAttribute& attribute : s_Attributes)
    {
        if (name.View() == attribute.name)
        {
            Store(reading, attribute, std::string(value.View()));
            break;
        }
    }
    return true;
}

// Fails, leaving out untouched, if the XML does not parse or the last element reported was not a
// particle.
bool ParseParticleXml(const char* text, size_t size, const IdString& assetId, CParticleEmitterDesc& out)
{
    CParticleReading reading;
    reading.assetId = assetId;
    if (!misc::ParseXml(text, size, &reading, &OnParticleElement, &OnParticleAttribute, nullptr, nullptr, nullptr) ||
        !reading.current)
        return false;
    out = *reading.current;
    // The id is always the caller's, as the table has no attribute for it.
    out.id = assetId;
    out.id.UpdateHash();
    out.texId.UpdateHash();
    return true;
}

} // namespace vx::graphics
