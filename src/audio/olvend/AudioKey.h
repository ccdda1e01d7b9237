#pragma once
// The named sounds of the older sound manager: an index into its clip list (PlaySE, PlayBGM)
// and into its named sources (Play, PlayOneShot, Stop).

namespace morvella::Olvend::SoundManager {

enum class AudioKey {
    bodylandinmouth = 0,
    bodymiss = 1,
    boo = 2,
    confirm = 3,
    getItem = 4,
    golfclap = 5,
    keyStroke = 6,
    Pop = 7,
    registerring = 8,
    registertick = 9,
    startGame = 10,
    startwhistle = 11,
    stomachfull = 12,
    Wind = 13,
    yay = 14,
};

}  // namespace morvella::Olvend::SoundManager
