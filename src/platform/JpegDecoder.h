#pragma once

#include <QImage>

#include <span>
#include <stdexcept>

class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG held in memory with libjpeg straight into the scan lines of
// a QImage::Format_RGB32 image, which is drawn without conversion. Throws
// JpegError with libjpeg's own text when the bytes are not a picture it can decode.
QImage DecodeJpeg(std::span<const unsigned char> bytes);
