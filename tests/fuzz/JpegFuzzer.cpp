// The JPEG decoder on arbitrary bytes: a clean JpegError or a picture whose
// pixels fill exactly its size, never a crash.
#include "JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const DecodedPicture picture = DecodeJpeg({data, size});
        const bool sane = picture.width > 0 && picture.height > 0 && picture.width <= 8192 && picture.height <= 8192
                       && picture.pixels.size() == std::size_t(picture.width) * std::size_t(picture.height);
        if (!sane)
            std::abort();
    } catch (const JpegError &) {
        // A clean refusal.
    }
    return 0;
}
