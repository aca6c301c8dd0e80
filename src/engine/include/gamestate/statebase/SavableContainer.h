#pragma once

#include "gamestate/statebase/Savable.h"
#include "gamestate/statebase/SavableLink.h"
#include "gamestate/statebase/marshal/StyledWriter.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <memory>
#include <vector>

namespace gamestate
{

// A list of composite states of one class T, saved as a JSON array. T's default construction makes a node
// without parent or identifier. The list owns its elements; the owning code appends and fills them before
// a save and walks them after a load.
template <typename T> class CSavableContainer final : public ISavable
{
public:
    using Elements = std::vector<std::unique_ptr<T>>;

    CSavableContainer(ISavable* parent, const vx::IdString& id) : m_Link(parent, this, id) {}
    ~CSavableContainer() override { Clear(); }

    // Null empties the list; an array replaces the elements, one per array element, whatever each one's
    // own result. Any other kind: the assertion "0", false, the list unchanged.
    bool Load(const Json::Value& value) override
    {
        if (!value.isArray() && !value.isNull())
        {
            VX_ASSERT(0);
            return false;
        }
        Clear();
        m_Elements.reserve(value.size());
        for (const Json::Value& element : value)
            Add().Load(element);
        vx::misc::CLog::Instance().Message("load_savable_container", vx::misc::LogDetail,
                                           "'%s' loaded %u element(s).", m_Link.GetId().CStr(),
                                           static_cast<unsigned>(m_Elements.size()));
        return true;
    }
    void Save(Json::Value& value) const override
    {
        value = Json::Value(Json::arrayValue);
        for (const std::unique_ptr<T>& element : m_Elements)
            element->Save(value.append(Json::Value()));
    }
    void Write(marshal::CStyledWriter& writer, size_t depth) const override
    {
        writer.WriteArray(m_Elements.size(), depth,
                          [&](size_t i, size_t elementDepth) { m_Elements[i]->Write(writer, elementDepth); });
    }
    void SetId(const vx::IdString& id) override { m_Link.SetId(id); }
    const vx::IdString& GetId() const override { return m_Link.GetId(); }
    // Elements enter the list only through Load and Add.
    void AddChild(ISavable*) override { VX_ASSERT(0); }
    void RemoveChild(ISavable*) override { VX_ASSERT(0); }

    // Appends a default-valued element and returns it.
    T& Add() { return *m_Elements.emplace_back(std::make_unique<T>()); }
    // Destroys every element.
    void Clear() { m_Elements.clear(); }
    const Elements& GetElements() const { return m_Elements; }
    size_t Size() const { return m_Elements.size(); }

private:
    CSavableLink m_Link;
    Elements m_Elements;
};

} // namespace gamestate
