/*
 * Turns I420 pictures into VP8 frames through libvpx. The constructor opens the codec and
 * allocates one image, and Encode copies each picture into that image, submits it and gathers the
 * packets that come out. Codec, image and time stamp carry over between calls, so pictures must
 * come in stream order and have the size given to the constructor.
 */
#include "Vp8Encoder.h"

#include <vpx/vp8cx.h>

#include <cstring>
#include <stdexcept>

namespace vx::tools::art
{

void WriteImage(const SI420Picture& picture, vpx_image_t& image)
{
    for (uint32_t row = 0; row < picture.height; ++row)
        std::memcpy(image.planes[VPX_PLANE_Y] + row * image.stride[VPX_PLANE_Y],
                    &picture.y[size_t{row} * picture.width], picture.width);
    // Chroma halves round up, so a 5 x 5 picture has three rows of three bytes in each chroma
    // plane.
    for (uint32_t row = 0; row < (picture.height + 1) / 2; ++row)
    {
        const size_t source = size_t{row} * picture.ChromaWidth();
        std::memcpy(image.planes[VPX_PLANE_U] + row * image.stride[VPX_PLANE_U], &picture.u[source],
                    picture.ChromaWidth());
        std::memcpy(image.planes[VPX_PLANE_V] + row * image.stride[VPX_PLANE_V], &picture.v[source],
                    picture.ChromaWidth());
    }
}

CVp8Encoder::CVp8Encoder(uint32_t width, uint32_t height, uint32_t kilobitsPerSecond, Speed speed)
    : m_Deadline(speed == RealTime ? VPX_DL_REALTIME : VPX_DL_GOOD_QUALITY)
{
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw std::runtime_error("vp8 encoder configuration");
    config.g_w = width;
    config.g_h = height;
    config.g_threads = 1;
    config.g_lag_in_frames = 0;
    config.g_timebase = {1, 1000};
    config.rc_target_bitrate = kilobitsPerSecond;
    // Otherwise the rate control could skip a picture and Encode would return nothing for it.
    config.rc_dropframe_thresh = 0;
    config.kf_mode = VPX_KF_DISABLED;
    if (vpx_codec_enc_init(&m_Codec, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw std::runtime_error("vp8 encoder");
    m_Image = vpx_img_alloc(nullptr, VPX_IMG_FMT_I420, width, height, 16);
}

CVp8Encoder::~CVp8Encoder()
{
    vpx_img_free(m_Image);
    vpx_codec_destroy(&m_Codec);
}

std::vector<uint8_t> CVp8Encoder::Encode(const SI420Picture& picture, bool key)
{
    WriteImage(picture, *m_Image);
    // Time stamps must rise from call to call, hence the counter.
    if (vpx_codec_encode(&m_Codec, m_Image, m_Pts++, 1, key ? VPX_EFLAG_FORCE_KF : 0, m_Deadline) !=
        VPX_CODEC_OK)
        throw std::runtime_error("vp8 encode");

    std::vector<uint8_t> frame;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&m_Codec, &iterator))
    {
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
            continue;
        // The buffer belongs to the codec and lasts until its next call, so the bytes are copied
        // out.
        const auto* bytes = static_cast<const uint8_t*>(packet->data.frame.buf);
        frame.insert(frame.end(), bytes, bytes + packet->data.frame.sz);
    }
    return frame;
}

} // namespace vx::tools::art
