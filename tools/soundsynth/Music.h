#pragma once
// The composed music loops: the title's, the map's and one per stage of the route, each in
// its own key, tempo, groove and instruments, made of a seeded motif that the loop states,
// answers and resolves.

#include <string>
#include <vector>

#include "Synth.h"

namespace soundsynth {

struct StageSong {
    std::string name;  // file name under assets/sounds/bgm
    float bpm;
    int root;                 // MIDI note of the key's tonic
    std::vector<int> mode;    // scale steps from the tonic, seven of them
    std::vector<int> chords;  // scale degree (0-6) of each bar's chord
    Wave lead;
    Wave pad;
    int bass;   // 0 root and fifth, 1 octave bounce, 2 walking eighths
    int drums;  // 0 four on the floor, 1 backbeat, 2 half time, 3 skipping
    bool arpeggio;
    std::uint32_t seed;
};

std::vector<StageSong> ComposedSongs();
/// The loop, rendered with every tail wrapped around its end.
Buffer RenderStageSong(const StageSong& song);

}  // namespace soundsynth
