/*
 * Simulates and draws the particles of one emitter. Loading copies a descriptor and sizes the pool
 * from it; each step then ages and moves the living particles before it emits new ones, and
 * rendering turns them into clipped triangles. The living particles are the first m_Count entries
 * of m_Particles, and a dead one is overwritten by the last, so their order is not kept. Spin,
 * size and colour run from start to mid values over the first half of a life and on to the end
 * values over the second.
 */
#include "vx/graphics/ParticleSystem.h"

#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/RenderStats.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cmath>

namespace vx::graphics
{
namespace
{

using core::CVector2;

constexpr char ParticleLog[] = "particle";
// Advance cuts longer spans into steps of this length.
constexpr int32_t s_AdvanceStep = 20; // ms
// Stays under 65535, the most that a 16-bit life can hold.
constexpr float s_LongestLife = 65500.0f;
// A particle must live this long for its half life to be a time.
constexpr uint16_t s_ShortestLife = 2;
// Offsets no larger than this on both axes count as none, which keeps divisions by their length
// away from zero.
constexpr float s_Move = 0.0001f;
// Particles no larger than this feel no wind or gravity that depends on size, as dividing by such
// a size would give huge forces.
constexpr float s_SizeEpsilon = 0.00001f;
constexpr float s_SmallestDrawn = 0.1f;
// In radians; a smaller spin is drawn upright, which saves the sine and cosine.
constexpr float s_SpinDrawn = 0.01f;

// One switch for all particle systems.
bool s_RenderStatistics = false;

// Data-driven counts and coordinates saturate instead of overflowing; NaN counts as 0.
int32_t SaturatingInt(float value)
{
    return misc::SaturateToInt32(value, 0);
}

int16_t Int16(float value)
{
    return misc::SaturateToInt16(value, 0);
}

float Draw()
{
    return CParticleRandom::Instance().Next();
}

// min + r (max - min) for one draw r.
float DrawBetween(float min, float max)
{
    // A number is drawn even when min equals max, so equal limits do not shift the draws that
    // follow.
    return min + Draw() * (max - min);
}

// A colour channel: above 255 is 255, else its whole part's low byte.
uint8_t Channel(float value)
{
    // So 300 and -1 both become 255, and -256 becomes 0.
    return value > 255.0f ? 255 : static_cast<uint8_t>(SaturatingInt(value));
}

// Rotates (x, y) by the angle whose cosine is c and sine is s. With c = 0 and s = 1, (1, 0)
// becomes (0, 1): a quarter turn clockwise, as y points down.
CVector2 Turned(float x, float y, float c, float s)
{
    return {x * c - y * s, x * s + y * c};
}

} // namespace

CParticleSystem::CParticleSystem(core::CTimeSystem& time)
    : m_Timer(time.CreateTimer(nullptr)), m_Previous(Position())
{
}

CParticleSystem::CParticleSystem(const CParticleSystem& other)
    : res::IAssetDependencies(other), m_Particles(other.m_Particles), m_Desc(other.m_Desc),
      m_Timer(other.m_Timer), m_Texture(other.m_Texture), m_MovementAngle(other.m_MovementAngle),
      m_Elapsed(other.m_Elapsed), m_Previous(other.m_Previous), m_LifeFactor(other.m_LifeFactor),
      m_Accumulator(other.m_Accumulator), m_ExtraRotation(other.m_ExtraRotation), m_Scale(other.m_Scale),
      m_BurstPending(other.m_BurstPending), m_HasPrevious(other.m_HasPrevious), m_Count(other.m_Count)
{
    // Copying a vector need not copy its spare capacity, so the pool is reserved again.
    m_Particles.reserve(GetPoolSize());
}

void CParticleSystem::SetRenderStatistics(bool on)
{
    s_RenderStatistics = on;
}

// Returns false, with the system unchanged, for an empty or unknown id; a missing texture is only
// logged. Living particles, elapsed time and the pending burst are not touched here: Reset deals
// with those.
bool CParticleSystem::Load(const IdString& emitterId)
{
    if (emitterId.IsEmpty())
        return false;
    const CParticleEmitterDesc* desc = g_ParticlesFactory ? g_ParticlesFactory->GetParticleSystem(emitterId) : nullptr;
    if (!desc)
    {
        VX_LOG(ParticleLog, misc::LogError, "cannot load particle: %s", emitterId.CStr());
        return false;
    }
    // A copy of its own, since the pool size, emission rate, texture and position are later
    // changed in it.
    m_Desc = *desc;
    // Forgets the old place, so that the first SetPosition after loading does not spread births
    // along the way from there.
    m_HasPrevious = false;
    m_Previous = Position();
    // The wind direction is turned into a unit vector once, which spares each step the sine and
    // cosine.
    m_Desc.windX = std::cos(m_Desc.windDirection);
    m_Desc.windY = std::sin(m_Desc.windDirection);
    if (!m_Desc.texId.IsEmpty() && !SetTexture(m_Desc.texId))
        VX_LOG(ParticleLog, misc::LogWarning, "texture not found: %s", m_Desc.texId.CStr());

    // The pool holds what lives at once: the emission over the longest life, with half again to spare.
    m_LifeFactor = 1.0f;
    // A burst emits `emission` particles at once, so its factor stays 1. Otherwise emission is a
    // rate per second: 100 a second with a longest life of 2000 ms gives a factor of 3 and a pool
    // of 300.
    if (!(m_Desc.flags & FlagBurst))
    {
        // An emitter that stops after systemLifeTime gives birth over no longer a span than that,
        // so the shorter time counts.
        float life = m_Desc.lifeTimeMax;
        if (!(m_Desc.flags & FlagEndless))
            life = std::min(life, m_Desc.systemLifeTime);
        m_LifeFactor = life * 0.001f * 1.5f;
    }
    int32_t pool = SaturatingInt(m_Desc.emission * m_LifeFactor);
    // A lower limit in the descriptor wins, and the factor of -1 tells SetEmission not to enlarge
    // the pool later.
    if (m_Desc.maxLifeParticles < pool)
    {
        m_LifeFactor = -1.0f;
        pool = m_Desc.maxLifeParticles;
    }
    // Cast to unsigned, a negative limit such as -1 becomes 4294967295 and so ends at
    // MaxParticles.
    SetPoolSize(static_cast<uint32_t>(pool) <= MaxParticles ? static_cast<uint32_t>(pool) : MaxParticles);
    return true;
}

// Keeps the size in the descriptor copy and only reserves memory, which never shrinks it. The
// elements themselves are made in Emit.
void CParticleSystem::SetPoolSize(uint32_t size)
{
    m_Desc.maxLifeParticles = static_cast<int32_t>(size);
    m_Particles.reserve(size);
}

// Changes the texture and its id together or not at all: on false both stay as they were.
bool CParticleSystem::SetTexture(const IdString& textureId)
{
    CGraphicsFactory* factory = textureId.IsEmpty() ? nullptr : GetGraphicsFactory();
    CTexture* texture = factory ? factory->GetTexture(textureId) : nullptr;
    if (!texture)
        return false;
    m_Texture = texture;
    m_Desc.texId = textureId;
    return true;
}

// Drops the living particles by the count alone and leaves their slots for reuse. With the elapsed
// time at 0 and the burst armed, a system that had finished emits again; position and descriptor
// stay.
void CParticleSystem::Reset()
{
    m_Timer->SetTotal(0);
    m_Elapsed = 0;
    m_BurstPending = true;
    m_Count = 0;
}

// The order matters. Updating first frees the slots of the dead and moves m_Elapsed on before Emit
// reads it, and it keeps newborn particles, which already get an age within this step, from being
// aged by the whole step as well.
void CParticleSystem::Step(int32_t ms)
{
    UpdateParticles(ms);
    Emit(ms);
}

// The time in ms before a moment that can still affect which particles live then. With lives up to
// 2000 ms and 10 births a second it is 2000 + 100 + 20 = 2120. A NaN life counts as 0, because
// fmax and fmin pass over a NaN operand.
int32_t CParticleSystem::RunUpTime() const
{
    // Emission periods longer than any life are held to the longest life; the step adds the first one's
    // burst.
    const float life = std::fmin(std::fmax(std::fmax(m_Desc.lifeTimeMax, m_Desc.lifeTimeMin), 0.0f), s_LongestLife);
    // Only steady emission has a wait between births. Testing for a rate above 0 also keeps the
    // division below away from zero and NaN.
    const bool emits = !(m_Desc.flags & (FlagBurst | FlagNoEmission)) && m_Desc.emission > 0.0f;
    const float period = emits ? std::fmin(1000.0f / m_Desc.emission, s_LongestLife) : 0.0f;
    return static_cast<int32_t>(std::ceil(life + period)) + s_AdvanceStep;
}

// The sum is made in 64 bits and then held to int32, so a timer at 2147483647 stays there instead
// of wrapping to a negative time.
void CParticleSystem::SetTimerTotal(int32_t start, int32_t ms)
{
    m_Timer->SetTotal(misc::SaturateToInt32(int64_t{start} + ms));
}

// Lets time pass without simulating it. This is right only if the caller then runs at least
// RunUpTime, so that all particles alive at the end are born again in that stretch.
void CParticleSystem::Skip(int32_t ms)
{
    SetTimerTotal(m_Timer->GetTotal(), ms);
    m_Elapsed += static_cast<uint32_t>(ms);
    m_Count = 0;
    m_Particles.clear();
    m_Accumulator = 0.0f;
    // A pending burst would have gone off in the first step, and its particles would be dead by
    // the end of the run-up.
    m_BurstPending = false;
}

// Moves the system on by ms, however long, at a bounded cost: at most one run-up is simulated. The
// timer is set before each step, so during a step it already shows that step's end. Zero or
// negative time does nothing.
void CParticleSystem::Advance(int32_t ms)
{
    // What lives at the end was born within its last run-up: every particle from before is dead by then.
    if (const int32_t runUp = RunUpTime(); ms > runUp)
    {
        Skip(ms - runUp);
        ms = runUp;
    }
    const int32_t start = m_Timer->GetTotal();
    int32_t done = 0;
    // The strict comparison leaves 1 to 20 ms for the last step below: 50 runs as 20, 20 and 10,
    // and 40 as 20 and 20.
    for (; ms - done > s_AdvanceStep; done += s_AdvanceStep)
    {
        SetTimerTotal(start, done + s_AdvanceStep);
        Step(s_AdvanceStep);
    }
    if (ms - done > 0)
    {
        SetTimerTotal(start, ms);
        Step(ms - done);
    }
}

void CParticleSystem::SetEmission(float rate)
{
    // Written as a negation so that NaN, too, switches emission off.
    if (!(rate > 0.0f))
    {
        m_Desc.emission = 0.0f;
        return;
    }
    // The pool grows only if no limit from the descriptor held it, and a lower rate does not
    // shrink it. With a factor of 3, a rate of 200 needs 600 slots.
    if (m_LifeFactor > 0.0f)
    {
        const int32_t needed = SaturatingInt(m_LifeFactor * rate);
        if (static_cast<int64_t>(GetPoolSize()) < needed)
            SetPoolSize(std::min<uint32_t>(static_cast<uint32_t>(needed), MaxParticles));
    }
    m_Desc.emission = rate;
}

// Moves the emitter. The birth points of living particles always go with it, as they are the
// centres of the radial and tangential forces; the particles themselves follow only with
// FlagCarryParticles.
void CParticleSystem::SetPosition(const CVector2& position)
{
    const CVector2 move{position.X - m_Desc.pos[0], position.Y - m_Desc.pos[1]};
    // Birth points are whole numbers, so the move is cut towards zero first: 0.9 moves them by 0
    // and -1.7 by -1.
    const auto birthMove = [](int16_t birth, float by) { return Int16(static_cast<float>(birth) + std::trunc(by)); };
    const bool carry = (m_Desc.flags & FlagCarryParticles) != 0;
    for (CParticle& particle : std::span(m_Particles.data(), m_Count))
    {
        particle.birthX = birthMove(particle.birthX, move.X);
        particle.birthY = birthMove(particle.birthY, move.Y);
        if (carry)
            particle.position = {particle.position.X + move.X, particle.position.Y + move.Y};
    }
    // Stays 0 for an emitter that does not turn or has hardly moved.
    m_MovementAngle = 0.0f;
    if ((m_Desc.flags & FlagTurnWithMove) && (std::fabs(move.X) > s_Move || std::fabs(move.Y) > s_Move))
    {
        // Down is 0, left +pi/2, right -pi/2, up pi.
        const float length = std::sqrt(move.X * move.X + move.Y * move.Y);
        // Rounding could push the ratio just past 1, where acos gives NaN, hence the clamp. As
        // acos yields only 0 to pi, the side comes from the sign of X: a move of (1, 1) gives
        // 0.785 and becomes -0.785.
        const float angle = std::acos(std::clamp(move.Y / length, -1.0f, 1.0f));
        m_MovementAngle = move.X > 0.0f ? -angle : angle;
    }
    // Has to run before the position is overwritten below, while Position() still gives the old
    // place. InitParticle spreads births between the two points.
    m_Previous = m_HasPrevious ? Position() : position;
    m_HasPrevious = true;
    m_Desc.pos[0] = position.X;
    m_Desc.pos[1] = position.Y;
}

// Works in place over the living particles. Forces change the velocity first and the new velocity
// then moves the particle.
void CParticleSystem::UpdateParticles(int32_t ms)
{
    if (ms <= 0)
        return;
    // Velocities and accelerations are per second, but spin and size rates are per millisecond and
    // are multiplied by ms itself.
    const float s = static_cast<float>(ms) * 0.001f;
    const uint32_t flags = m_Desc.flags;
    const CVector2 wind{m_Desc.windX, m_Desc.windY};
    // The index moves on only past a survivor: the slot of a dead particle now holds the former
    // last one, which still needs its update.
    for (uint32_t i = 0; i < m_Count;)
    {
        CParticle& p = m_Particles[i];
        // Held at the top instead of wrapping, which would make a very old particle young again.
        p.age = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{p.age} + static_cast<uint32_t>(ms), UINT32_MAX));
        // A particle still lives when its age equals its life and dies one millisecond later.
        if (p.life < p.age)
        {
            p = m_Particles[--m_Count];
            continue;
        }
        const bool young = p.IsYoung();
        p.spin += (young ? p.spinRateYoung : p.spinRateOld) * static_cast<float>(ms);
        p.size += (young ? p.sizeRateYoung : p.sizeRateOld) * static_cast<float>(ms);

