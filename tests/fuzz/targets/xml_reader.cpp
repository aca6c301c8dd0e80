// The XML reader over any bytes, every callback reading all it is handed: names, values, texts and the
// element stack up to the depth.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/misc/XmlReader.h"

#include <cstdlib>

namespace
{

using vx::misc::XmlElement;
using vx::misc::XmlSlice;

// The context must be the address of the entry point's uint32_t sum, since the cast cannot check
// it.
uint32_t& Sum(void* context)
{
    return *static_cast<uint32_t*>(context);
}

void CheckStack(void* context, const XmlElement* stack, int depth)
{
    // The depth is the index of the innermost element, not a count, so it must stay below
    // XmlStackDepth. At depth 2 the loop reads three names, stack[0] to stack[2].
    if (depth < 0 || depth >= vx::misc::XmlStackDepth)
        std::abort();
    for (int d = 0; d <= depth; ++d)
        Sum(context) += vx::fuzz::Touch(stack[d].name, stack[d].nameLength);
}

bool OnElement(void* context, XmlElement* stack, int depth)
{
    CheckStack(context, stack, depth);
    return true;
}

bool OnAttribute(void* context, XmlElement* stack, int depth, XmlSlice name, XmlSlice value, bool)
{
    CheckStack(context, stack, depth);
    Sum(context) += vx::fuzz::Touch(name.data, name.length) + vx::fuzz::Touch(value.data, value.length);
    return true;
}

bool OnText(void* context, XmlElement* stack, int depth, bool)
{
    CheckStack(context, stack, depth);
    Sum(context) += vx::fuzz::Touch(stack[depth].text, stack[depth].textLength);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    // OnElement fills three callback slots because each takes the same arguments and needs only
    // the stack check; attributes and text also read their own slices.
    vx::misc::ParseXml(reinterpret_cast<const char*>(data), size, &sum, OnElement, OnAttribute, OnElement,
                       OnElement, OnText);
    return 0;
}
