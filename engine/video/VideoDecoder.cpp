/*
 * Demuxes and decodes one file with FFmpeg. The constructor opens the container, picks the video
 * stream, opens its codec and sizes the RGBA buffer. DecodeNext then leaves one frame in _frame
 * with its time, and ConvertToRgba scales that frame into _rgba, so it has to run before the next
 * DecodeNext. DecodeAudio shares none of this state: it opens the file with contexts of its own
 * and returns the track in one piece. Both paths poll a deadline through FFmpeg's interrupt
 * callback.
 */
#include "engine/video/VideoDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>

namespace Engine
{

namespace
{

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The containers of the house-ad creatives (MP4 or QuickTime, WebM or Matroska), read only from the
// local file: a playlist, a concatenation list or an image sequence must not send the demuxer to
// other files or onto the network.
constexpr const char* AllowedFormats = "mov,mp4,matroska,webm";
constexpr const char* AllowedProtocols = "file";

} // namespace

// FFmpeg polls this during blocking reads, and a nonzero result makes the read give up with an
// error. The constructor also calls it after a failure, to tell a timeout from a bad file.
int VideoDecoder::Interrupt(void* self)
{
    return std::chrono::steady_clock::now() > static_cast<VideoDecoder*>(self)->_deadline.load() ? 1 : 0;
}

VideoDecoder::VideoDecoder(const std::filesystem::path& path, std::chrono::steady_clock::time_point deadline)
    : _deadline(deadline)
{
    try
    {
        // Allocated by hand so that the callback is in place before the open, whose own reads it
        // must cover.
        _format = avformat_alloc_context();
        _format->interrupt_callback.callback = &VideoDecoder::Interrupt;
        _format->interrupt_callback.opaque = this;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", AllowedProtocols, 0);
        av_dict_set(&options, "format_whitelist", AllowedFormats, 0);
        // "file:" keeps a colon in the path from naming a protocol.
        std::string url = "file:" + path.string();
        int result = avformat_open_input(&_format, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (result < 0)
        {
            _format = nullptr; // freed by the failed open
            // The clock is asked before the error code is looked at, since an interrupted open
            // also comes back as an error.
            if (Interrupt(this))
                throw std::runtime_error("prepare timed out");
            // A container off the list ends as EINVAL, one no demuxer knows as INVALIDDATA.
            if (result == AVERROR_INVALIDDATA || result == AVERROR(EINVAL))
                throw std::runtime_error("not a video: only MP4, QuickTime, WebM and Matroska files are played");
            throw std::runtime_error("cannot open: " + AvError(result));
        }
        result = avformat_find_stream_info(_format, nullptr);
        if (result < 0)
            throw std::runtime_error(Interrupt(this) ? "prepare timed out" : "no stream info: " + AvError(result));
        const AVCodec* decoder = nullptr;
        _stream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (_stream < 0 || decoder == nullptr)
            throw std::runtime_error("not a video: no decodable video stream");
        AVStream* stream = _format->streams[_stream];
        _codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(_codec, stream->codecpar);
        result = avcodec_open2(_codec, decoder, nullptr);
        if (result < 0)
            throw std::runtime_error("cannot open the decoder: " + AvError(result));
        _width = _codec->width;
        _height = _codec->height;
        // Bounded before the buffer is sized: 8192 by 8192 at 4 bytes a pixel is 268,435,456 bytes
        // at most.
        if (_width <= 0 || _height <= 0 || _width > 8192 || _height > 8192)
            throw std::runtime_error("not a video: bad frame size");
        // Seconds per timestamp tick: with a time base of 1/90000, a pts of 180000 becomes 2.0
        // seconds.
        _timeBase = av_q2d(stream->time_base);
        AVRational rate = av_guess_frame_rate(_format, stream, nullptr);
        _frameRate = rate.den != 0 ? av_q2d(rate) : 30.0;
        _frame = av_frame_alloc();
        _packet = av_packet_alloc();
        _rgba.resize(static_cast<size_t>(_width) * _height * 4);
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so whatever was opened so far is
        // released here.
        Release();
        throw;
    }
}

VideoDecoder::~VideoDecoder()
{
    Release();
}

// Also runs on a half-built decoder: the FFmpeg free functions used here accept members that are
// still null.
void VideoDecoder::Release()
{
    sws_freeContext(_scale);
    _scale = nullptr;
    av_packet_free(&_packet);
    av_frame_free(&_frame);
    avcodec_free_context(&_codec);
    if (_format != nullptr)
        avformat_close_input(&_format);
}

// The codec is asked for a frame first and fed a packet only when it answers EAGAIN, so frames it
// has buffered come out before more of the file is read. _packetHeld and _flushing carry the
// feeding state from one call to the next.
bool VideoDecoder::DecodeNext()
{
    while (true)
    {
        int result = avcodec_receive_frame(_codec, _frame);
        if (result == 0)
        {
            int64_t pts = _frame->best_effort_timestamp;
            // A frame without a timestamp is placed one frame length after the previous one: at 25
            // frames a second, 0.40 is followed by 0.44.
            _frameTime = pts == AV_NOPTS_VALUE ? _frameTime + 1.0 / _frameRate : pts * _timeBase;
            return true;
        }
        if (result == AVERROR_EOF)
            return false;
        if (result != AVERROR(EAGAIN))
            return false;
        if (_flushing)
            return false;
        if (!_packetHeld)
        {
            result = av_read_frame(_format, _packet);
            if (result < 0)
            {
                // A read error is handled like the end of the file: the null packet puts the codec
                // into draining, and the frames still inside it are returned first.
                _flushing = true;
                avcodec_send_packet(_codec, nullptr);
                continue;
            }
            if (_packet->stream_index != _stream)
            {
                av_packet_unref(_packet);
                continue;
            }
            _packetHeld = true;
        }
        // A full decoder refuses the packet: keep it and take a frame out first.
        if (avcodec_send_packet(_codec, _packet) == AVERROR(EAGAIN))
            continue;
        av_packet_unref(_packet);
        _packetHeld = false;
    }
}

void VideoDecoder::ConvertToRgba()
{
    // The output keeps the size found at opening, so a frame of another size is scaled and _rgba
    // never needs resizing. The cached context is reused while size and format stay the same and
    // replaced when they change.
    _scale = sws_getCachedContext(_scale, _frame->width, _frame->height, static_cast<AVPixelFormat>(_frame->format),
                                  _width, _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (_scale == nullptr)
        return;
    uint8_t* planes[1] = {_rgba.data()};
    int strides[1] = {_width * 4};
    sws_scale(_scale, _frame->data, _frame->linesize, 0, _frame->height, planes, strides);
}

void VideoDecoder::Rewind()
{
    av_seek_frame(_format, _stream, 0, AVSEEK_FLAG_BACKWARD);
    // Seeking moves only the demuxer. The flush drops the codec's buffered frames and ends its
    // draining state, without which it would refuse new packets; a held packet belongs to the old
    // position and goes too.
    avcodec_flush_buffers(_codec);
    _flushing = false;
    if (_packetHeld)
        av_packet_unref(_packet);
    _packetHeld = false;
    _frameTime = 0.0;
}

std::optional<DecodedAudio> VideoDecoder::DecodeAudio(const std::filesystem::path& path,
                                                      std::chrono::steady_clock::time_point deadline)
{
    // Owns the FFmpeg objects, so each return and throw below frees them through the destructor.
    struct Reader
    {
        std::chrono::steady_clock::time_point Deadline;
        AVFormatContext* Format = nullptr;
        AVCodecContext* Codec = nullptr;
        SwrContext* Resample = nullptr;
        AVFrame* Frame = av_frame_alloc();
        AVPacket* Packet = av_packet_alloc();
        ~Reader()
        {
            swr_free(&Resample);
            avcodec_free_context(&Codec);
            avformat_close_input(&Format);
            av_frame_free(&Frame);
            av_packet_free(&Packet);
        }
        static int Interrupt(void* self)
        {
            return std::chrono::steady_clock::now() > static_cast<Reader*>(self)->Deadline ? 1 : 0;
        }
    } reader{deadline};
    reader.Format = avformat_alloc_context();
    reader.Format->interrupt_callback.callback = &Reader::Interrupt;
    reader.Format->interrupt_callback.opaque = &reader;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", AllowedProtocols, 0);
    av_dict_set(&options, "format_whitelist", AllowedFormats, 0);
    std::string url = "file:" + path.string();
    int result = avformat_open_input(&reader.Format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
    {
        reader.Format = nullptr;
        throw std::runtime_error("cannot open: " + AvError(result));
    }
    if ((result = avformat_find_stream_info(reader.Format, nullptr)) < 0)
        throw std::runtime_error("no stream info: " + AvError(result));
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(reader.Format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr)
        return std::nullopt;
    reader.Codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(reader.Codec, reader.Format->streams[stream]->codecpar);
    if ((result = avcodec_open2(reader.Codec, decoder, nullptr)) < 0)
        throw std::runtime_error("cannot open the audio decoder: " + AvError(result));
    const int rate = reader.Codec->sample_rate;
    if (rate <= 0 || rate > 192000)
        throw std::runtime_error("bad audio sample rate");
    DecodedAudio audio;
    // More than two channels are mixed down to stereo while the rate is kept: six channels at
    // 48000 Hz become two at 48000 Hz.
    audio.Channels = reader.Codec->ch_layout.nb_channels >= 2 ? 2 : 1;
    audio.Frequency = rate;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, audio.Channels);
    if (swr_alloc_set_opts2(&reader.Resample, &outLayout, AV_SAMPLE_FMT_S16, rate, &reader.Codec->ch_layout,
                            reader.Codec->sample_fmt, rate, 0, nullptr) < 0 ||
        swr_init(reader.Resample) < 0)
        throw std::runtime_error("cannot convert the audio");
    // Counts the samples of all channels: stereo at 48000 Hz gives 120 * 48000 * 2 = 11,520,000.
    const size_t limit = static_cast<size_t>(MaxAudioSeconds) * rate * audio.Channels;
    auto drain = [&]
    {
        while (avcodec_receive_frame(reader.Codec, reader.Frame) == 0)
        {
            // This is an upper bound, so Samples grows to it and is then cut back to what was
            // really written. In stereo, a bound of 1056 with 1024 converted grows the vector by
            // 2112 and leaves it 2048 longer.
            const int capacity = swr_get_out_samples(reader.Resample, reader.Frame->nb_samples);
            size_t start = audio.Samples.size();
            audio.Samples.resize(start + static_cast<size_t>(std::max(capacity, 0)) * audio.Channels);
            uint8_t* out = reinterpret_cast<uint8_t*>(audio.Samples.data() + start);
            int converted =
                swr_convert(reader.Resample, &out, capacity, const_cast<const uint8_t**>(reader.Frame->extended_data),
                            reader.Frame->nb_samples);
            audio.Samples.resize(start + static_cast<size_t>(std::max(converted, 0)) * audio.Channels);
            av_frame_unref(reader.Frame);
        }
    };
    // Checking the limit between packets stops a long track early; the last packet may overshoot,
    // which the trim after the final drain removes.
    while (audio.Samples.size() < limit && av_read_frame(reader.Format, reader.Packet) >= 0)
    {
        if (reader.Packet->stream_index == stream && avcodec_send_packet(reader.Codec, reader.Packet) == 0)
            drain();
        av_packet_unref(reader.Packet);
    }
    // An interrupted read ends the loop just as the end of the file does, so the clock tells a
    // cut-off track from a complete one.
    if (Reader::Interrupt(&reader))
        throw std::runtime_error("prepare timed out");
    avcodec_send_packet(reader.Codec, nullptr);
    drain();
    if (audio.Samples.size() > limit)
        audio.Samples.resize(limit);
    // An audio stream that yields no samples is reported like a file without audio.
    if (audio.Samples.empty())
        return std::nullopt;
    return audio;
}

} // namespace Engine
