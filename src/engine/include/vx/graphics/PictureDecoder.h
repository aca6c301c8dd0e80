#pragma once

#include "vx/imagelib/DecodedImage.h"
#include "vx/misc/PathString.h"
#include "vx/misc/ThreadPool.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace vx::graphics
{

class CSurface;

// Decodes pictures on the worker pool ahead of their surfaces' first use, so that the main thread only
// uploads them. Each picture belongs to one surface, which is only its key: it is never touched here. A
// picture that no worker has started yet is decoded by the thread that takes it. Called from the main
// thread; the pool must outlive the decoder.
class CPictureDecoder
{
public:
    explicit CPictureDecoder(mt::CThreadPool& pool);
    // Drops the pictures not started and waits for those being decoded.
    ~CPictureDecoder();
    CPictureDecoder(const CPictureDecoder&) = delete;
    CPictureDecoder& operator=(const CPictureDecoder&) = delete;

    // Copies the file's bytes; the name chooses the decoder. A surface already queued keeps its picture.
    void Queue(const CSurface* surface, const CPathString& fileName, std::span<const uint8_t> bytes);
    bool IsQueued(const CSurface* surface) const;
    // Waits for the surface's picture and hands it over: true with the decoded pixels; false when none
    // was queued or its decode failed (the decoder logged why). The surface is no longer queued after.
    bool Take(const CSurface* surface, imagelib::CDecodedImage& out);
    // The surface goes: its picture is dropped, after its decode when that is running.
    void Forget(const CSurface* surface);

private:
    enum class EState
    {
        Waiting,
        Running,
        Done,
    };

    struct SPicture
    {
        const CSurface* surface = nullptr;
        CPathString fileName;
        std::vector<uint8_t> bytes;
        imagelib::CDecodedImage decoded;
        bool ok = false;
        EState state = EState::Waiting;
    };

    // Decodes waiting pictures until none is left.
    class CRunner final : public mt::CThreadPool::CTask
    {
    public:
        explicit CRunner(CPictureDecoder& decoder) : m_Decoder(decoder) {}
        bool Run(mt::CThreadPool::CWorker& worker) override;

    private:
        CPictureDecoder& m_Decoder;
    };

    static void Decode(SPicture& picture);
    // Decodes the picture outside the lock and marks it done; the lock is held again on return.
    void DecodeUnlocked(std::unique_lock<std::mutex>& lock, SPicture& picture);
    std::vector<std::unique_ptr<SPicture>>::iterator FindLocked(const CSurface* surface);
    // Waits until the picture is decoded: one still waiting for a worker is decoded here.
    void SettleLocked(std::unique_lock<std::mutex>& lock, SPicture& picture);
    // Starts one more runner on the pool while fewer run than there are pictures waiting.
    void WakeRunnerLocked();

    mt::CThreadPool& m_Pool;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Done;
    std::vector<std::unique_ptr<SPicture>> m_Pictures; // guarded by m_Mutex
    std::vector<std::unique_ptr<CRunner>> m_Runners; // kept until the pool is done with them
    std::vector<int32_t> m_RunnerIds;
    size_t m_ActiveRunners = 0; // guarded by m_Mutex
};

} // namespace vx::graphics
