#include "gamestate/statebase/SavableGameState.h"

#include "gamestate/statebase/marshal/StyledWriter.h"

#include "vx/misc/Log.h"

#include <algorithm>
#include <string_view>

namespace gamestate
{
namespace
{

// A member of this name is never handed to a child.
constexpr std::string_view s_ReservedMember = "savable_id";

} // namespace

CSavableGameState::CSavableGameState(ISavable* parent, const vx::IdString& id) : m_Link(parent, this, id) {}

bool CSavableGameState::Load(const Json::Value& value)
{
    if (!value.isObject() && !value.isNull())
        return false;
    const auto end = value.end();
    for (auto member = value.begin(); member != end; ++member)
    {
        const char* nameEnd = nullptr;
        const char* const nameBegin = member.memberName(&nameEnd);
        const std::string_view name(nameBegin, static_cast<size_t>(nameEnd - nameBegin));
        const auto child = name == s_ReservedMember
                               ? m_Children.end()
                               : std::find_if(m_Children.begin(), m_Children.end(),
                                              [&](const ISavable* c) { return c->GetId().Text() == name; });
        if (child == m_Children.end())
        {
            vx::misc::CLog::Instance().Message("load_state", vx::misc::LogWarning,
                                               "Couldn't load attribute '%s'", std::string(name).c_str());
            continue;
        }
        (*child)->Load(*member);
    }
    return true;
}

void CSavableGameState::Save(Json::Value& value) const
{
    value = Json::Value(Json::objectValue);
    for (const ISavable* child : m_Children)
    {
        const vx::IdString id = child->GetId();
        child->Save(*value.demand(id.CStr(), id.CStr() + id.Length()));
    }
}

void CSavableGameState::Write(marshal::CStyledWriter& writer, size_t depth) const
{
    // The members Save gives: children in byte order of their identifiers, the later of equal ones.
    const auto byIdentifier = [](const ISavable* a, const ISavable* b)
    { return a->GetId().Text() < b->GetId().Text(); };
    std::vector<const ISavable*> members;
    members.reserve(m_Children.size());
    // Inserted after their equals, so equal identifiers keep the children's order.
    for (const ISavable* child : m_Children)
        members.insert(std::upper_bound(members.begin(), members.end(), child, byIdentifier), child);
    bool first = true;
    for (auto member = members.begin(); member != members.end(); ++member)
    {
        const auto next = member + 1;
        if (next != members.end() && (*next)->GetId().Text() == (*member)->GetId().Text())
            continue;
        writer.WriteMemberName((*member)->GetId().Text(), depth, first);
        (*member)->Write(writer, depth + 1);
        first = false;
    }
    writer.CloseObject(depth, first);
}

void CSavableGameState::AddChild(ISavable* child)
{
    if (std::find(m_Children.begin(), m_Children.end(), child) == m_Children.end())
        m_Children.push_back(child);
}

void CSavableGameState::RemoveChild(ISavable* child)
{
    // Children are told apart by address and added once, so the first entry is the only one; members leave
    // in the reverse order of their construction, so the search starts at the back.
    const auto found = std::find(m_Children.rbegin(), m_Children.rend(), child);
    if (found != m_Children.rend())
        m_Children.erase(std::next(found).base());
}

} // namespace gamestate
