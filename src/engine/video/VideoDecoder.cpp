/*
 * Decodes a video file on a worker thread and hands pictures and sound over through two bounded
 * queues. The constructor starts Run, which opens the file and then loops in Decode, pushing RGBA
 * pictures to _items and 16-bit samples to _audio. The consumer looks with Peek and
 * NextPictureDue, takes with Pop and TakeAudio, and returns pixel buffers through Recycle. _mutex
 * guards the queues; taking from them wakes a worker waiting for room. An item with isEnd closes
 * each pass, after which the worker waits for looping or a stop.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// Sound decoded ahead is bounded too, in case a file holds long stretches of sound alone.
constexpr size_t kMaxQueuedAudioSeconds = 4;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// The FFmpeg state of one decoder. It lives on the worker's stack in Run, so every way out of Open
// or Decode frees what was opened; members not reached stay null, which the free calls accept.
struct VideoDecoder::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Seconds; subtracted from picture stamps so that a pass begins at about 0.
    double startTime = 0;
    double frameSeconds = 0;
    // Pictures decoded in this pass; goes back to 0 with lastTime on each loop.
    long index = 0;
    double lastTime = 0;
    std::vector<std::int16_t> samples;

    ~Codec() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        sws_freeContext(scaler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(std::string path, bool loop) : _path(std::move(path)), _loop(loop) {
    // Started in the body, once all members are built, because Run uses them at once.
    _thread = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so a worker between testing _stop and falling asleep cannot miss the
        // notification.
        _stop = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) _thread.join();
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

void VideoDecoder::set_loop(bool loop) {
    {
        std::lock_guard lock(_mutex);
        _loop = loop;
    }
    // Wakes a worker that waits after the end marker for looping to be turned on.
    _changed.notify_all();
}

bool VideoDecoder::Peek(bool& isEnd, double& time) const {
    std::lock_guard lock(_mutex);
    if (_items.empty()) return false;
    isEnd = _items.front().isEnd;
    time = _items.front().time;
    return true;
}

bool VideoDecoder::NextPictureDue(double time) const {
    std::lock_guard lock(_mutex);
    // Tells that the front item is outdated: with pictures at 0.00 and 0.04 queued, time 0.05
    // gives true. An end marker in second place does not count.
    return _items.size() > 1 && !_items[1].isEnd && _items[1].time <= time;
}

VideoDecoder::Item VideoDecoder::Pop() {
    Item item;
    {
        std::lock_guard lock(_mutex);
        // An empty queue gives a default Item.
        if (_items.empty()) return item;
        item = std::move(_items.front());
        _items.pop_front();
        // Cleared with the marker, or WaitFor would keep returning at once in the next pass.
        if (item.isEnd) _endQueued = false;
    }
    _changed.notify_all();
    return item;
}

void VideoDecoder::Recycle(std::vector<std::uint8_t> pixels) {
    if (pixels.empty()) return;
    std::lock_guard lock(_mutex);
    // The spare list is bounded; a surplus buffer is simply freed.
    if (_spare.size() < kQueuedPictures + 2) _spare.push_back(std::move(pixels));
}

std::vector<std::int16_t> VideoDecoder::TakeAudio() {
    std::vector<std::int16_t> taken;
    {
        std::lock_guard lock(_mutex);
        // Swapping empties the queue without copying, which lets a worker stalled in PushAudio go
        // on.
        taken.swap(_audio);
    }
    _changed.notify_all();
    return taken;
}

bool VideoDecoder::Wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
    // The caller holds the lock, so ready() may read guarded members. False means stopping, and
    // the caller must then give up its push.
    _changed.wait(lock, [&] { return _stop.load() || ready(); });
    return !_stop;
}

size_t VideoDecoder::AudioLimit() const {
    // Counts single samples: 48000 Hz in stereo gives 4 * 96000 = 384000. PushAudio tests the
    // limit before adding, so the queue can pass it by one converted block.
    return kMaxQueuedAudioSeconds * static_cast<size_t>(_info.audioFrequency * _info.audioChannels);
}

// True does not promise count items: an end marker, a failure or a full sound queue also ends the
// wait. False means the time ran out.
bool VideoDecoder::WaitFor(size_t count, double timeoutSeconds) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        // A full sound queue stalls the worker until the main thread drains it: stop waiting then too.
        State state = _state.load();
        return _items.size() >= count || _endQueued || state == State::Failed ||
               (state == State::Ready && _info.hasAudio && _audio.size() >= AudioLimit());
    });
}

bool VideoDecoder::PushPicture(Item item) {
    {
        std::unique_lock lock(_mutex);
        // The end marker waits for a slot like a picture, which keeps it behind the last one.
        if (!Wait(lock, [this] { return _items.size() < kQueuedPictures; })) return false;
        if (item.isEnd) _endQueued = true;
        _items.push_back(std::move(item));
    }
    _changed.notify_all();
    return true;
}

void VideoDecoder::PushAudio(const std::int16_t* samples, size_t count) {
    std::unique_lock lock(_mutex);
    if (!Wait(lock, [&] { return _audio.size() < AudioLimit(); })) return;
    _audio.insert(_audio.end(), samples, samples + count);
}

void VideoDecoder::Run() {
    // Failures reach the game's log through the player; FFmpeg's own lines would repeat them.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    Codec codec;
    if (!Open(codec)) {
        {
            std::lock_guard lock(_mutex);
            _state = State::Failed;
        }
        _changed.notify_all();
        return;
    }
    // Published after Open has filled _info, which is not written again, so a thread that sees
    // Ready can read it.
    _state = State::Ready;
    Decode(codec);
}

bool VideoDecoder::Open(Codec& c) {
    // Stores the message and returns false, so a failing step can leave in one statement.
    auto fail = [this](std::string message) {
        std::lock_guard lock(_mutex);
        _error = std::move(message);
        return false;
    };
    int result = avformat_open_input(&c.format, _path.c_str(), nullptr, nullptr);
    if (result < 0) return fail("cannot be opened (" + AvError(result) + ")");
    if ((result = avformat_find_stream_info(c.format, nullptr)) < 0)
        return fail("holds no readable streams (" + AvError(result) + ")");
    c.videoStream = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (c.videoStream < 0) return fail("holds no video stream");

    // Serves both streams. On false the context may already be allocated; it is freed below for
    // sound, or by the Codec destructor.
    auto openDecoder = [&](int index, AVCodecContext*& context) {
        const AVCodecParameters* parameters = c.format->streams[index]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        if (!decoder) return false;
        context = avcodec_alloc_context3(decoder);
        if (!context || avcodec_parameters_to_context(context, parameters) < 0) return false;
        context->thread_count = 2;
        return avcodec_open2(context, decoder, nullptr) >= 0;
    };
    if (!openDecoder(c.videoStream, c.video)) return fail("has a video format that cannot be decoded");
    if (c.video->width <= 0 || c.video->height <= 0 || c.video->pix_fmt == AV_PIX_FMT_NONE)
        return fail("has pictures of no size");
    // Accurate rounding also keeps the converter off its fast path, which leaves the last
    // columns of a picture whose width is no multiple of 8 unwritten.
    c.scaler =
        sws_getContext(c.video->width, c.video->height, c.video->pix_fmt, c.video->width, c.video->height,
                       AV_PIX_FMT_RGBA, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!c.scaler) return fail("has pictures that cannot be converted");

    AVStream* stream = c.format->streams[c.videoStream];
    AVRational rate = av_guess_frame_rate(c.format, stream, nullptr);
    _info.width = c.video->width;
    _info.height = c.video->height;
    // A file without a usable rate counts as 25 pictures a second, so the division below is never
    // by zero.
    _info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    c.frameSeconds = 1.0 / _info.frameRate;
    // Stamps count in units of time_base: 126000 at 1/90000 is 1.4 seconds.
    c.startTime = stream->start_time != AV_NOPTS_VALUE
                      ? static_cast<double>(stream->start_time) * av_q2d(stream->time_base)
                      : 0;
    // The video stream's own length is preferred to the container's. In the count estimated from
    // it, 0.01 makes up for rounding: 249.999 floors to 250, not 249.
    if (stream->duration != AV_NOPTS_VALUE)
        _info.length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (c.format->duration != AV_NOPTS_VALUE)
        _info.length = static_cast<double>(c.format->duration) / AV_TIME_BASE;
    // Without a count in the file, an estimate; the container's length may include a longer sound track.
    _info.frameCount = stream->nb_frames > 0
                           ? static_cast<long>(stream->nb_frames)
                           : static_cast<long>(std::floor(_info.length * _info.frameRate + 0.01));

    // Sound is optional: a track that cannot be decoded leaves the video silent.
    c.audioStream = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, c.videoStream, nullptr, 0);
    if (c.audioStream >= 0 && openDecoder(c.audioStream, c.audio)) {
        AVChannelLayout out{};
        // More than two channels are mixed down to stereo, and a count of 0 becomes 1; the sample
        // rate stays as it is.
        int channels = std::min(2, c.audio->ch_layout.nb_channels);
        av_channel_layout_default(&out, std::max(1, channels));
        if (swr_alloc_set_opts2(&c.resampler, &out, AV_SAMPLE_FMT_S16, c.audio->sample_rate,
                                &c.audio->ch_layout, c.audio->sample_fmt, c.audio->sample_rate, 0,
                                nullptr) >= 0 &&
            swr_init(c.resampler) >= 0) {
            _info.hasAudio = true;
            _info.audioChannels = out.nb_channels;
            _info.audioFrequency = c.audio->sample_rate;
        }
        av_channel_layout_uninit(&out);
    }
    // Covers a missing track, decoder or resampler alike. Decode tests c.audio for null, and
    // stream -1 matches no packet.
    if (!_info.hasAudio) {
        avcodec_free_context(&c.audio);
        c.audioStream = -1;
    }
    c.packet = av_packet_alloc();
    c.frame = av_frame_alloc();
    return c.packet && c.frame;
}

void VideoDecoder::Decode(Codec& c) {
    auto takePictures = [&]() {
        // One packet may yield no picture or several, so the decoder is emptied each time.
        while (avcodec_receive_frame(c.video, c.frame) >= 0) {
            Item item;
            int64_t stamp = c.frame->best_effort_timestamp;
            // A picture without a stamp is placed by its number: index 10 at 25 a second gives
            // 0.4.
            double time =
                stamp != AV_NOPTS_VALUE
                    ? static_cast<double>(stamp) * av_q2d(c.format->streams[c.videoStream]->time_base) -
                          c.startTime
                    : static_cast<double>(c.index) * c.frameSeconds;
            // Times never run backwards within a pass: one stamped 0.04 after 0.08 is given 0.08,
            // and the first is at least 0.
            item.time = std::max(time, c.index > 0 ? c.lastTime : 0.0);
            item.index = c.index++;
            c.lastTime = item.time;
            {
                std::lock_guard lock(_mutex);
                // Reuses a buffer from Recycle; the lock is released before the slow conversion.
                if (!_spare.empty()) {
                    item.pixels = std::move(_spare.back());
                    _spare.pop_back();
                }
            }
            item.pixels.resize(static_cast<size_t>(_info.width) * static_cast<size_t>(_info.height) * 4);
            uint8_t* planes[4] = {item.pixels.data(), nullptr, nullptr, nullptr};
            int strides[4] = {_info.width * 4, 0, 0, 0};
            sws_scale(c.scaler, c.frame->data, c.frame->linesize, 0, _info.height, planes, strides);
            av_frame_unref(c.frame);
            if (!PushPicture(std::move(item))) return false;
        }
        return true;
    };
    auto takeSound = [&]() {
        while (avcodec_receive_frame(c.audio, c.frame) >= 0) {
            // An upper bound per channel; swr_convert answers the true count.
            int capacity = swr_get_out_samples(c.resampler, c.frame->nb_samples);
            c.samples.resize(static_cast<size_t>(std::max(0, capacity) * _info.audioChannels));
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(c.samples.data())};
            int got = swr_convert(c.resampler, out, capacity,
                                  const_cast<const uint8_t**>(c.frame->extended_data), c.frame->nb_samples);
            av_frame_unref(c.frame);
            // got counts per channel, the queue single samples: 1024 in stereo are 2048.
            if (got > 0) PushAudio(c.samples.data(), static_cast<size_t>(got * _info.audioChannels));
            // PushAudio reports nothing, so a stop is noticed here.
            if (_stop) return;
        }
    };

    while (!_stop) {
        int result = av_read_frame(c.format, c.packet);
        if (result >= 0) {
            if (c.packet->stream_index == c.videoStream) {
                avcodec_send_packet(c.video, c.packet);
                // The decoder keeps its own reference to the data, so the packet can be released
                // at once.
                av_packet_unref(c.packet);
                if (!takePictures()) return;
            } else if (c.packet->stream_index == c.audioStream) {
                avcodec_send_packet(c.audio, c.packet);
                av_packet_unref(c.packet);
                takeSound();
            } else {
                av_packet_unref(c.packet);
            }
            continue;
        }
        // The end: drain both decoders, mark the end, then wait to go round (or to stop).
        avcodec_send_packet(c.video, nullptr);
        if (!takePictures()) return;
        if (c.audio) {
            // A null packet makes the decoder give out what it still holds.
            avcodec_send_packet(c.audio, nullptr);
            takeSound();
        }
        Item end;
        end.isEnd = true;
        // The end lies one picture's length after the last: 9.96 at 25 a second gives 10.0. A pass
        // without pictures ends at 0.
        end.time = c.index > 0 ? c.lastTime + c.frameSeconds : 0.0;
        end.index = c.index;
        if (!PushPicture(std::move(end))) return;
        {
            std::unique_lock lock(_mutex);
            if (!Wait(lock, [this] { return _loop.load(); })) return;
        }
        AVStream* stream = c.format->streams[c.videoStream];
        // In the stream's own units, as av_seek_frame expects, not in seconds like c.startTime.
        int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        av_seek_frame(c.format, c.videoStream, start, AVSEEK_FLAG_BACKWARD);
        // A drained decoder takes no more packets until it is flushed, so the next pass needs
        // this.
        avcodec_flush_buffers(c.video);
        if (c.audio) avcodec_flush_buffers(c.audio);
        // Without this reset, the rule in takePictures would hold the new pass's times at the old
        // end.
        c.index = 0;
        c.lastTime = 0;
    }
}

}  // namespace engine