        const CVector2 centre = (flags & FlagAccelerateAboutEmitter)
                                    ? Position()
                                    : CVector2{static_cast<float>(p.birthX), static_cast<float>(p.birthY)};
        CVector2 r{p.position.X - centre.X, p.position.Y - centre.Y};
        // At the centre there is no direction to normalise. The tiny offset is used as it is,
        // which gives almost no pull instead of a division by zero.
        if (std::fabs(r.X) > s_Move || std::fabs(r.Y) > s_Move)
        {
            const float length = std::sqrt(r.X * r.X + r.Y * r.Y);
            r = {r.X / length, r.Y / length};
        }
        // r points outwards and (-r.Y, r.X) is r after a quarter turn, so a positive radial value
        // pushes away from the centre and a positive tangential one pushes clockwise. For r = (1,
        // 0), radial 5 and tangential 2 give (5, 2).
        CVector2 a{p.radial * r.X - p.tangential * r.Y, p.radial * r.Y + p.tangential * r.X};
        if (flags & FlagWind)
        {
            // FlagWindOverSize counts only together with FlagWindBySize. For a particle of size 2,
            // a wind of 6 acts as 3 with both flags and as 12 with the second alone.
            float strength = p.wind;
            if (flags & FlagWindBySize)
                strength = p.size > s_SizeEpsilon ? ((flags & FlagWindOverSize) ? p.wind / p.size : p.wind * p.size)
                                                  : 0.0f;
            a = {a.X + wind.X * strength, a.Y + wind.Y * strength};
        }
        p.velocity = {p.velocity.X + a.X * s, p.velocity.Y + a.Y * s};
        if (!(flags & FlagGravityBySize))
            p.velocity.Y += p.gravity * s;
        else if (p.size > s_SizeEpsilon)
            p.velocity.Y += (flags & FlagGravityOverSize) ? p.gravity * s / p.size : p.gravity * p.size * s;
        p.position = {p.position.X + p.velocity.X * s, p.position.Y + p.velocity.Y * s};
        ++i;
    }
    // Counts even when no particle is alive, since Emit compares it with systemLifeTime to decide
    // when emission ends.
    m_Elapsed += static_cast<uint32_t>(ms);
    if (m_Count == 0)
        m_Particles.clear(); // the memory stays
}

