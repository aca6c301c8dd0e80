#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx::misc
{

// A piece of the reader's input (or of its decoding scratch); not terminated.
struct XmlSlice
{
    const char* data;
    uint32_t length;

    std::string_view View() const { return {data, length}; }
};

// One level of the element stack, indexed by depth (0 for the root element).
struct XmlElement
{
    const char* name;
    uint32_t nameLength;
    // Free for the callbacks; the reader never looks at them.
    void* user[3];
    // The byte after the start tag's '>'; null before that, and once a child element or comment followed.
    const char* text;
    // Set when the end tag is met.
    uint32_t textLength;

    std::string_view Name() const { return {name, nameLength}; }
    std::string_view Text() const { return {text, textLength}; }
};

inline constexpr int XmlStackDepth = 64;

// Each handler answers false to stop the reading at once.
using XmlElementHandler = bool (*)(void* context, XmlElement* stack, int depth);
using XmlAttributeHandler = bool (*)(void* context, XmlElement* stack, int depth, XmlSlice name,
                                     XmlSlice value, bool utf8);
using XmlTextHandler = bool (*)(void* context, XmlElement* stack, int depth, bool utf8);

// One pass over an XML text in memory. Names, values and texts are slices of the buffer; values and texts
// holding '&' are decoded into a scratch copy valid during the callback only. Answers 0 for malformed input
// (no declaration, a construct cut by the end of the buffer, nesting beyond XmlStackDepth, an end tag with
// no open element), else 1, also when a handler stopped the reading.
// Any handler may be null. onElementEnd follows onStartTagEnd for "/>" and onText for an end tag; onText
// comes at the end tag of an element without child elements or comments, with the text in stack[depth].
int ParseXml(const char* buffer, size_t size, void* context, XmlElementHandler onElementStart,
             XmlAttributeHandler onAttribute, XmlElementHandler onStartTagEnd, XmlElementHandler onElementEnd,
             XmlTextHandler onText);

} // namespace vx::misc
