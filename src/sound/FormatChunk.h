#pragma once

#include "WaveFile.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The two halves of the reader of a chime file's structure: WaveFile.cpp
// walks the chunks, FormatChunk.cpp reads the format chunk that it finds.

// Throws WaveFileError with `why`.
[[noreturn]] void FailWave(const std::string &why);

// Reads `size` bytes at `offset`: false where the file ends before them.
// Throws WaveFileError when the read fails.
bool ReadAt(int fd, off_t offset, void *buffer, std::size_t size);

// The first format chunk, of `length` bytes from `body` on; of its
// extension no more than the decoders need is read. Throws WaveFileError.
WaveFormat ReadFormatChunk(int fd, off_t body, std::uint32_t length);
