#pragma once

#include "vx/misc/String.h"

#include <memory>

namespace vx::core
{
class CSettings;
class CSettingsGroup;
} // namespace vx::core

namespace game
{

// The configuration resource of one kind of farm object ("houses", "products", "pets"), parsed once at
// start-up and read by its class and the game types.
class CTypeSettings
{
public:
    // The resource's name, which is also the name of the group holding one element per type.
    explicit CTypeSettings(const char* name);
    ~CTypeSettings();

    // Parses the file resource; a second load is reported ("!g_Settings") and keeps the first tree.
    void Load();
    // Takes an already parsed tree instead (tests, fuzzing), replacing any earlier one.
    void Replace(std::shared_ptr<vx::core::CSettings> tree);

    // The group named after the resource; null when nothing is loaded or the tree lacks it.
    const vx::core::CSettingsGroup* Group() const;

private:
    vx::IdString m_Name;
    std::shared_ptr<vx::core::CSettings> m_Tree;
};

} // namespace game
