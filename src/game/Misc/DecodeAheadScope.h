#pragma once

namespace game
{

// While it lives, a picture whose surface is first used is queued for decoding on the application's worker
// pool instead of being decoded at once; the surface's next use after the scope uploads it, waiting for its
// decode when that still runs. What a screen loads as it is built so decodes in parallel. Without a graphics
// factory or a pool it does nothing.
class CDecodeAheadScope
{
public:
    CDecodeAheadScope();
    ~CDecodeAheadScope();
    CDecodeAheadScope(const CDecodeAheadScope&) = delete;
    CDecodeAheadScope& operator=(const CDecodeAheadScope&) = delete;

private:
    bool m_Active = false;
};

} // namespace game
