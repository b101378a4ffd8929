#pragma once

#include <SDL_audio.h>

// What the program asks of the sound output, defined once for the player,
// the probe that tools/start.sh runs and the chime fuzzer: 48 kHz 32-bit
// float stereo, filled by `callback`. A small buffer keeps the delay between
// the click and the sound short. The output may give something else (any
// change is allowed); the sound is converted to what it gives.
inline SDL_AudioSpec SoundOutputRequest(SDL_AudioCallback callback, void *userdata)
{
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = callback;
    wanted.userdata = userdata;
    return wanted;
}

// The changes of SoundOutputRequest that the output may make.
constexpr int SoundOutputChanges = SDL_AUDIO_ALLOW_ANY_CHANGE;