// Works out how many births fall into this step, then fills free slots with them. Births that find
// no free slot are lost, not put off.
void CParticleSystem::Emit(int32_t ms)
{
    if (ms <= 0)
        return;
    const uint32_t flags = m_Desc.flags;
    if (!(flags & FlagTurnWithMove))
        m_MovementAngle = 0.0f;
    int32_t count = 0;
    if (flags & FlagBurst)
    {
        // Here emission is a number of particles, not a rate. The burst is spent after one step
        // even if the pool could not hold it all.
        count = m_BurstPending ? SaturatingInt(m_Desc.emission) : 0;
        m_BurstPending = false;
    }
    else if ((flags & FlagEndless) || m_Desc.systemLifeTime > static_cast<float>(m_Elapsed))
    {
        m_Accumulator += static_cast<float>(ms);
        // Time that passes without emission is thrown away; kept, it would come out as a crowd of
        // births once emission is switched on.
        if (!(m_Desc.emission > 0.0f) || (flags & FlagNoEmission))
            m_Accumulator = 0.0f;
        else
        {
            // The remainder carries over to the next step. At 30 a second the period is 33.3 ms: a
            // first step of 20 ms emits nothing, and the second reaches 40, emits one and keeps
            // 6.7.
            const float period = 1000.0f / m_Desc.emission;
            count = SaturatingInt(m_Accumulator / period);
            m_Accumulator -= period * static_cast<float>(count);
        }
    }
    if (count <= 0)
        return;
    if (m_Particles.size() < GetPoolSize())
        m_Particles.resize(GetPoolSize());
    // Particles that die at birth free no slot, so the attempts stop at the slots that were free.
    const uint32_t free = m_Count < GetPoolSize() ? GetPoolSize() - m_Count : 0;
    // Only the attempts are limited, not count, so births keep their spacing within the step: with
    // count 10 and 3 free slots, g is 0, 0.1 and 0.2.
    const uint32_t attempts = std::min(static_cast<uint32_t>(count), free);
    for (uint32_t i = 0; i < attempts; ++i)
    {
        // The part of the step since the particle's birth: later ones are younger, and one born before the
        // longest life began would already be dead, as would all after it.
        const float g = static_cast<float>(i) / static_cast<float>(count);
        if (g * static_cast<float>(ms) > m_Desc.lifeTimeMax)
            break;
        // The first slot after the living ones. Unless m_Count moves on, the next attempt simply
        // overwrites it.
        CParticle& particle = m_Particles[m_Count];
        InitParticle(particle, g, ms);
        // A particle of no half life draws its numbers and is gone.
        if (particle.life >= s_ShortestLife)
            ++m_Count;
    }
}

