/*
 * Turns pictures supplied one at a time by a callback into an MPEG-4 track in a Matroska file,
 * with an optional PCM tone beside it. WriteTestVideo is a thin layer that hands WriteVideo a
 * callback painting a test pattern. WriteVideo sets up encoders and streams, opens the file,
 * writes the header, then loops over the pictures, and ends by draining the encoders and writing
 * the trailer. A Writer holds the FFmpeg objects for one call, so an early return on failure frees
 * them too.
 */
#include "videogen/TestVideoWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace morvella::tools {
namespace {

constexpr int kSoundRate = 24000;
constexpr int kSoundFrame = 1024;

// Members start null and the free calls accept null, so destruction works however far WriteVideo
// got. The one frame and one packet serve both tracks in turn.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Writer() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file handle hangs off the format context, so it is closed before the context is
        // freed.
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }

    // Feeds one frame to an encoder and writes out each packet that is ready. A null input puts
    // the encoder into draining mode, which releases what it still holds.
    int Send(AVCodecContext* codec, AVStream* stream, const AVFrame* input) {
        int result = avcodec_send_frame(codec, input);
        if (result < 0) return result;
        while ((result = avcodec_receive_packet(codec, packet)) >= 0) {
            // Encoders count in their own time base, but writing the header may change the
            // stream's. With Matroska's millisecond ticks, picture 1 at 25 fps goes from 1 to 40.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if ((result = av_interleaved_write_frame(format, packet)) < 0) return result;
        }
        // EAGAIN means the encoder wants another frame and EOF that it is drained; both end the
        // loop normally.
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
    }
};

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

bool WriteTestVideo(const std::string& path, const TestVideo& video, std::string& error) {
    return WriteVideo(
        path, video, 2,
        [&video](int i, std::vector<std::uint8_t>& rgba) {
            for (int y = 0; y < video.height; ++y)
                for (int x = 0; x < video.width; ++x) {
                    std::uint8_t* p = &rgba[static_cast<size_t>((y * video.width + x) * 4)];
                    // With the default height of 48, the band covers rows 36 to 47.
                    bool band = y >= video.height * 3 / 4;
                    std::uint8_t grey = static_cast<std::uint8_t>(BandGrey(i));
                    p[0] = band ? grey : (x < video.width / 2 ? 220 : 40);
                    p[1] = band ? grey : 40;
                    p[2] = band ? grey : (x < video.width / 2 ? 40 : 220);
                    p[3] = 255;
                }
            return true;
        },
        error);
}

