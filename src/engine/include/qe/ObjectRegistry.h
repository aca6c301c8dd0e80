#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qe
{

class CScene;
class CSceneObject;

// The classes the scene loader builds by a record's "ctype": one creator per class name, ordered by the
// names' bytes. Filled at start-up and never emptied.
class CObjectRegistry
{
public:
    // Builds a new object of the class for the scene; null when it cannot.
    using Creator = std::unique_ptr<CSceneObject> (*)(CScene& scene);
    using Map = std::map<std::string, Creator, std::less<>>;

    static CObjectRegistry& Instance();

    // The creator slot of the name, inserted empty when absent; registration writes through it.
    Creator& operator[](std::string_view name);
    // The first entry whose name is not less than the name.
    Map::const_iterator LowerBound(std::string_view name) const { return m_Creators.lower_bound(name); }
    Map::const_iterator End() const { return m_Creators.end(); }

private:
    Map m_Creators;
};

// Registers "mask_begin" and "mask_end".
void RegisterMaskObjects();

} // namespace qe