// Draws a point of the emitter's shape around (0, 0), before any turning. How many numbers this
// takes depends on the shape and, inside an ellipse, on the points that miss.
CVector2 CParticleSystem::ShapePoint() const
{
    const float w = m_Desc.emitterSize[0];
    const float h = m_Desc.emitterSize[1];
    const bool outline = (m_Desc.flags & FlagOnOutline) != 0;
    switch (m_Desc.emitterType)
    {
    case 0: // rectangle
        if (outline)
        {
            // s is a distance along the outline, so longer sides get more particles. It runs over
            // the top from right to left, up the right side, over the bottom from left to right
            // and down the left side. With w = 4 and h = 2, s = 5 falls on the right side at (2,
            // 0).
            const float s = 2.0f * (w + h) * Draw();
            if (s < w)
                return {w / 2 - s, -h / 2};
            if (s < w + h)
                return {w / 2, -h / 2 + w + h - s};
            if (s < 2 * w + h)
                return {s - 3 * w / 2 - h, h / 2};
            if (s < 2 * w + 2 * h)
                return {-w / 2, s - 2 * w - 3 * h / 2};
            // Reached when the draw is 1 and s equals the whole outline.
            return {-w / 2, -h / 2};
        }
        else
        {
            const float r1 = Draw();
            const float r2 = Draw();
            return {r2 * w - w / 2, r1 * h - h / 2};
        }
    case 1: // ellipse
        if (outline)
        {
            const float angle = Draw() * 6.29f;
            return {std::cos(angle) * w / 2, std::sin(angle) * h / 2};
        }
        else
        {
            // A half axis of 0 adds nothing, so a flat ellipse does not divide by zero.
            const auto share = [](float v, float half) { return half != 0.0f ? (v / half) * (v / half) : 0.0f; };
            // Points of the surrounding box are tried until one lies inside. About 79 in 100 do,
            // so three misses in a row happen roughly once in a hundred times.
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                const float r1 = Draw();
                const float r2 = Draw();
                const CVector2 p{r2 * w - w / 2, r1 * h - h / 2};
                if (share(p.Y, h / 2) + share(p.X, w / 2) <= 1.0f)
                    return p;
            }
            // The way out after three misses needs no further try: it picks a column x of the
            // ellipse, then a height between -m and m within it. The angle can pass pi slightly,
            // where the sine is negative, hence fabs.
            const float angle = Draw() * 3.145f;
            const float x = std::cos(angle) * w / 2;
            const float m = std::fabs(std::sin(angle) * h / 2);
            return {x, m - Draw() * 2 * m};
        }
    default: // a point
        return {};
    }
}