bool WriteVideo(const std::string& path, const TestVideo& v, int qscale, const PictureSource& source,
                std::string& error) {
    Writer w;
    // Returns false so that callers can fail in one statement; a code of 0 leaves out FFmpeg's
    // description.
    auto fail = [&error](const std::string& what, int code = 0) {
        error = what + (code ? ": " + Describe(code) : "");
        return false;
    };
    int result = avformat_alloc_output_context2(&w.format, nullptr, "matroska", path.c_str());
    if (result < 0) return fail("no matroska muxer", result);

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) return fail("no MPEG-4 encoder");
    w.videoStream = avformat_new_stream(w.format, nullptr);
    w.video = avcodec_alloc_context3(videoCodec);
    w.video->width = v.width;
    w.video->height = v.height;
    w.video->time_base = {1, v.framesPerSecond};
    w.video->framerate = {v.framesPerSecond, 1};
    w.video->pix_fmt = AV_PIX_FMT_YUV420P;
    w.video->gop_size = 10;
    w.video->max_b_frames = 0;
    // QSCALE selects a fixed quantiser instead of a target bit rate. GLOBAL_HEADER puts the codec
    // setup in extradata, which Matroska keeps in its header.
    w.video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_GLOBAL_HEADER;
    w.video->global_quality = FF_QP2LAMBDA * std::clamp(qscale, 2, 31);
    if ((result = avcodec_open2(w.video, videoCodec, nullptr)) < 0) return fail("MPEG-4 encoder", result);
    // Copied only after the encoder is opened, because opening it fills in the extradata.
    avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
    w.videoStream->time_base = w.video->time_base;

    if (v.withSound) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        w.audioStream = avformat_new_stream(w.format, nullptr);
        w.audio = avcodec_alloc_context3(audioCodec);
        w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        w.audio->sample_rate = kSoundRate;
        av_channel_layout_default(&w.audio->ch_layout, 1);
        w.audio->time_base = {1, kSoundRate};
        if ((result = avcodec_open2(w.audio, audioCodec, nullptr)) < 0) return fail("PCM encoder", result);
        avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
        w.audioStream->time_base = w.audio->time_base;
    }

    if ((result = avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return fail("open " + path, result);
    if ((result = avformat_write_header(w.format, nullptr)) < 0) return fail("header", result);

    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    w.scaler = sws_getContext(v.width, v.height, AV_PIX_FMT_RGBA, v.width, v.height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    // One buffer is reused for all pictures, so a source that skips a pixel leaves the previous
    // picture's value there.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(v.width * v.height * 4));
    std::int64_t soundSamples = 0;
    for (int i = 0; i < v.frames; ++i) {
        if (!source(i, rgba)) return fail("picture " + std::to_string(i) + " could not be drawn");
        // Drops this side's hold on the last buffer and clears its fields, which may describe
        // sound. The fresh buffer below keeps the encoder's earlier input from being overwritten.
        av_frame_unref(w.frame);
        w.frame->format = AV_PIX_FMT_YUV420P;
        w.frame->width = v.width;
        w.frame->height = v.height;
        av_frame_get_buffer(w.frame, 0);
        const std::uint8_t* planes[1] = {rgba.data()};
        int stride[1] = {v.width * 4};
        sws_scale(w.scaler, planes, stride, 0, v.height, w.frame->data, w.frame->linesize);
        w.frame->pts = i;
        // In fixed-quantiser mode the encoder reads the quality from each frame.
        w.frame->quality = w.video->global_quality;
        if ((result = w.Send(w.video, w.videoStream, w.frame)) < 0) return fail("encode picture", result);

        // Sound up to the end of this picture, in whole encoder frames.
        while (v.withSound &&
               soundSamples * v.framesPerSecond < static_cast<std::int64_t>(i + 1) * kSoundRate) {
            // At 25 fps a picture lasts 960 samples but a sound frame holds 1024, so sound gains
            // 64 per picture. After 15 pictures it has 15360 samples, exactly 16 pictures' worth,
            // and the sixteenth adds none.
            av_frame_unref(w.frame);
            w.frame->format = AV_SAMPLE_FMT_S16;
            w.frame->sample_rate = kSoundRate;
            av_channel_layout_default(&w.frame->ch_layout, 1);
            w.frame->nb_samples = kSoundFrame;
            av_frame_get_buffer(w.frame, 0);
            auto* samples = reinterpret_cast<std::int16_t*>(w.frame->data[0]);
            // The phase comes from the running sample count, so the tone continues without a jump
            // between frames.
            for (int s = 0; s < kSoundFrame; ++s)
                samples[s] = static_cast<std::int16_t>(
                    12000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(soundSamples + s) /
                                     kSoundRate));
            w.frame->pts = soundSamples;
            soundSamples += kSoundFrame;
            if ((result = w.Send(w.audio, w.audioStream, w.frame)) < 0) return fail("encode sound", result);
        }
    }
    // Both encoders are drained before the trailer, since no packet can follow it.
    if ((result = w.Send(w.video, w.videoStream, nullptr)) < 0) return fail("flush pictures", result);
    if (w.audio && (result = w.Send(w.audio, w.audioStream, nullptr)) < 0) return fail("flush sound", result);
    if ((result = av_write_trailer(w.format)) < 0) return fail("trailer", result);
    return true;
}

}  // namespace morvella::tools
