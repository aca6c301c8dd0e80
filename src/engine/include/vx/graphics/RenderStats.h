#pragma once

#include "vx/misc/String.h"

#include <array>
#include <map>

namespace vx::graphics
{

// Pixels rasterised and texels fetched per frame, in total over the last 32 frames and per named item.
// Created on first use, destroyed at exit; asking for it after that throws "Dead Reference Detected".
class CRenderStats
{
public:
    static constexpr int WindowSize = 32;
    using Window = std::array<float, WindowSize>; // entry 0 is the current frame

    static CRenderStats& Instance();

    // Starts a frame: the total windows move one entry on. The per-item windows keep growing.
    void Roll();
    void AddPixels(float amount, const IdString& item);
    void AddTexels(float amount, const IdString& item);

    const Window& GetPixels() const { return m_Pixels; }
    const Window& GetTexels() const { return m_Texels; }
    // The item's window; all zeros for an item never added.
    Window GetPixelsOf(const IdString& item) const;
    Window GetTexelsOf(const IdString& item) const;

private:
    using ItemMap = std::map<IdString, Window, StringLess>;

    struct CCache
    {
        ItemMap::iterator entry;
        bool valid = false;
    };

    static void Add(float amount, const IdString& item, Window& total, ItemMap& items, CCache& cache);
    static Window Find(const ItemMap& items, const IdString& item);

    Window m_Pixels{};
    Window m_Texels{};
    ItemMap m_PixelsByItem;
    ItemMap m_TexelsByItem;
    CCache m_PixelsCache;
    CCache m_TexelsCache;
};

} // namespace vx::graphics
