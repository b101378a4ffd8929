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

// Decodes `blocks` whole blocks at `in` into `out`, which holds
// blocks * FramesPerBlock() frames of DecodedFormat() and is aligned for
// them; returns the bytes written.
std::size_t DecodeBlocks(const WaveFormat &format, const unsigned char *in, std::size_t blocks, unsigned char *out);
