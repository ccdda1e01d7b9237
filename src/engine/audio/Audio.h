#pragma once
// Audio on OpenAL Soft, with sounds decoded by libsndfile.
//
//   AudioClip        a sound asset (WAV, OGG, FLAC; long ones streamed from their file):
//                    `Assets::Get<AudioClip>("sounds/Pop")`, or made from samples in code.
//   AudioSource      component: plays a clip in 2D or 3D, loop, volume, pitch, pause, time,
//                    one-shots; routed to a mixer group. Template sources are cloned or copied.
//   AudioListener    component: where 3D sources are heard from (follows its object).
//   AudioMixer       settings asset: groups (Master -> SE, BGM...) and exposed float
//   AudioMixerGroup  parameters by name (volumes in decibels, -80 dB silent; pitch factors);
//                    a source's gain and pitch are its own times its groups'.
//   AudioStream      samples pushed in pieces (a video's sound), through a group.
//   AudioModule      the device, made on first use: the default output, or OpenAL Soft's
//                    loopback device headless or when no device opens, which tests render
//                    and measure (AudioModule::Render).
//
// Everything is for the main thread. Sources and the listener are updated at the end of
// each frame; mixer changes apply at once. Audio runs on real time, not scaled time.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
