/*
 * Answers the device's backend calls from memory, without rendering. Each texture's level is a
 * byte vector in its own format, which uploads overwrite and read-backs copy or convert. Draws and
 * uploads attach their bytes to the newest record, so Trace must have added one before either
 * runs. Queries finish after a set number of polls instead of real work.
 */
#include "platform/gfx/RecordingDevice.h"

#include "platform/gfx/Direct3D.h"
#include "platform/gfx/PixelFormat.h"

#include <algorithm>

namespace vx::platform::gfx
{
namespace
{

struct RecordedTexture final : BackendObject
{
    std::vector<uint8_t> level;
};

struct RecordedQuery final : BackendObject
{
    uint32_t pollsLeft = 0;
};

struct RecordedShader final : BackendObject
{
};

constexpr uint32_t s_MaxTextureSize = 16384;

} // namespace

// Arguments print in decimal; a call without any keeps its empty brackets.
std::string RecordingDevice::Record::ToString() const
{
    std::string text = call + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        text += (i ? ", " : "") + std::to_string(args[i]);
    }
    return text + ")";
}

RecordingDevice::RecordingDevice(Direct3D& direct3D) : Device(direct3D) {}

RecordingDevice::~RecordingDevice()
{
    // Has to happen in this destructor: once the base destructor runs, virtual calls no longer
    // reach this class's overrides.
    ReleaseBindings();
}

// The records are copies, so they outlive ClearRecords and later calls.
std::vector<RecordingDevice::Record> RecordingDevice::RecordsOf(std::string_view call) const
{
    std::vector<Record> found;
    std::copy_if(m_Records.begin(), m_Records.end(), std::back_inserter(found),
                 [call](const Record& record) { return record.call == call; });
    return found;
}

size_t RecordingDevice::CountOf(std::string_view call) const
{
    return static_cast<size_t>(std::count_if(m_Records.begin(), m_Records.end(),
                                             [call](const Record& record) { return record.call == call; }));
}

void RecordingDevice::Trace(std::string_view call, std::initializer_list<uint64_t> args)
{
    // The bytes start empty; BackendDraw and BackendUpload fill them in afterwards.
    m_Records.push_back({std::string(call), std::vector<uint64_t>(args), {}});
}

void RecordingDevice::GetDrawableSize(uint32_t* width, uint32_t* height)
{
    *width = Config().drawableWidth;
    *height = Config().drawableHeight;
}

HResult RecordingDevice::BackendResize(uint32_t, uint32_t)
{
    return Ok;
}

void RecordingDevice::BackendDraw(PrimitiveType, uint32_t, uint32_t vertexCount, const uint8_t* vertices)
{
    // Copies the vertices, so the caller may reuse its buffer. The log must not be empty here.
    m_Records.back().bytes.assign(vertices, vertices + static_cast<size_t>(vertexCount) *
                                                           FvfXyzrhwDiffuseSpecularTex1Size);
}

void RecordingDevice::BackendClear(uint32_t) {}

HResult RecordingDevice::BackendPresent()
{
    return Ok;
}

std::unique_ptr<BackendObject> RecordingDevice::BackendCreateTexture(const Texture& texture)
{
    auto recorded = std::make_unique<RecordedTexture>();
    // The size fixed here is what every later upload and download copies, so callers' buffers must
    // be at least that long. New textures read back as zeros.
    recorded->level.assign(
        LayoutOf(texture.Desc().format, texture.Desc().width, texture.Desc().height).Size(), 0);
    return recorded;
}

void RecordingDevice::BackendUpload(Texture& texture, const uint8_t* level)
{
    std::vector<uint8_t>& kept = texture.BackendAs<RecordedTexture>().level;
    std::copy(level, level + kept.size(), kept.begin());
    // The record gets its own copy, so a later upload to the same texture leaves it unchanged.
    m_Records.back().bytes = kept;
}

void RecordingDevice::BackendDownload(const Texture& texture, uint8_t* level)
{
    const std::vector<uint8_t>& kept = texture.BackendAs<RecordedTexture>().level;
    std::copy(kept.begin(), kept.end(), level);
}

void RecordingDevice::BackendReadBgra8(const Texture& texture, uint8_t* pixels)
{
    const SurfaceDesc& desc = texture.Desc();
    // Converts from the stored format on each call; pixels must have room for width * height * 4
    // bytes.
    ConvertToBgra8(desc.format, desc.width, desc.height, texture.BackendAs<RecordedTexture>().level.data(),
                   pixels);
}

std::unique_ptr<BackendObject> RecordingDevice::BackendCreateShader(const Shader&)
{
    return std::make_unique<RecordedShader>();
}

std::unique_ptr<BackendObject> RecordingDevice::BackendCreateQuery()
{
    return std::make_unique<RecordedQuery>();
}

void RecordingDevice::BackendIssue(Query& query)
{
    // Issuing again restarts the count. A later SetQueryPolls affects only queries issued after
    // it.
    query.BackendAs<RecordedQuery>().pollsLeft = m_QueryPolls;
}

bool RecordingDevice::BackendQueryDone(Query& query, bool)
{
    uint32_t& polls = query.BackendAs<RecordedQuery>().pollsLeft;
    // With 2 polls set, the answers are false, false, true, and then true until the next issue.
    // The flush argument changes nothing.
    if (polls == 0)
    {
        return true;
    }
    --polls;
    return false;
}

uint32_t RecordingDevice::BackendMaxTextureSize()
{
    return s_MaxTextureSize;
}

} // namespace vx::platform::gfx
