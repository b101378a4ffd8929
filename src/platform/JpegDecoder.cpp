#include "JpegDecoder.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <string>

#include <jpeglib.h>

// libjpeg-turbo's extended colour spaces write Qt's 32-bit pixels directly;
// plain libjpeg only writes three bytes per pixel.
#ifndef JCS_ALPHA_EXTENSIONS
#error "The picture decoder needs libjpeg-turbo 1.2.1 or later (JCS_EXT_BGRA and JCS_EXT_ARGB)"
#endif

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
// Unwinding a C++ exception through libjpeg's C frames is not safe, so we
// jump back to decodeInto, which returns false, and DecodeJpeg throws.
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

// Every libjpeg call that can jump back happens in this function, which holds no
// object with a destructor: the image it fills belongs to the caller, and a jump
// leaves it merely unfinished. Returns false with the reason in errors.message.
bool decodeInto(jpeg_decompress_struct &info, ErrorManager &errors, std::span<const unsigned char> bytes,
                QImage &picture)
{
    if (setjmp(errors.jumpBack) != 0)
        return false;

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxSide || info.image_height > MaxSide) {
        std::snprintf(errors.message, sizeof errors.message, "the picture is too large (%u x %u pixels)",
                      info.image_width, info.image_height);
        return false;
    }
    // Format_RGB32 is the word 0xffRRGGBB in the machine's byte order. The alpha
    // spaces, unlike the X ones, promise the 0xff that Qt requires there.
    info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);

    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_RGB32);
    if (picture.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "there is no memory for the picture");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(std::span<const unsigned char> bytes)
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

    QImage picture;
    const bool decoded = decodeInto(info, errors, bytes, picture);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        throw JpegError(errors.message);
    return picture;
}
