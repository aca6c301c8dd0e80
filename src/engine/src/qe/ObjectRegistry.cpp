/*
 * Maps class names to functions that create scene objects, in one registry shared by the whole
 * process. RegisterMaskObjects adds the two mask classes.
 */
#include "qe/ObjectRegistry.h"

#include "qe/QuestNames.h"
#include "qe/objects/MaskBeginObject.h"
#include "qe/objects/MaskEndObject.h"

namespace qe
{

namespace
{

template <typename T> std::unique_ptr<CSceneObject> Create(CScene& scene)
{
    return std::make_unique<T>(scene);
}

} // namespace

CObjectRegistry& CObjectRegistry::Instance()
{
    // The registry is never deleted, so it can still be used while other static objects are
    // destroyed at exit.
    static CObjectRegistry* const s_Registry = new CObjectRegistry();
    return *s_Registry;
}

CObjectRegistry::Creator& CObjectRegistry::operator[](std::string_view name)
{
    // lower_bound finds either the entry or the place for it, so an insertion needs no second
    // search. A new name starts with a null creator.
    auto found = m_Creators.lower_bound(name);
    if (found == m_Creators.end() || found->first != name)
        found = m_Creators.emplace_hint(found, std::string(name), nullptr);
    return found->second;
}

void RegisterMaskObjects()
{
    CObjectRegistry& registry = CObjectRegistry::Instance();
    registry[MaskBeginClass] = &Create<CMaskBeginObject>;
    registry[MaskEndClass] = &Create<CMaskEndObject>;
}

} // namespace qe
