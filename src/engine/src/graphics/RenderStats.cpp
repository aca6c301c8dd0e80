/*
 * Counts drawn pixels and texels, in total and per item. Slot 0 of a window takes the current
 * additions, and Roll, called at the start of a frame, moves the totals along.
 */
#include "vx/graphics/RenderStats.h"

#include <loki/Singleton.h>

#include <algorithm>

namespace vx::graphics
{

CRenderStats& CRenderStats::Instance()
{
    return Loki::SingletonHolder<CRenderStats, Loki::CreateUsingNew, Loki::DefaultLifetime,
                                 Loki::SingleThreaded>::Instance();
}

void CRenderStats::Roll()
{
    for (Window* window : {&m_Pixels, &m_Texels})
    {
        // Copying from the back keeps overlapping slots intact: 5, 3, 1 becomes 0, 5, 3 once slot
        // 0 is cleared.
        std::copy_backward(window->begin(), window->end() - 1, window->end());
        (*window)[0] = 0.0f;
    }
}

void CRenderStats::Add(float amount, const IdString& item, Window& total, ItemMap& items, CCache& cache)
{
    total[0] += amount;
    // Repeated additions for one item skip the map lookup. The valid flag is tested first because
    // entry means nothing before the first lookup.
    if (!cache.valid || !(cache.entry->first == item))
    {
        cache.entry = items.try_emplace(item, Window{}).first;
        cache.valid = true;
    }
    cache.entry->second[0] += amount;
}

void CRenderStats::AddPixels(float amount, const IdString& item)
{
    Add(amount, item, m_Pixels, m_PixelsByItem, m_PixelsCache);
}

void CRenderStats::AddTexels(float amount, const IdString& item)
{
    Add(amount, item, m_Texels, m_TexelsByItem, m_TexelsCache);
}

CRenderStats::Window CRenderStats::Find(const ItemMap& items, const IdString& item)
{
    const auto it = items.find(item);
    return it == items.end() ? Window{} : it->second;
}

CRenderStats::Window CRenderStats::GetPixelsOf(const IdString& item) const
{
    return Find(m_PixelsByItem, item);
}

CRenderStats::Window CRenderStats::GetTexelsOf(const IdString& item) const
{
    return Find(m_TexelsByItem, item);
}

} // namespace vx::graphics
