/*
 * Decodes pictures on pool workers ahead of their use, one per surface. Queue copies the encoded
 * bytes and may start a runner, which works through the waiting pictures; Take hands over the
 * result, decoding on its own thread if no worker has begun. A picture goes from Waiting to
 * Running to Done, and m_Mutex guards the list and these states but is released during the
 * decoding itself.
 */
#include "vx/graphics/PictureDecoder.h"

#include "vx/fs/FileData.h"
#include "vx/imagelib/ImageLib.h"

#include <algorithm>
#include <thread>

namespace vx::graphics
{
namespace
{
// Workers the decoder occupies at most: the pool's queue holds few tasks, and other users share it.
size_t MaxRunners()
{
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that one
    // runner.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, mt::CThreadPool::MaxWaitingTasks / 2);
}
} // namespace

CPictureDecoder::CPictureDecoder(mt::CThreadPool& pool) : m_Pool(pool) {}

CPictureDecoder::~CPictureDecoder()
{
    {
        // With the waiting pictures gone, a runner stops after the one it is decoding.
        const std::lock_guard lock(m_Mutex);
        std::erase_if(m_Pictures, [](const std::unique_ptr<SPicture>& picture)
                      { return picture->state == EState::Waiting; });
    }
    // Runners use this object's mutex and list, so each must have ended before the members go. The
    // lock is already released here, as they need it to finish.
    for (const int32_t id : m_RunnerIds)
    {
        m_Pool.Cancel(id);
        m_Pool.Wait(id);
    }
}

// Runs without the lock: the Running state keeps other threads off this picture.
void CPictureDecoder::Decode(SPicture& picture)
{
    // Pictures come from packs, whose entries have 32-bit sizes.
    const fs::CFileData block{picture.bytes.data(), static_cast<uint32_t>(picture.bytes.size()), fs::FileDataView};
    picture.ok = imagelib::DecodeImage(picture.fileName, picture.decoded, block);
    // Assigning an empty vector gives the memory back, which clear() would not.
    picture.bytes = std::vector<uint8_t>();
}

// Enters and leaves with the lock held. Running is set before unlocking so that no second thread
// picks the same picture, and the reference stays good while the list changes because the list
// holds pointers.
void CPictureDecoder::DecodeUnlocked(std::unique_lock<std::mutex>& lock, SPicture& picture)
{
    picture.state = EState::Running;
    lock.unlock();
    Decode(picture);
    lock.lock();
    picture.state = EState::Done;
    m_Done.notify_all();
}

bool CPictureDecoder::CRunner::Run(mt::CThreadPool::CWorker& worker)
{
    std::unique_lock lock(m_Decoder.m_Mutex);
    while (!worker.IsCancelled() && !worker.IsStopping())
    {
        // Searched afresh each time, since the list may have changed while the lock was open.
        const auto waiting = std::find_if(m_Decoder.m_Pictures.begin(), m_Decoder.m_Pictures.end(),
                                          [](const std::unique_ptr<SPicture>& picture)
                                          { return picture->state == EState::Waiting; });
        if (waiting == m_Decoder.m_Pictures.end())
            break;
        m_Decoder.DecodeUnlocked(lock, **waiting);
    }
    // Done under the same lock as the search that found nothing, so a later Queue sees the free
    // place and can start a new runner.
    --m_Decoder.m_ActiveRunners;
    return false;
}

void CPictureDecoder::WakeRunnerLocked()
{
    if (!m_Pool.IsStarted() || m_ActiveRunners >= MaxRunners())
        return;
    // A fresh runner each time: one that found nothing more to do may still be finishing on its worker.
    auto runner = std::make_unique<CRunner>(*this);
    const int32_t id = m_Pool.Enqueue(runner.get());
    if (id == -1)
        return; // the pool is full: the pictures wait for a running runner or for their Take
    // The caller still holds m_Mutex, so the new runner cannot lower this count before it is
    // raised.
    ++m_ActiveRunners;
    m_Runners.push_back(std::move(runner));
    m_RunnerIds.push_back(id);
}

// A surface that is already queued keeps its first picture, and the new bytes are ignored.
void CPictureDecoder::Queue(const CSurface* surface, const CPathString& fileName, std::span<const uint8_t> bytes)
{
    std::unique_lock lock(m_Mutex);
    if (FindLocked(surface) != m_Pictures.end())
        return;
    auto picture = std::make_unique<SPicture>();
    picture->surface = surface;
    picture->fileName = fileName;
    picture->bytes.assign(bytes.begin(), bytes.end());
    m_Pictures.push_back(std::move(picture));
    WakeRunnerLocked();
}

std::vector<std::unique_ptr<CPictureDecoder::SPicture>>::iterator CPictureDecoder::FindLocked(const CSurface* surface)
{
    return std::find_if(m_Pictures.begin(), m_Pictures.end(),
                        [surface](const std::unique_ptr<SPicture>& picture) { return picture->surface == surface; });
}

bool CPictureDecoder::IsQueued(const CSurface* surface) const
{
    const std::lock_guard lock(m_Mutex);
    return std::any_of(m_Pictures.begin(), m_Pictures.end(),
                       [surface](const std::unique_ptr<SPicture>& picture) { return picture->surface == surface; });
}

// Returns once the picture is Done. Decoding a waiting one here means that the caller never
// depends on a free worker.
void CPictureDecoder::SettleLocked(std::unique_lock<std::mutex>& lock, SPicture& picture)
{
    if (picture.state == EState::Waiting)
        DecodeUnlocked(lock, picture);
    m_Done.wait(lock, [&picture] { return picture.state == EState::Done; });
}

bool CPictureDecoder::Take(const CSurface* surface, imagelib::CDecodedImage& out)
{
    std::unique_lock lock(m_Mutex);
    auto found = FindLocked(surface);
    if (found == m_Pictures.end())
        return false;
    SPicture& picture = **found;
    SettleLocked(lock, picture);
    const bool ok = picture.ok;
    if (ok)
        out = std::move(picture.decoded);
    // Looked up again because the list may have changed while the lock was open, which makes the
    // earlier iterator unusable.
    m_Pictures.erase(FindLocked(surface));
    return ok;
}

void CPictureDecoder::Forget(const CSurface* surface)
{
    std::unique_lock lock(m_Mutex);
    auto found = FindLocked(surface);
    if (found == m_Pictures.end())
        return;
    // A worker is still writing into a running picture, so it can be erased only after that ends.
    if ((*found)->state == EState::Running)
        m_Done.wait(lock, [&] { return (*FindLocked(surface))->state == EState::Done; });
    m_Pictures.erase(FindLocked(surface));
}

} // namespace vx::graphics
