#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// A decoded picture: one 0xffRRGGBB word per pixel, rows top to bottom, no
// padding; the layout of QImage::Format_RGB32, so it is drawn without conversion.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG held in memory with libjpeg. Throws JpegError with libjpeg's
// own text when the bytes are not a picture it can decode.
DecodedPicture DecodeJpeg(std::span<const unsigned char> bytes);
