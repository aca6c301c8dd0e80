/*
 * Shared vocabulary of the graphics device layer: result codes, flags, enumerations and small
 * plain structs that callers fill in or read back. A result carries its outcome in its sign, which
 * Failed and Succeeded test. Flag constants are single bits to be combined with OR, while the
 * scoped enums need an explicit cast before they can be stored as plain integers. The structs
 * start from defaults, so a caller sets just the fields that matter to it.
 */
#pragma once

// Values of the Direct3D-9-shaped device layer. Every number keeps the value Direct3D 9 gives it, so that
// results read the same in logs and state values can be stored and compared as plain integers.

#include <cstdint>

namespace vx::platform::gfx
{

using HResult = int32_t;

constexpr HResult Ok = 0;
// A success code despite its name: Succeeded(False) is true, so compare with Ok where the two must
// be told apart.
constexpr HResult False = 1;
// The top bit is set, so the cast turns each of these error values into a negative number.
constexpr HResult ErrDeviceLost = static_cast<HResult>(0x88760868u);
constexpr HResult ErrDeviceNotReset = static_cast<HResult>(0x88760869u);
constexpr HResult ErrNotAvailable = static_cast<HResult>(0x8876086Au);
constexpr HResult ErrInvalidCall = static_cast<HResult>(0x8876086Cu);
constexpr HResult ErrOutOfVideoMemory = static_cast<HResult>(0x8876017Cu);
constexpr HResult ErrDriverInternal = static_cast<HResult>(0x88760827u);

constexpr bool Failed(HResult result)
{
    return result < 0;
}
constexpr bool Succeeded(HResult result)
{
    return result >= 0;
}

constexpr uint32_t SdkVersion = 32;
constexpr uint32_t AdapterDefault = 0;

enum class DeviceType : uint32_t
{
    Hal = 1,
};

constexpr uint32_t CreateSoftwareVertexProcessing = 0x20;

enum class Format : uint32_t
{
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    // The four characters in memory order on a little-endian machine: 0x44 'D', 0x58 'X', 0x54
    // 'T', 0x31 '1'.
    Dxt1 = 0x31545844, // "DXT1"
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

enum class Pool : uint32_t
{
    Default = 0,
    Managed = 1,
};

constexpr uint32_t UsageRenderTarget = 0x1;

// A read-only lock skips the upload at unlock; a discarding lock leaves the copy undefined, so the
// caller must write all of it.
constexpr uint32_t LockReadOnly = 0x10;
constexpr uint32_t LockNoSysLock = 0x800;
constexpr uint32_t LockDiscard = 0x2000;

constexpr uint32_t ClearTarget = 0x1;

enum class SwapEffect : uint32_t
{
    Discard = 1,
};

constexpr uint32_t PresentIntervalImmediate = 0x80000000u;

// Position with reciprocal w, diffuse, specular and one pair of texture coordinates: 32 bytes.
constexpr uint32_t FvfXyzrhwDiffuseSpecularTex1 = 0x1C4;
// Four position floats (16 bytes), two packed colours (4 each) and two coordinate floats (8) make
// 32; a vertex struct must match this without padding.
constexpr uint32_t FvfXyzrhwDiffuseSpecularTex1Size = 32;

enum class PrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// The numbers are sparse: a table indexed directly by state needs 213 slots to reach
// DestBlendAlpha.
enum class RenderState : uint32_t
{
    ZEnable = 7,
    ZWriteEnable = 14,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    SpecularEnable = 29,
    Clipping = 136,
    Lighting = 137,
    SeparateAlphaBlendEnable = 206,
    SrcBlendAlpha = 207,
    DestBlendAlpha = 208,
};

enum class Blend : uint32_t
{
    Zero = 1,
    One = 2,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
};

enum class Cull : uint32_t
{
    None = 1,
    Cw = 2,
    Ccw = 3,
};

enum class TextureStageState : uint32_t
{
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
};

enum class TextureOp : uint32_t
{
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
};

enum class TextureArg : uint32_t
{
    Diffuse = 0,
    Current = 1,
    Texture = 2,
};

enum class SamplerState : uint32_t
{
    AddressU = 1,
    AddressV = 2,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
};

enum class TextureAddress : uint32_t
{
    Wrap = 1,
    Clamp = 3,
};

enum class TextureFilter : uint32_t
{
    None = 0,
    Point = 1,
    Linear = 2,
};

enum class QueryType : uint32_t
{
    Event = 8,
};

constexpr uint32_t IssueEnd = 0x1;
constexpr uint32_t GetDataFlush = 0x1;

// Texture stages (and samplers) the device offers.
constexpr uint32_t StageCount = 2;

struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::X8R8G8B8;

    // Refresh rate and format count too, so the same size at 60 and 75 Hz compares unequal.
    bool operator==(const DisplayMode&) const = default;
};

struct Caps
{
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
};

struct PresentParameters
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    uint32_t backBufferCount = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    uint32_t deviceWindow = 0; // SDL window id
    bool windowed = true;
    uint32_t presentationInterval = 0;
};

struct LockedRect
{
    // Bytes from the start of one row to the next; step by this, not by width times texel size.
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc
{
    Format format = Format::Unknown;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0;
    uint32_t height = 0;
};

} // namespace vx::platform::gfx
