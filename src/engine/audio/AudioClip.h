#pragma once
// A sound: mono or stereo samples at a rate, decoded from a WAV, OGG or FLAC file (libsndfile)
// or made in code. Short clips are decoded whole; long ones (music) are read from their file
// while they play. Clips are assets: `Assets::Get<AudioClip>("sounds/Pop")` finds
// "sounds/Pop.wav" (or .ogg, .flac) under the asset folder, and a clip field in a scene file
// is the same path.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/ReflectIO.h"

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    /// Clips longer than this are streamed from their file instead of decoded whole.
    static constexpr float kStreamAboveSeconds = 10.0f;

    /// Decodes `fullPath`; nullptr and one log line when it is not a readable mono or stereo sound.
    static std::shared_ptr<AudioClip> TryLoad(const std::string& fullPath);
    /// A clip from interleaved samples in [-1, 1] (values outside are clipped).
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> interleaved,
                                             int channels, int frequency);

    const std::string& name() const { return _name; }
    /// The asset path it was loaded by ("" for clips made in code).
    const std::string& assetPath() const { return _assetPath; }
    /// Seconds.
    float length() const {
        return frequency() > 0 ? static_cast<float>(_samples) / static_cast<float>(_frequency) : 0;
    }
    /// Sample frames (one per channel group).
    std::int64_t samples() const { return _samples; }
    int channels() const { return _channels; }
    /// Samples per second.
    int frequency() const { return _frequency; }
    bool isStreaming() const { return _streaming; }

    /// Interleaved 16-bit samples of a decoded clip (empty when streaming).
    const std::vector<std::int16_t>& pcm() const { return _pcm; }
    /// The file a streaming clip is read from.
    const std::string& filePath() const { return _filePath; }
    /// Unique for the life of the process.
    std::uint64_t id() const { return _id; }

private:
    AudioClip();
    friend struct AudioClipLoader;

    std::string _name;
    std::string _assetPath;
    std::string _filePath;
    std::int64_t _samples = 0;
    int _channels = 1;
    int _frequency = 44100;
    bool _streaming = false;
    std::vector<std::int16_t> _pcm;
    std::uint64_t _id;
};

// Clip fields: an asset path (clips made in code are written by id, for clones).
template <>
struct FieldIO<std::shared_ptr<AudioClip>, void> {
    static void Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& field, ReadContext& context);
    static void Write(nlohmann::json& j, const std::shared_ptr<AudioClip>& field);
};

}  // namespace engine
