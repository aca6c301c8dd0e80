#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace vx::tools::guilint
{

// What a key's value must be.
enum class EValue
{
    Text,
    Number,     // a finite float within the int32 range: "10px", "nan" and "5e9" are not one
    Integer,
    Weight,     // a flex weight: a whole number 0 ... 1000000, so that a row's weights add up within int32
    Bool,       // "true" or "false"
    Colour,     // "#a r g b" or an ARGB integer; never a "$" form
    Image,      // an image asset of the manifests
    Font,
    Sound,
    Clip,
    StatesMask, // up to 24 state letters of "nopd"
    Stretch,    // a stretch word of the image widget
    AutoScale,  // a fitting word of the label
};

struct SKey
{
    std::string_view name;
    EValue type;
};

// One kind of GUI element: the widget kinds, and "window", which the game's windows load from.
struct SKind
{
    std::string_view name;
    std::string_view templateElement;   // the element name of its templates; empty without templates
    std::string_view templateAttribute; // the element's attribute naming its template
    std::vector<SKey> elementKeys;      // besides the keys every widget has
    std::vector<SKey> templateKeys;
    std::vector<std::string_view> namedChildren;         // data children of the element
    std::vector<std::string_view> templateNamedChildren; // data children of the template
    std::vector<std::string_view> requiredChildren;      // data children the element must have
    std::vector<std::string_view> colourKeys;            // a template without any of them is invisible
};

// Every kind, "window" first.
std::span<const SKind> Kinds();
// Null for a name that is no kind.
const SKind* FindKind(std::string_view name);
// The keys and data children every widget element has.
std::span<const SKey> BaseKeys();
std::span<const std::string_view> BaseNamedChildren();
// The keys of a named child whose name ends in "insets".
std::span<const SKey> InsetKeys();
// The keys of a table's cell.
std::span<const SKey> CellKeys();
// "vbox", "hbox", "spacer".
bool IsLayoutElement(std::string_view name);
// The template element names (for attributes a template names another template with).
const SKind* FindKindByTemplate(std::string_view templateElement);

} // namespace vx::tools::guilint
