#pragma once

#include "qe/objects/SceneObject.h"
#include "vx/anim/Clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{

// An animation clip placed in a scene. The clip is built by the first asset step and positioned from the
// record's data ("bound") before it first draws, updates or hit-tests; its objects then prepare their
// assets one per step.
class CClipObject : public CSceneObject
{
public:
    static constexpr uint8_t FlagUseAlpha = 1; // hit tests look at the clip's pixels
    static constexpr uint8_t FlagAnimated = 2;
    static constexpr uint8_t FlagBound = 4;
    // The bit of the saved flags that carries the animated flag.
    static constexpr uint32_t SavedAnimated = 0x40000000;

    explicit CClipObject(CScene& scene);
    // The clip, its flags and data; no preload under way.
    CClipObject(const CClipObject& other);
    ~CClipObject() override;

    // The base step, then the record's clip data is kept; the clip itself is built by LoadAssets.
    void LoadFromDump(const CObjectRecord& record) override;

    // Plays the clip from its start: every object restarts, at time 0.
    void Play();
    // Stops the clip: not animated, every object back at its start.
    void Stop();
    bool IsAnimated() const { return (m_ClipFlags & FlagAnimated) != 0; }
    vx::anim::CClip& GetClip() { return m_Clip; }
    const vx::anim::CClip& GetClip() const { return m_Clip; }

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    // Binds when needed; an animated clip advances.
    void Update() override;
    // Inside the clip's rectangle; with use_alpha on a drawn pixel. A side of 0 or less never hits.
    bool HitTest(const vx::core::CVector2& point) override;
    ObjectType GetType() const override { return ObjectType::Clip; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // In the clip's own-transform (absolute) mode moving or turning it moves or turns its objects too.
    void SetPosition(float x, float y) override;
    vx::core::CVector2 GetPosition() const override { return m_Clip.m_Position; }
    vx::core::CVector2 GetSize() const override { return {m_Clip.GetWidth(), m_Clip.GetHeight()}; }
    void SetSize(float width, float height) override { m_Clip.SetSize(width, height); }
    float GetAngle() const override { return m_Clip.m_Angle; }
    void SetAngle(float radians) override;
    // The flags with the animated flag in bit 30; z is not saved.
    void SaveState(CSceneObjectState& state) const override;
    bool LoadState(const CSceneObjectState& state) override;
    // The first step builds and places the clip; a visible clip's objects then prepare their assets one per
    // step.
    bool LoadAssets() override;
    // Empties the clip; the next asset steps build it again.
    void UnloadAssets() override;

protected:
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    struct SPreload
    {
        std::vector<vx::anim::CClipObject*> objects;
        size_t cursor = 0;
        bool done = false;
    };

    // Positions the clip from its data once after each build: time 0, or its end for an animated clip
    // that plays once, with no sound of the jump.
    void Bind();
    // Last to first.
    void RestartObjects();
    bool IsBound() const { return (m_ClipFlags & FlagBound) != 0; }

    vx::anim::CClip m_Clip;
    uint8_t m_ClipFlags = 0;
    SVisualData m_Data; // the record's clip data
    std::unique_ptr<SPreload> m_Preload;
};

} // namespace qe