// Fills a slot with a particle born g * ms before the step's end, with g from 0 to below 1. All
// draws come from one shared sequence, so adding, removing or reordering one changes every value
// drawn after it.
void CParticleSystem::InitParticle(CParticle& p, float g, int32_t ms) const
{
    const CParticleEmitterDesc& d = m_Desc;
    p.age = static_cast<uint32_t>(g * static_cast<float>(ms));

    const CVector2 shape = ShapePoint();
    const float phi = d.emitterAngle - m_MovementAngle - m_ExtraRotation;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    // This turns the shape by -phi, the reverse of Turned, so m_MovementAngle and m_ExtraRotation
    // turn it clockwise and emitterAngle the other way.
    CVector2 position{d.pos[0] + shape.X * c + shape.Y * s, d.pos[1] + shape.Y * c - shape.X * s};
    // g = 0 is the current place and larger g lies further back: after a move from x = 0 to 100, g
    // = 0.25 starts at 75.
    if (m_HasPrevious)
    {
        // The particles of one step lie along the emitter's way.
        position.X += (m_Previous.X - d.pos[0]) * g;
        position.Y += (m_Previous.Y - d.pos[1]) * g;
    }
    p.position = position;
    p.birthX = Int16(position.X);
    p.birthY = Int16(position.Y);

    p.radial = DrawBetween(d.radAccMin, d.radAccMax);
    p.gravity = DrawBetween(d.gravMin, d.gravMax);
    p.wind = (d.flags & FlagWind) ? DrawBetween(d.windMin, d.windMax) : 0.0f;
    p.tangential = DrawBetween(d.tangAccMin, d.tangAccMax);

    const float turn = m_MovementAngle + m_ExtraRotation;
    // An angle of 0 points up and grows clockwise, which is why the velocity is (sin, -cos).
    // Direction 0 with a spread of 1 gives angles from -0.5 to 0.5.
    const float theta = d.direction + turn - d.spread / 2 + Draw() * d.spread;
    const float speed = DrawBetween(d.startSpeedMin, d.startSpeedMax);
    p.velocity = {std::sin(theta) * speed, -std::cos(theta) * speed};

    // A draw between far-apart lives can be NaN (inf - inf): it lives no time.
    p.life = misc::SaturateToUInt16(std::min(DrawBetween(d.lifeTimeMin, d.lifeTimeMax), s_LongestLife), 0);

    // Base variations alpha, red, green, blue; then the start's, in the same order.
    const core::CColor& base = d.baseVarColor;
    // Braced initialisers are evaluated from left to right, which fixes the order of these draws.
    const float variation[4] = {Draw() * base.a, Draw() * base.r, Draw() * base.g, Draw() * base.b};
    const auto component = [](const core::CColor& color, int i) -> float
    {
        const int16_t argb[4] = {color.a, color.r, color.g, color.b};
        return argb[i];
    };
    constexpr int toRgba[4] = {3, 0, 1, 2}; // alpha, red, green, blue into red, green, blue, alpha
    for (int i = 0; i < 4; ++i)
    {
        // The start colour moves towards the mid one by at most varColor / 255 of the gap: start
        // 100, mid 200, var 51 and a draw of 0.5 give 110. The base variation is added to all
        // three colours alike, so a particle keeps its shade for life.
        const float start = component(d.startColor, i);
        const float mid = component(d.midColor, i);
        const float toward = Draw() * (mid - start) * component(d.varColor, i) / 255.0f;
        p.startColor[toRgba[i]] = Channel(start + toward + variation[i]);
        p.midColor[toRgba[i]] = Channel(mid + variation[i]);
        p.endColor[toRgba[i]] = Channel(component(d.endColor, i) + variation[i]);
    }

    // The rates below are per millisecond over half a life. A life under 2 gets rates of 0; Emit
    // drops such a particle anyway.
    const float half = static_cast<float>(p.life) * 0.5f;
    const bool timed = p.life >= s_ShortestLife;
    const float sizeExtra = Draw() * d.size[4];
    // d.size holds start, mid, end, how far the start may shift towards mid, and the largest
    // extra. With {1, 3, 0, 0.5, 0}, a draw of 0.5 and a life of 1000 ms, the size starts at 1.5,
    // grows by 0.003 per ms to 3 and then shrinks by 0.006 per ms to 0.
    p.size = d.size[0] + Draw() * (d.size[1] - d.size[0]) * d.size[3] + sizeExtra;
    p.sizeRateYoung = timed ? (d.size[1] + sizeExtra - p.size) / half : 0.0f;
    p.sizeRateOld = timed ? (d.size[2] - d.size[1]) / half : 0.0f;

    const float spinExtra = Draw() * d.spin[4];
    // d.spin is laid out like d.size. The turn is in both the start and the mid target, so it
    // tilts the particle without changing how fast it spins.
    p.spin = d.spin[0] + turn + Draw() * (d.spin[1] - d.spin[0]) * d.spin[3] + spinExtra;
    p.spinRateYoung = timed ? (d.spin[1] + spinExtra + turn - p.spin) / half : 0.0f;
    p.spinRateOld = timed ? (d.spin[2] - d.spin[1]) / half : 0.0f;
    // Only the rates are reversed, not the starting angle, and the number is drawn only if the
    // flag is set.
    if ((d.flags & FlagEitherSpin) && Draw() > 0.5f)
    {
        p.spinRateYoung = -p.spinRateYoung;
        p.spinRateOld = -p.spinRateOld;
    }
}

