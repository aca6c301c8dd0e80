#pragma once

#include "gamestate/statebase/Savable.h"
#include "gamestate/statebase/SavableLink.h"
#include "gamestate/statebase/marshal/ConvertFrom.h"
#include "gamestate/statebase/marshal/ConvertTo.h"
#include "gamestate/statebase/marshal/StyledWriter.h"

#include "vx/misc/Assert.h"

#include <type_traits>

namespace gamestate
{

// A leaf value: int, unsigned int, long long, bool, float, vx::IdString or a wide text of 124 units,
// saved as the JSON number, boolean or string of marshal::ConvertTo and loaded through
// marshal::ConvertFrom, which gives a value of the wrong kind or out of range the zero value.
template <typename T> class CSavable final : public ISavable
{
public:
    CSavable(ISavable* parent, const vx::IdString& id, const T& initial = T())
        : m_Link(parent, this, id), m_Value(initial)
    {
    }

    bool Load(const Json::Value& value) override
    {
        marshal::ConvertFrom(value, m_Value);
        return true;
    }
    void Save(Json::Value& value) const override { value = marshal::ConvertTo(m_Value); }
    void Write(marshal::CStyledWriter& writer, size_t depth) const override
    {
        writer.WriteValue(marshal::ConvertTo(m_Value), depth);
    }
    void SetId(const vx::IdString& id) override { m_Link.SetId(id); }
    const vx::IdString& GetId() const override { return m_Link.GetId(); }
    // A leaf has no children.
    void AddChild(ISavable*) override { ReportNoChildren(); }
    void RemoveChild(ISavable*) override { ReportNoChildren(); }

    const T& Get() const { return m_Value; }
    void Set(const T& value) { m_Value = value; }
    CSavable& operator=(const T& value)
    {
        m_Value = value;
        return *this;
    }

private:
    static void ReportNoChildren()
    {
        if constexpr (!std::is_same_v<T, long long>)
            VX_ASSERT(0);
    }

    CSavableLink m_Link;
    T m_Value;
};

} // namespace gamestate
