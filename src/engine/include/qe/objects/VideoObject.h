#pragma once

#include "qe/objects/PlacedObject.h"

#include <cstdint>

namespace vx::graphics
{
class CVideo;
}

namespace qe
{

// A video of the videos factory, played from the scene's opening (auto-play) or on request until it ends
// (unless it loops) or the scene closes with its videos stopped.
class CVideoObject : public CPlacedObject
{
public:
    static constexpr uint16_t FlagAutoPlay = 2;
    static constexpr uint16_t FlagFlipH = 4;
    static constexpr uint16_t FlagFlipV = 8;
    // The bit of the saved flags that carries auto-play.
    static constexpr uint32_t SavedAutoPlay = 0x40000000;

    explicit CVideoObject(CScene& scene);

    // The base step, then the placement, colour, video id and auto-play, loop and flip words.
    void LoadFromDump(const CObjectRecord& record) override;

    // Starts the video from 0 (a looping one also auto-plays from then on); nothing plays without data.
    void Play();
    // Stops it; auto-play ends too unless the video loops.
    void Stop();
    bool IsPlaying() const { return m_Video != nullptr; }
    bool IsLooping() const { return m_Loop; }
    bool HasAutoPlay() const { return (m_VideoFlags & FlagAutoPlay) != 0; }
    vx::graphics::CVideo* GetVideo() const { return m_Video; }

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    // Advances a playing video by the frame time; one that does not loop stops at its end.
    void Update() override;
    // Inside the video's rectangle; a side of 0 or less never hits.
    bool HitTest(const vx::core::CVector2& point) override;
    ObjectType GetType() const override { return ObjectType::Video; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // The flags with auto-play in bit 30; z is not saved.
    void SaveState(CSceneObjectState& state) const override;
    bool LoadState(const CSceneObjectState& state) override;
    bool LoadAssets() override { return true; }
    void UnloadAssets() override {}

protected:
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    vx::graphics::CVideo* m_Video = nullptr; // owned by the videos factory
    uint16_t m_VideoFlags = 0;
    bool m_HasData = false;
    bool m_Loop = false;
    vx::IdString m_VideoId;
};

} // namespace qe
