#pragma once

#include "WaveFile.h"

#include <SDL_audio.h>

#include <cstddef>

// The samples of a wave file's blocks in one of SDL's sample formats, for
// SDL's stream to convert: the file is read in whole blocks of blockAlign
// bytes, and each block is decoded here. A block of PCM, floating-point,
// mu-law or A-law is one frame.

// The SDL format that the blocks are decoded into.
SDL_AudioFormat DecodedFormat(const WaveFormat &format);

// The frames that one block decodes into.
int FramesPerBlock(const WaveFormat &format);

// Decodes the blocks in the `bytes` at `in` into `out`, which holds
// FramesPerBlock() frames of DecodedFormat() for each block begun and is
// aligned for them; returns the bytes written. The last block may be cut
// short where the format is compressed: it decodes as far as it goes.
std::size_t DecodeBlocks(const WaveFormat &format, const unsigned char *in, std::size_t bytes, unsigned char *out);
