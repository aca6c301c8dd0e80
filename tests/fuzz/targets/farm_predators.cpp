// The predators' and the cages' configuration from any bytes: the text is merged into the application's
// configuration as its "config" document; both predators read their element (with their land zones) and
// every cage kind reads its element for each of them, giving its speed factor for every bar count.
#include "FuzzTarget.h"

#include "support/ScopedApplicationInfo.h"

#include "Game/pets/Enemy.h"
#include "Game/service/Cage.h"

#include "qe/Scene.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    qe::CScene scene;
    for (const char* kind : {"bear", "ferret"})
    {
        game::CEnemy enemy(scene);
        enemy.LoadConfig(vx::IdString(kind), 1);
        for (int level = -1; level <= 4; ++level)
        {
            game::CCage cage(scene);
            cage.LoadConfig(game::CCage::KindOfLevel(level), enemy);
            for (int bars = 0; bars <= cage.m_MaxBars && bars <= 64; ++bars)
                (void)cage.SpeedFactor(bars);
        }
    }
    return 0;
}
