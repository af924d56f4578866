#pragma once
// Writes a small MP4 (MPEG-4 part 2 in an MP4 container) with FFmpeg for tests and benches: each
// frame is filled with one colour from the list, in turn. Throws std::runtime_error on failure.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace TestSupport
{

inline void WriteTestVideo(const std::filesystem::path& path, int width, int height, int frames, int fps,
                           const std::vector<std::array<uint8_t, 3>>& colours)
{
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0)
        throw std::runtime_error("no mp4 muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr)
        throw std::runtime_error("no mpeg4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, fps};
    context->framerate = AVRational{fps, 1};
    context->gop_size = 4;
    context->bit_rate = 400000;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0)
        throw std::runtime_error("cannot open the encoder");
    avcodec_parameters_from_context(stream->codecpar, context);
    stream->time_base = context->time_base;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        throw std::runtime_error("cannot write " + path.string());
    // Without an edit list every written frame is read back.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "use_editlist", "0", 0);
    int header = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (header < 0)
        throw std::runtime_error("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    SwsContext* scale = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                       nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&]
    {
        while (avcodec_receive_packet(context, packet) == 0)
        {
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; i < frames; ++i)
    {
        const auto& colour = colours[static_cast<size_t>(i) % colours.size()];
        for (size_t p = 0; p < rgb.size(); p += 3)
        {
            rgb[p] = colour[0];
            rgb[p + 1] = colour[1];
            rgb[p + 2] = colour[2];
        }
        av_frame_make_writable(frame);
        const uint8_t* planes[1] = {rgb.data()};
        int strides[1] = {width * 3};
        sws_scale(scale, planes, strides, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        avcodec_send_frame(context, frame);
        drain();
    }
    avcodec_send_frame(context, nullptr);
    drain();
    av_write_trailer(format);
    av_packet_free(&packet);
    sws_freeContext(scale);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

} // namespace TestSupport
