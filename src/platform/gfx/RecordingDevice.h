#pragma once

#include "platform/gfx/Device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform::gfx
{

// A device that draws nothing: it logs every call with its arguments, keeps the vertices of each draw and
// the bytes of each upload, and keeps texture contents so that locks and read-backs answer as on a real
// device. For tests.
class RecordingDevice final : public Device
{
public:
    struct Record
    {
        std::string call;
        std::vector<uint64_t> args;
        std::vector<uint8_t> bytes; // vertices of a draw, the level of an upload

        std::string ToString() const; // "SetRenderState(19, 5)"
    };

    explicit RecordingDevice(Direct3D& direct3D);
    ~RecordingDevice() override;

    const std::vector<Record>& Records() const { return m_Records; }
    void ClearRecords() { m_Records.clear(); }
    // Every record of one call, in order.
    std::vector<Record> RecordsOf(std::string_view call) const;
    size_t CountOf(std::string_view call) const;

    // GetData answers False this many times per issued query before the query completes.
    void SetQueryPolls(uint32_t polls) { m_QueryPolls = polls; }

    std::vector<uint8_t> CaptureSurface(Surface&) override { return {}; }

private:
    void Trace(std::string_view call, std::initializer_list<uint64_t> args) override;
    void GetDrawableSize(uint32_t* width, uint32_t* height) override;
    HResult BackendResize(uint32_t width, uint32_t height) override;
    void BackendDraw(PrimitiveType type, uint32_t primitiveCount, uint32_t vertexCount,
                     const uint8_t* vertices) override;
    void BackendClear(uint32_t color) override;
    HResult BackendPresent() override;
    std::unique_ptr<BackendObject> BackendCreateTexture(const Texture& texture) override;
    void BackendUpload(Texture& texture, const uint8_t* level) override;
    void BackendDownload(const Texture& texture, uint8_t* level) override;
    void BackendReadBgra8(const Texture& texture, uint8_t* pixels) override;
    std::unique_ptr<BackendObject> BackendCreateShader(const Shader& shader) override;
    std::unique_ptr<BackendObject> BackendCreateQuery() override;
    void BackendIssue(Query& query) override;
    bool BackendQueryDone(Query& query, bool flush) override;
    uint32_t BackendMaxTextureSize() override;

    std::vector<Record> m_Records;
    uint32_t m_QueryPolls = 0;
};

} // namespace vx::platform::gfx
