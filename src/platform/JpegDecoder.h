#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

// A picture decoded to 8-bit RGB, rows top to bottom, no padding.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG held in memory with libjpeg. Throws JpegError with libjpeg's
// own text when the bytes are not a picture it can decode.
DecodedPicture DecodeJpeg(std::span<const unsigned char> bytes);
