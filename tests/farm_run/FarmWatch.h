#pragma once

#include <map>
#include <string>

namespace game::test
{

class CFarmHarness;

// Notes in the harness's transcript what the production chain does frame by frame, one line a change:
//   watch house i type t place p level l state s [backstage] [order L of N]   (N raw materials, L units)
//   watch goal type value/target
//   watch depot fullness f level i
//   watch truck state s level l
//   watch well level l water w
// The first look at a level notes everything; a level left and entered again goes on from the last look.
class CFarmWatch
{
public:
    explicit CFarmWatch(CFarmHarness& harness) : m_Harness(harness) {}

    // Compares the level with the last look and notes what changed.
    void Look();

private:
    void Set(const std::string& key, const std::string& text);

    CFarmHarness& m_Harness;
    std::map<std::string, std::string> m_Last;
};

} // namespace game::test
