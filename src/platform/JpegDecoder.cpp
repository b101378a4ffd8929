#include "JpegDecoder.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <string>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
// Unwinding a C++ exception through libjpeg's C frames is not safe, so we
// jump back to DecodeJpeg and throw from there.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jumpBack;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jumpBack, 1);
}

void ignoreWarning(j_common_ptr, int) {}

// A header may announce up to 65500 x 65500 pixels; refuse what we would never show
// rather than allocate gigabytes for a hostile file.
constexpr JDIMENSION MaxSide = 8192;

} // namespace

DecodedPicture DecodeJpeg(std::span<const unsigned char> bytes)
{
    if (bytes.empty())
        throw JpegError("the picture data is empty");
    if (bytes.size() > std::numeric_limits<unsigned long>::max())
        throw JpegError("the picture data is too large");

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.emit_message = ignoreWarning;

    // Only trivially destructible locals may live across setjmp: the picture
    // is allocated after the last point where libjpeg can jump back.
    DecodedPicture *volatile picture = nullptr;
    if (setjmp(errors.jumpBack) != 0) {
        delete picture;
        jpeg_destroy_decompress(&info);
        throw JpegError(errors.message);
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxSide || info.image_height > MaxSide) {
        std::snprintf(errors.message, sizeof errors.message, "the picture is too large (%u x %u pixels)",
                      info.image_width, info.image_height);
        std::longjmp(errors.jumpBack, 1);
    }
    // Bytes B, G, R, A (opaque) are the word 0xffRRGGBB on a little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);

    picture = new DecodedPicture;
    picture->width = static_cast<int>(info.output_width);
    picture->height = static_cast<int>(info.output_height);
    const std::size_t width = info.output_width;
    picture->pixels.resize(width * info.output_height);
    while (info.output_scanline < info.output_height) {
        auto row = reinterpret_cast<JSAMPROW>(picture->pixels.data() + width * info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    DecodedPicture result = std::move(*picture);
    delete picture;
    return result;
}
