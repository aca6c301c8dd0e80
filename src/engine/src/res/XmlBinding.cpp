/*
 * Drives XML parsing into a tree of C++ objects. The parser callbacks share one context with a
 * stack of bound objects and a flag per open element; a bound object decides in OnChildElement
 * whether a child gets an object of its own. Attributes and end tags go to the innermost bound
 * object, and subtrees that nobody binds are skipped. One refusal fails the whole load.
 */
#include "vx/res/XmlBinding.h"

#include "vx/res/ResourceNames.h"

#include <vector>

namespace vx::res
{

namespace
{

// One reading: the bound objects of the open bound elements, and per open element whether it is bound.
struct SBindingContext
{
    CXmlSelfLoadedData& root;
    IdString rootName;
    std::vector<SXmlBinding> records;
    std::vector<bool> bound;
    bool failed = false;

    // A handler's answer; false stops the reading and fails it.
    bool Go(bool answer)
    {
        // Kept once set, so a later success cannot hide an earlier refusal.
        failed = failed || !answer;
        return answer;
    }
};

bool OnElementStart(void* context, misc::XmlElement* stack, int depth)
{
    auto& ctx = *static_cast<SBindingContext*>(context);
    // No object is bound yet, so the root element is searched for at whatever depth it appears.
    if (ctx.records.empty())
    {
        const bool isRoot = stack[depth].Name() == ctx.rootName.Text();
        if (isRoot)
            ctx.records.push_back({&ctx.root, ctx.rootName});
        ctx.bound.push_back(isRoot);
        return true;
    }
    if (!ctx.bound.back())
    {
        // Below an unbound element nothing is offered to the handlers, but the flag is still
        // pushed because OnElementEnd pops one per element.
        ctx.bound.push_back(false);
        return true;
    }
    SXmlBinding binding;
    if (!ctx.Go(ctx.records.back().object->OnChildElement(stack, depth, binding)))
        return false;
    const bool isBound = binding.object != nullptr;
    if (isBound)
        ctx.records.push_back(binding);
    ctx.bound.push_back(isBound);
    return true;
}

bool OnAttribute(void* context, misc::XmlElement* stack, int depth, misc::XmlSlice name, misc::XmlSlice value,
                 bool utf8)
{
    auto& ctx = *static_cast<SBindingContext*>(context);
    // Without the flag test, attributes of a skipped element would reach the bound object around
    // it.
    if (ctx.records.empty() || ctx.bound.empty() || !ctx.bound.back())
        return true;
    return ctx.Go(ctx.records.back().object->OnAttribute(stack, depth, name.View(), value.View(), utf8));
}

bool OnElementEnd(void* context, misc::XmlElement* stack, int depth)
{
    auto& ctx = *static_cast<SBindingContext*>(context);
    bool result = true;
    const bool endsBound = !ctx.records.empty() && !ctx.bound.empty() && ctx.bound.back() &&
                           stack[depth].Name() == ctx.records.back().name.Text();
    if (endsBound)
    {
        // Copied because pop_back destroys the entry, and the parent still needs it for
        // OnChildElementEnd.
        const SXmlBinding ended = ctx.records.back();
        result = ended.object->OnElementEnd();
        ctx.records.pop_back();
        if (!ctx.records.empty())
            result = ctx.records.back().object->OnChildElementEnd(ended);
    }
    if (!ctx.bound.empty())
        ctx.bound.pop_back();
    return ctx.Go(result);
}

} // namespace

Result LoadXmlObject(CXmlSelfLoadedData& root, const IdString& rootName, std::string_view xml)
{
    if (xml.empty() || xml.data() == nullptr)
        return ResRefused;
    SBindingContext ctx{root, rootName, {}, {}};
    if (rootName.IsEmpty())
    {
        // With no root name the root counts as already open, so the outermost XML element arrives
        // as its child. This extra entry matches no end tag, so OnElementEnd is not called on the
        // root.
        ctx.records.push_back({&root, IdString()});
        ctx.bound.push_back(true);
    }
    const int read = misc::ParseXml(xml.data(), xml.size(), &ctx, OnElementStart, OnAttribute, nullptr,
                                    OnElementEnd, nullptr);
    // Both tests are needed: the parser's result covers the document, the flag covers the
    // handlers' answers.
    return read == 1 && !ctx.failed ? ResOk : ResRefused;
}

IdString ReadIdAttribute(std::string_view value)
{
    // A value as long as the capacity is refused too. The empty id is returned in place of a cut
    // one, which could name something else.
    if (value.size() >= IdString::Capacity())
    {
        detail::ReportTooLong("xml", value, IdString::Capacity());
        return {};
    }
    return IdString(value);
}

namespace
{
template <typename CharT> bool StartsWithBinDumpPrefix(std::basic_string_view<CharT> name)
{
    constexpr std::string_view prefix(BinDumpPrefix);
    // Keeps name[i] in range below; a name equal to the prefix passes.
    if (name.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        if (name[i] != static_cast<CharT>(prefix[i]))
            return false;
    }
    return true;
}
} // namespace

bool HasBinDumpPrefix(std::string_view name)
{
    return StartsWithBinDumpPrefix(name);
}

bool HasBinDumpPrefix(std::u16string_view name)
{
    return StartsWithBinDumpPrefix(name);
}

} // namespace vx::res
