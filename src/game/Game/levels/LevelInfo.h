#pragma once

#include <cstdint>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// One level definition of the application's level table: what the level code reads of it. The level
// simulation adds the rest.
class CLevelInfo
{
public:
    static constexpr int32_t InitialBestTime = 6000; // s

    // The definition from one level element.
    void Load(const vx::core::CSettingsGroup& level);

    const std::string& GetName() const { return m_Name; }
    int32_t GetBestTime() const { return m_BestTime; }

private:
    std::string m_Name;
    int32_t m_BestTime = InitialBestTime;
};

} // namespace game
