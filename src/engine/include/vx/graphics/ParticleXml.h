#pragma once

#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/misc/XmlReader.h"

#include <optional>

namespace vx::graphics
{

// The context of one reading of particle XML; `current` is the template the reading ends with. The asset id
// names the asset in log lines.
struct CParticleReading
{
    std::optional<CParticleEmitterDesc> current;
    IdString assetId;
};

// XmlReader callbacks over a CParticleReading. An element "particle" starts a new template with the
// defaults and makes it current; any other element leaves none. Attributes fill the current template
// ("id" is skipped, "tex_id" becomes the texture id). A float that is not a finite number is logged and
// leaves its field (and, in a list, the fields after it) unchanged. Both always let the reading go on.
bool OnParticleElement(void* reading, misc::XmlElement* stack, int depth);
bool OnParticleAttribute(void* reading, misc::XmlElement* stack, int depth, misc::XmlSlice name,
                         misc::XmlSlice value, bool utf8);

// A particle asset's XML into its emitter, with the asset's id and both hashes; false for XML that does not
// parse or that ends outside a "particle" element.
bool ParseParticleXml(const char* text, size_t size, const IdString& assetId, CParticleEmitterDesc& out);

} // namespace vx::graphics