// Gives the tinted colour for the particle's age, packed as 0xAARRGGBB. The life must be at least
// 2, which Emit sees to, as half would otherwise be 0 and divide.
uint32_t CParticleSystem::ColorAtAge(const CParticle& p, const core::CColor& tint)
{
    const uint32_t half = uint32_t{p.life} / 2;
    const bool young = p.IsYoung();
    const CParticle::Color& from = young ? p.startColor : p.midColor;
    const CParticle::Color& to = young ? p.midColor : p.endColor;
    // An odd life has a longer second half, so the age within it is held to half: life 5 at age 5
    // gives 2 / 2, not 3 / 2.
    const float f = static_cast<float>(young ? p.age : std::min(p.age - half, half)) / static_cast<float>(half);
    const int16_t channels[4] = {tint.r, tint.g, tint.b, tint.a};
    uint32_t rgba[4];
    for (int i = 0; i < 4; ++i)
    {
        const float blended = static_cast<float>(from[i]) + (static_cast<float>(to[i]) - from[i]) * f;
        // A tint of 255 changes nothing and 128 takes 200 to 100. The mask keeps a tint outside 0
        // to 255 from spilling into the neighbouring channels.
        rgba[i] = static_cast<uint32_t>(static_cast<int32_t>(blended) * channels[i] / 255) & 0xFF;
    }
    return rgba[3] << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2];
}

