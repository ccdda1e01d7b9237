/*
 * Makes clips from sound files or float samples, and reads and writes clip fields in JSON. An
 * asset request goes through the registered loader to FromAsset, which resolves the extension,
 * lets TryLoad decode or mark the file for streaming, and then records the asset path. Create
 * converts samples and lists the clip by id in MadeClips. Write stores the path or else the id,
 * and Read turns either back into a clip.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

const Logger log{"audio"};

std::atomic<std::uint64_t> g_nextClipId{1};

// Clips made in code have no asset path; clones of a source find them again by id.
std::map<std::uint64_t, std::weak_ptr<AudioClip>>& MadeClips() {
    // Weak pointers, so the list keeps no clip alive; after the last owner lets go, its id reads
    // back as null.
    static std::map<std::uint64_t, std::weak_ptr<AudioClip>> clips;
    return clips;
}

// "sounds/Pop" names the first of Pop, Pop.wav, Pop.ogg, Pop.flac that exists.
std::string ResolveSoundFile(const std::string& fullPath) {
    namespace fs = std::filesystem;
    // With an error code the file tests do not throw on a file system error; such a path counts as
    // missing.
    std::error_code ec;
    if (fs::is_regular_file(fullPath, ec)) return fullPath;
    for (const char* extension : {".wav", ".ogg", ".flac"}) {
        // The extension is appended, not replaced, and the order decides: Pop.wav is taken before
        // Pop.ogg.
        std::string candidate = fullPath + extension;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace

// A friend of AudioClip, so it can call the private constructor, which std::make_shared could not
// reach, and set the private asset path.
struct AudioClipLoader {
    static std::shared_ptr<AudioClip> Make() { return std::shared_ptr<AudioClip>(new AudioClip()); }

    static std::shared_ptr<AudioClip> FromAsset(const std::string& fullPath) {
        std::string file = ResolveSoundFile(fullPath);
        if (file.empty()) return nullptr;  // the asset database logs the missing file
        std::shared_ptr<AudioClip> clip = AudioClip::TryLoad(file);
        if (clip) {
            // Uses the requested path, not the resolved file, so the extension stays as the caller
            // gave it: under a root "assets", "assets/sounds/Pop" becomes "sounds/Pop". An empty
            // result means no relative path exists, and the full path is kept.
            std::filesystem::path relative =
                std::filesystem::path(fullPath).lexically_relative(Assets::root());
            clip->_assetPath = relative.empty() ? fullPath : relative.generic_string();
        }
        return clip;
    }
};

namespace {
// The comma expression runs the registration during static initialisation; the bool exists only to
// give it a place to run.
const bool g_loaderRegistered = (Assets::RegisterLoader<AudioClip>([](const std::string& fullPath) {
                                     return AudioClipLoader::FromAsset(fullPath);
                                 }),
                                 true);
}  // namespace

AudioClip::AudioClip() : _id(g_nextClipId.fetch_add(1)) {}

std::shared_ptr<AudioClip> AudioClip::TryLoad(const std::string& fullPath) {
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        log.Warning("{}: not a readable sound file ({})", fullPath, sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        log.Warning("{}: {} channels at {} Hz; only mono and stereo sounds are played", fullPath,
                    info.channels, info.samplerate);
        sf_close(file);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = AudioClipLoader::Make();
    clip->_name = std::filesystem::path(fullPath).stem().string();
    clip->_filePath = fullPath;
    clip->_channels = info.channels;
    clip->_frequency = info.samplerate;
    clip->_samples = info.frames;
    // At 44100 Hz, 441000 frames are exactly 10 s and still decoded whole; one frame more is
    // streamed. A streamed clip keeps its file path and frame count but no samples.
    if (static_cast<double>(info.frames) / info.samplerate > kStreamAboveSeconds) {
        clip->_streaming = true;
        sf_close(file);
        return clip;
    }
    // Sized in values, while sf_readf_short counts frames: 1000 stereo frames need 2000 values.
    clip->_pcm.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_short(file, clip->_pcm.data(), info.frames);
    sf_close(file);
    if (read <= 0) {
        log.Warning("{}: the sound holds no samples", fullPath);
        return nullptr;
    }
    // The file may yield fewer frames than it announced, so count and buffer shrink to what was
    // read and length() matches the samples.
    clip->_samples = read;
    clip->_pcm.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> interleaved,
                                             int channels, int frequency) {
    // The size test asks for at least one whole frame.
    if (channels < 1 || channels > 2 || frequency <= 0 ||
        interleaved.size() < static_cast<size_t>(channels)) {
        log.Error("clip '{}': needs mono or stereo samples at a positive rate", name);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = AudioClipLoader::Make();
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_frequency = frequency;
    // Whole division drops an incomplete last frame: 5 stereo values give 2 frames, and 4 values
    // are kept.
    clip->_samples = static_cast<std::int64_t>(interleaved.size() / static_cast<size_t>(channels));
    clip->_pcm.resize(static_cast<size_t>(clip->_samples) * static_cast<size_t>(channels));
    // Clamping comes before scaling so the result fits 16 bits: 0.5 becomes 16384, and both 1.0
    // and 3.0 become 32767.
    for (size_t i = 0; i < clip->_pcm.size(); ++i)
        clip->_pcm[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
    // Sweeping on each Create keeps the list from growing with clips that are gone.
    std::erase_if(MadeClips(), [](const auto& entry) { return entry.second.expired(); });
    MadeClips()[clip->_id] = clip;
    return clip;
}

// Null and an empty string clear the field. An id that is unknown or whose clip has died gives
// null without an error, a path that fails to load is reported to the context, and any other kind
// of value throws.
void FieldIO<std::shared_ptr<AudioClip>, void>::Read(const nlohmann::json& j,
                                                     std::shared_ptr<AudioClip>& field,
                                                     ReadContext& context) {
    if (j.is_null()) {
        field.reset();
        return;
    }
    if (j.is_object() && j.contains("$clip")) {
        auto found = MadeClips().find(j["$clip"].get<std::uint64_t>());
        field = found != MadeClips().end() ? found->second.lock() : nullptr;
        return;
    }
    if (!j.is_string()) throw std::runtime_error("expected the asset path of a sound");
    std::string path = j.get<std::string>();
    field = path.empty() ? nullptr : Assets::Get<AudioClip>(path);
    if (!path.empty() && !field) context.Error("sound '" + path + "' could not be loaded");
}

// A clip with id 7 and no asset path is written as {"$clip": 7}, which has meaning only within
// this process and while the clip lives.
void FieldIO<std::shared_ptr<AudioClip>, void>::Write(nlohmann::json& j,
                                                      const std::shared_ptr<AudioClip>& field) {
    if (!field)
        j = nullptr;
    else if (!field->assetPath().empty())
        j = field->assetPath();
    else
        j = nlohmann::json{{"$clip", field->id()}};
}

}  // namespace engine
