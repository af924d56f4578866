/*
 * Encodes a clip in one call and leaves a finished file at the given path. Setup runs in a fixed
 * order, because the muxer needs the parameters of each opened encoder before it writes the
 * header: container, video encoder, optional audio encoder, output file, header. Then each picture
 * is painted in RGB, converted to YUV, encoded, and its packets are written as they come out. The
 * tone is encoded after the last picture through the same packet object, and the trailer completes
 * the file before the contexts are freed.
 */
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
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace TestSupport
{

inline void WriteTestVideo(const std::filesystem::path& path, int width, int height, int frames, int fps,
                           const std::vector<std::array<uint8_t, 3>>& colours, bool withTone = false)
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
    // One tick lasts one frame, so a frame's index serves as its timestamp: at 10 fps frame 3 has
    // pts 3, which is 0.3 s.
    context->time_base = AVRational{1, fps};
    context->framerate = AVRational{fps, 1};
    context->gop_size = 4;
    context->bit_rate = 400000;
    // Such a container keeps the codec's setup data in its own header, not in the packets. The
    // flag has to be set before the encoder is opened, since that is when the data is produced.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0)
        throw std::runtime_error("cannot open the encoder");
    // Copied only after the open, so that the setup data made by the encoder comes along.
    avcodec_parameters_from_context(stream->codecpar, context);
    // Only a wish: writing the header may put another time base in its place, which is why the
    // packets are rescaled below.
    stream->time_base = context->time_base;
    // A 440 Hz mono tone over the video's length, as AAC, when asked for.
    AVStream* audioStream = nullptr;
    AVCodecContext* audio = nullptr;
    if (withTone)
    {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr)
            throw std::runtime_error("no aac encoder");
        audioStream = avformat_new_stream(format, nullptr);
        audio = avcodec_alloc_context3(aac);
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = 22050;
        // With one channel, the planar float samples all lie in data[0].
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = 64000;
        audio->time_base = AVRational{1, audio->sample_rate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(audio, aac, nullptr) < 0)
            throw std::runtime_error("cannot open the audio encoder");
        avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;
    }
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        throw std::runtime_error("cannot write " + path.string());
    // Without an edit list every written frame is read back.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "use_editlist", "0", 0);
    int header = avformat_write_header(format, &options);
    // The call above leaves the options it did not use in the dictionary, so it is freed before
    // the result is looked at.
    av_dict_free(&options);
    if (header < 0)
        throw std::runtime_error("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = width;
    frame->height = height;
    // The buffer's size follows from the format, width and height set above.
    av_frame_get_buffer(frame, 0);
    SwsContext* scale = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                       nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    AVPacket* packet = av_packet_alloc();
    // A frame sent may yield no packet or several, so this takes packets until the encoder has
    // none left. Writing hands over the packet's data and leaves it blank, so one packet object
    // does for the whole file.
    auto drain = [&]
    {
        while (avcodec_receive_packet(context, packet) == 0)
        {
            // If the muxer chose 1/10240 for a 10 fps clip, pts 1 becomes 1024.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; i < frames; ++i)
    {
        // The list must not be empty. With four colours, frame 5 takes colour 1.
        const auto& colour = colours[static_cast<size_t>(i) % colours.size()];
        for (size_t p = 0; p < rgb.size(); p += 3)
        {
            rgb[p] = colour[0];
            rgb[p + 1] = colour[1];
            rgb[p + 2] = colour[2];
        }
        // The encoder may still refer to the last picture's buffer; in that case the frame gets a
        // new one before it is painted over.
        av_frame_make_writable(frame);
        const uint8_t* planes[1] = {rgb.data()};
        // The RGB rows are packed without padding, while the rows of the YUV frame may be padded
        // and bring their own line sizes.
        int strides[1] = {width * 3};
        sws_scale(scale, planes, strides, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        avcodec_send_frame(context, frame);
        drain();
    }
    // A null frame tells the encoder that no more input comes, so the next drain gets what it held
    // back.
    avcodec_send_frame(context, nullptr);
    drain();
    if (audio != nullptr)
    {
        auto drainAudio = [&]
        {
            while (avcodec_receive_packet(audio, packet) == 0)
            {
                av_packet_rescale_ts(packet, audio->time_base, audioStream->time_base);
                packet->stream_index = audioStream->index;
                av_interleaved_write_frame(format, packet);
            }
        };
        AVFrame* samples = av_frame_alloc();
        samples->format = audio->sample_fmt;
        samples->nb_samples = audio->frame_size;
        av_channel_layout_copy(&samples->ch_layout, &audio->ch_layout);
        av_frame_get_buffer(samples, 0);
        // Length in samples, widened first so the product cannot overflow an int: 22050 * 10
        // frames / 10 fps = 22050.
        const int64_t total = static_cast<int64_t>(audio->sample_rate) * frames / fps;
        // Only whole blocks are sent, so the tone may run slightly past the pictures: with blocks
        // of 1024, 22050 samples take 22 blocks, or 22528 samples.
        for (int64_t at = 0; at < total; at += audio->frame_size)
        {
            av_frame_make_writable(samples);
            auto* out = reinterpret_cast<float*>(samples->data[0]);
            // The phase comes from the position in the whole tone, not in the block, so the wave
            // runs on without a jump between blocks.
            for (int i = 0; i < audio->frame_size; ++i)
                out[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 *
                                                            static_cast<double>(at + i) / audio->sample_rate));
            samples->pts = at;
            avcodec_send_frame(audio, samples);
            drainAudio();
        }
        avcodec_send_frame(audio, nullptr);
        drainAudio();
        av_frame_free(&samples);
        avcodec_free_context(&audio);
    }
    // Writes the index of all packets, so both encoders must be drained by now and the file still
    // open.
    av_write_trailer(format);
    av_packet_free(&packet);
    sws_freeContext(scale);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

} // namespace TestSupport
