#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vx::bench
{

// The target both sides of a quad benchmark draw into, pixels.
inline constexpr int PeerTargetWidth = 1024;
inline constexpr int PeerTargetHeight = 768;

// The texels of a benchmark's square texture, the same on both sides: half-transparent noise.
std::vector<uint32_t> PeerTexels(int size);

// SDL2's batching SDL_Renderer on OpenGL (llvmpipe, headless) drawing one texture into a target texture, as
// the peer of the engine's drawing in the same process. Each frame clears the target and ends synchronised
// by reading one pixel back.
class CSdlPeer
{
public:
    // What SDL_RenderCopyEx draws of one object: its box and its angle in degrees.
    struct SRotatedQuad
    {
        SDL_FRect box;
        double degrees;
    };
    // And of a tinted one.
    struct STintedQuad
    {
        SRotatedQuad quad;
        SDL_Color color;
    };

    explicit CSdlPeer(int textureSize);
    ~CSdlPeer();
    CSdlPeer(const CSdlPeer&) = delete;
    CSdlPeer& operator=(const CSdlPeer&) = delete;

    bool Ready() const { return m_Texture && m_Target; }

    // SDL_RenderCopy of size x size squares at the points.
    void Frame(const std::vector<SDL_Point>& positions, int size);
    void Frame(const std::vector<SRotatedQuad>& quads);
    void Frame(const std::vector<STintedQuad>& quads);

private:
    void Begin();
    void End();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_GLContext m_GlContext = nullptr;
    SDL_Texture* m_Target = nullptr;
    SDL_Texture* m_Texture = nullptr;
};

} // namespace vx::bench
