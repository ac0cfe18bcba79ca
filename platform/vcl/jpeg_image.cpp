#include "jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return. A C++ throw
// would unwind through libjpeg's C frames, so it jumps back to the decoder instead.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated; // the data ended before the picture did
};

void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnEmitMessage(j_common_ptr cinfo, int level) {
    // At a premature end libjpeg warns and fills the rest with grey; other warnings
    // (extraneous bytes and the like) leave a usable picture.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && !err->truncated) {
        (*cinfo->err->format_message)(cinfo, err->message);
        err->truncated = true;
    }
}

// Holds no object with a destructor between setjmp and any longjmp: the output buffer
// is sized by the caller's callback before decoding starts.
bool DecodeInto(jpeg_decompress_struct& cinfo, ErrorManager& err, std::span<const unsigned char> data,
                JpegImage& image) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.Width = static_cast<int>(cinfo.output_width);
    image.Height = static_cast<int>(cinfo.output_height);
    image.Rgb.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    const size_t stride = static_cast<size_t>(image.Width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.Rgb.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

JpegImage DecodeJpeg(std::span<const unsigned char> data) {
    if (data.empty()) throw EInvalidGraphic("JPEG data is empty");
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnErrorExit;
    err.pub.emit_message = OnEmitMessage;
    JpegImage image;
    bool ok = false;
    try {
        ok = DecodeInto(cinfo, err, data, image);
    } catch (...) { // bad_alloc for absurd dimensions
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok || err.truncated) throw EInvalidGraphic(err.message);
    return image;
}