// Draws each particle as two triangles. The early return has to stay before PushBlendMode, or the
// mode would be pushed without its pop.
void CParticleSystem::Render(CRenderer& renderer)
{
    CRenderContext& context = renderer.GetContext();
    const core::CColor tint = context.GetColor();
    if (!m_Texture || !m_Texture->m_Surface || tint.a == 0)
        return;
    context.PushBlendMode();
    context.SetBlendMode((m_Desc.flags & FlagAdditive) ? BlendAdditive : BlendNormal);
    renderer.ApplyTextureState(m_Texture->m_Surface);

    const float frameWidth = m_Texture->GetWidth();
    const float frameHeight = m_Texture->GetHeight();
    const float halfWidth = frameWidth * m_Scale.X / 2;
    const float halfHeight = frameHeight * m_Scale.Y / 2;
    const bool animated = m_Texture->IsAnimated();
    // Clipping can add vertices, so there is room for the most that two triangles can become.
    CVertex vertices[2 * CRenderContext::MaxClippedVerticesPerTriangle];
    const core::CMatrix3 toPixels = context.GetPixelTransform();
    for (const CParticle& p : GetParticles())
    {
        if (p.size < s_SmallestDrawn)
            continue;
        // The frame follows the particle's own age, so particles born at different times can show
        // different frames.
        const CUvRect uv = m_Texture->GetFrameRect(animated ? m_Texture->GetFrameIndex(p.age) : 0);
        const float w = halfWidth * p.size;
        const float h = halfHeight * p.size;
        const bool turned = std::fabs(p.spin) > s_SpinDrawn;
        const float c = turned ? std::cos(p.spin) : 1.0f;
        const float s = turned ? std::sin(p.spin) : 0.0f;
        const CVector2 corners[4] = {Turned(-w, -h, c, s), Turned(w, -h, c, s), Turned(w, h, c, s),
                                     Turned(-w, h, c, s)};
        // Corners run clockwise from the top left, and uv holds left, top, right and bottom.
        const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
        const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
        const uint32_t color = ColorAtAge(p, tint);
        // Both triangles share the edge between corners 1 and 3 and wind the same way.
        constexpr int triangles[6] = {0, 1, 3, 3, 1, 2};
        for (int i = 0; i < 6; ++i)
        {
            const int corner = triangles[i];
            CVertex& v = vertices[i];
            v = CVertex();
            v.x = p.position.X + corners[corner].X;
            v.y = p.position.Y + corners[corner].Y;
            v.diffuse = color;
            v.u = us[corner];
            v.v = vs[corner];
        }
        uint32_t count = 6;
        context.TransformAndClip(toPixels, vertices, count, renderer.m_ClippingDisabled, std::size(vertices));
        // Fewer than three vertices means that clipping left nothing to draw.
        if (count > 2)
            renderer.GetBatcher().PushVertices(TriangleList, vertices, count);
        if (s_RenderStatistics)
        {
            CRenderStats& stats = CRenderStats::Instance();
            stats.AddPixels(p.size * p.size * frameWidth * m_Scale.X * frameHeight * m_Scale.Y, m_Desc.id);
            stats.AddTexels(frameWidth * frameHeight, m_Desc.id);
        }
    }
    context.PopBlendMode();
}

res::Result CParticleSystem::CollectDependencies(std::vector<IdString>& out, const IdString&)
{
    if (!m_Desc.texId.IsEmpty())
        out.push_back(m_Desc.texId);
    return res::ResOk;
}

} // namespace vx::graphics
