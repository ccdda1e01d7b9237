#pragma once
// Video on FFmpeg (libavformat, libavcodec, libswscale, libswresample).
//
//   VideoPlayer   component: prepares a clip by name from videos/, plays it on real time
//                 (unaffected by the game's time scale), loops, pauses, stops; reports
//                 prepared, started, frame and end events; shows the frame as an image
//                 (texture()) and, when set, in a render texture; its sound goes through an
//                 audio stream routed to a mixer group.
//   VideoFrame    the frame shown as RGBA pixels (VideoPlayer::currentFrame()).
//
// Demuxing and decoding run on one worker thread per player, a few frames ahead; frames are
// handed over and shown on the main thread during the player's Update. Nothing waits, unless
// VideoPlayer::set_waitForDecoding asks for lockstep (tests, replays).

#include "engine/video/VideoFrame.h"
#include "engine/video/VideoPlayer.h"
