// The JPEG decoder on arbitrary bytes: a clean JpegError or an opaque picture
// of a size it allows, never a crash.
#include "JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const QImage picture = DecodeJpeg({data, size});
        const bool sane = picture.format() == QImage::Format_RGB32 && picture.width() > 0 && picture.height() > 0
                       && picture.width() <= 8192 && picture.height() <= 8192;
        if (!sane)
            std::abort();
        // Every scan line was written, the last one too.
        const auto *last = reinterpret_cast<const QRgb *>(picture.constScanLine(picture.height() - 1));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(last[x]) != 255)
                std::abort();
        }
    } catch (const JpegError &) {
        // A clean refusal.
    }
    return 0;
}
