#pragma once

#include "vx/core/TimerHandle.h"
#include "vx/core/Vector2.h"
#include "vx/graphics/Particle.h"
#include "vx/graphics/ParticleEmitterDesc.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDependencies.h"

#include <span>
#include <vector>

namespace vx::core
{
class CTimeSystem;
class CTimer;
} // namespace vx::core

namespace vx::graphics
{

class CRenderer;
class CTexture;

// Runs one particle emitter: emits particles from the emitter's shape at its rate, moves them under speed,
// gravity, wind, radial and tangential acceleration, grows, turns and fades them from the start through the
// mid to the end colour, and draws them as tinted quads of one texture. Every random number comes from
// CParticleRandom, in a fixed order, so a sequence of steps always gives the same particles. Times are
// milliseconds, positions units of the owner's space.
class CParticleSystem final : public res::IAssetDependencies
{
public:
    static constexpr uint32_t MaxParticles = 512;

    // Flags of the emitter description.
    static constexpr uint32_t FlagAdditive = 0x200;
    static constexpr uint32_t FlagEndless = 0x800;   // the system life time is ignored
    static constexpr uint32_t FlagBurst = 0x1000;    // "emission" particles at the first step, then none
    static constexpr uint32_t FlagTurnWithMove = 0x2000;
    static constexpr uint32_t FlagNoEmission = 0x8000;
    static constexpr uint32_t FlagEitherSpin = 0x20000;
    static constexpr uint32_t FlagGravityBySize = 0x40000;
    static constexpr uint32_t FlagGravityOverSize = 0x80000;
    static constexpr uint32_t FlagWind = 0x100000;
    static constexpr uint32_t FlagWindBySize = 0x200000;
    static constexpr uint32_t FlagWindOverSize = 0x400000;
    static constexpr uint32_t FlagCarryParticles = 0x800000; // live particles move with the emitter
    static constexpr uint32_t FlagOnOutline = 0x1000000;
    static constexpr uint32_t FlagAccelerateAboutEmitter = 0x2000000;

    // An empty system with the description's defaults and a timer of its own in the root group.
    explicit CParticleSystem(core::CTimeSystem& time);
    // The particles, the description and every field; a timer of its own with the same values.
    CParticleSystem(const CParticleSystem& other);
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Copies the emitter of the particles factory and sizes the pool; false (the description kept) for an
    // empty or unknown id. A texture the graphics factory lacks is logged; the emitter runs undrawn.
    bool Load(const IdString& emitterId);
    // False, the texture kept, when the graphics factory has none of the id.
    bool SetTexture(const IdString& textureId);
    // Replaces the texture, which the graphics factory or another owner keeps alive.
    void SetTexture(CTexture* texture) { m_Texture = texture; }
    // Timer total and elapsed time 0, the burst armed, no live particles.
    void Reset();
    // UpdateParticles, then Emit.
    void Step(int32_t ms);
    // Ages, moves and grows the live particles; a particle older than its life dies.
    void UpdateParticles(int32_t ms);
    void Emit(int32_t ms);
    // Simulates a longer time in steps of at most 20 ms, writing each step's end into the timer's total. Only
    // the last RunUpTime() ms are simulated: the time before passes with no particle born or kept.
    void Advance(int32_t ms);
    // ms: the longest life, one emission period (held to the longest life) and one step, after which no
    // particle born before is alive.
    int32_t RunUpTime() const;
    // A rate that needs a larger pool grows it (to 512 at most) unless the pool was fixed by the emitter.
    void SetEmission(float rate);
    // Moves the emitter; the next step's particles are spread along the move.
    void SetPosition(const core::CVector2& position);
    // The next move is not spread.
    void ForgetPreviousPosition() { m_HasPrevious = false; }
    // The live particles as quads of the texture, in the renderer's transform, colour and clip.
    void Render(CRenderer& renderer);
    // The texture id, when there is one.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // Drawing adds each particle's pixels and texels to the render statistics under the emitter id.
    static void SetRenderStatistics(bool on);
    // The colour a particle shows at its age, times the tint: 0xAARRGGBB.
    static uint32_t ColorAtAge(const CParticle& particle, const core::CColor& tint);

    CParticleEmitterDesc& GetDesc() { return m_Desc; }
    const CParticleEmitterDesc& GetDesc() const { return m_Desc; }
    core::CTimer& GetTimer() const { return *m_Timer; }
    CTexture* GetTexture() const { return m_Texture; }
    // Seconds of particle life times 1.5 that sized the pool; -1 when the emitter fixed the pool.
    float GetLifeFactor() const { return m_LifeFactor; }
    uint32_t GetPoolSize() const { return static_cast<uint32_t>(m_Desc.maxLifeParticles); }
    std::span<const CParticle> GetParticles() const { return {m_Particles.data(), m_Count}; }
    float GetMovementAngle() const { return m_MovementAngle; }
    uint32_t GetElapsed() const { return m_Elapsed; }
    const core::CVector2& GetScale() const { return m_Scale; }
    // Multiplies the drawn particle size.
    void SetScale(const core::CVector2& scale) { m_Scale = scale; }
    // Radians added to the emission direction, the shape and the start spin.
    void SetExtraRotation(float angle) { m_ExtraRotation = angle; }

private:
    core::CVector2 Position() const { return {m_Desc.pos[0], m_Desc.pos[1]}; }
    void SetPoolSize(uint32_t size);
    // Time passes without a step: the live particles and the armed burst are gone, the elapsed time grows.
    void Skip(int32_t ms);
    // The timer's total at start + ms, held to the int32 range.
    void SetTimerTotal(int32_t start, int32_t ms);
    // Fills a new particle from the generator; g is the part of the step since its birth.
    void InitParticle(CParticle& particle, float g, int32_t ms) const;
    core::CVector2 ShapePoint() const;

    std::vector<CParticle> m_Particles; // reserved to the pool size; the first m_Count are live
    CParticleEmitterDesc m_Desc;        // the position is the emitter's; maxLifeParticles holds the pool size
    core::CTimerHandle m_Timer;
    CTexture* m_Texture = nullptr; // the graphics factory's
    float m_MovementAngle = 0.0f;  // radians, of the last move
    uint32_t m_Elapsed = 0;
    core::CVector2 m_Previous;
    float m_LifeFactor = -1.0f;
    float m_Accumulator = 0.0f; // ms not yet turned into particles
    float m_ExtraRotation = 0.0f;
    core::CVector2 m_Scale{1.0f, 1.0f};
    bool m_BurstPending = true;
    bool m_HasPrevious = false;
    uint16_t m_Count = 0;
};

} // namespace vx::graphics
