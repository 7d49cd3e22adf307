// PNG (libpng) and JPEG (libjpeg) pictures decoded from and encoded to memory.
#include "platform/gdi/Picture.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

using namespace plat::gdi;

namespace {

// The sides come in as 64-bit unsigned values, so a huge size from a header is compared at its
// full value before the decoders narrow it to int. A zero side is refused as well.
bool sideAllowed(std::uint64_t w, std::uint64_t h)
{
    return w > 0 && h > 0 && w <= static_cast<std::uint64_t>(kMaxImageSide) &&
           h <= static_cast<std::uint64_t>(kMaxImageSide);
}

// ---- PNG: the low-level reader row by row, so that reading stops at the last kept row ----

struct PngSource {
    // A view into the caller's bytes, not a copy: the file must stay alive while the reader runs.
    // The read position never passes the size, so the subtraction in pngRead cannot wrap.
    const BYTE* data;
    std::size_t size;
    std::size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // With 100 bytes, 96 of them read, a request for 8 leaves 4 < 8 and ends the read. png_error
    // does not return, so the copy below runs only when all the bytes are there.
    if (src->size - src->at < length) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

// libpng's messages are not shown; an error ends the read at the setjmp.
void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

// Everything that lives across the setjmp is made before it, so the jump back skips no destructor.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<BYTE> row;
    PictureError error = PictureError::Unreadable;
    // Runs on every way out of decodePng, also when only the first of the two structs was made;
    // libpng ignores a null reader here.
    ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool decodePng(std::span<const BYTE> file, int maxWidth, int maxHeight, Dib& out, PictureError& error, int& fullW,
               int& fullH)
{
    PngRead r;
    PngSource src{file.data(), file.size(), 0};
    std::optional<Dib> dib;
    // The size test comes first because the signature check reads eight bytes.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
    // The header chunk's size is looked at before anything else is read.
    if (file.size() >= 24 && std::memcmp(file.data() + 12, "IHDR", 4) == 0) {
        // PNG stores numbers with the high byte first. After the 8-byte signature come the chunk's
        // length at 8, its name at 12, the width at 16 and the height at 20, so 24 bytes must be
        // present for both reads.
        auto be32 = [&](size_t at) {
            return std::uint64_t{file[at]} << 24 | std::uint64_t{file[at + 1]} << 16 | std::uint64_t{file[at + 2]} << 8 |
                   file[at + 3];
        };
        if (be32(16) > static_cast<std::uint64_t>(kMaxImageSide) || be32(20) > static_cast<std::uint64_t>(kMaxImageSide)) {
            error = PictureError::TooLarge;
            return false;
        }
    }
    // The reader is made with pngFail in place, which jumps instead of returning. For that reason
    // no call that can raise an error, such as png_read_info, may move above the setjmp below.
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!r.png) return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return false;
    png_set_read_fn(r.png, &src, pngRead);
    // The direct call yields 0 and decoding goes on. An error inside libpng, or one raised by
    // pngRead, comes back here with 1 and leaves with the stored reason.
    if (setjmp(png_jmpbuf(r.png))) {
        error = r.error;
        return false;
    }
    png_read_info(r.png, r.info);
    const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (!sideAllowed(w, h)) {
        error = PictureError::TooLarge;
        return false;
    }
    // Set before the pixels are read, so decodePicture can report the picture's own size even when
    // a later step fails.
    fullW = static_cast<int>(w);
    fullH = static_cast<int>(h);
    const int colour = png_get_color_type(r.png, r.info);
    // These transforms bring every colour type to one layout, four bytes a pixel as B, G, R, A.
    // Palettes and low-depth greys are expanded, a transparent colour becomes alpha, 16-bit
    // samples are cut to 8, and a picture without alpha gets 255. Both rowBytes and the keep step
    // depend on that layout.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    if (!(colour & PNG_COLOR_MASK_ALPHA)) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(r.png);
    // Gives 1 for a plain picture and 7 for an interlaced one. It has to be asked before
    // png_read_update_info, which fixes the transforms and the row layout.
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const int keepW = std::min(fullW, maxWidth), keepH = std::min(fullH, maxHeight);
    dib = makeDib(keepW, keepH, 24, true);
    // makeDib also refuses by total size, so two allowed sides can still end here; the error then
    // stays Unreadable.
    if (!dib) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    auto keep = [&](const BYTE* in, int y) {
        BYTE* o = dib->row(y);
        for (int x = 0; x < keepW; ++x) {
            const unsigned a = in[4 * x + 3];
            // Lays the colour on black by scaling it with alpha, rounded to nearest: 200 at alpha
            // 128 gives (25600 + 127) / 255 = 100. Alpha 255 keeps the value unchanged and alpha 0
            // gives 0.
            for (int c = 0; c < 3; ++c) o[3 * x + c] = static_cast<BYTE>((in[4 * x + c] * a + 127) / 255);
        }
    };
    if (passes == 1) {
        r.row.assign(rowBytes, 0);
        // Stops after the kept rows without reading the end of the file, so damage that lies
        // further down is not noticed.
        for (int y = 0; y < keepH; ++y) {
            png_read_row(r.png, r.row.data(), nullptr);
            keep(r.row.data(), y);
        }
    } else {
        // An interlaced picture spreads every row over all passes: it is read whole, the kept part copied.
        if (rowBytes * h > kMaxImageBytes) {
            r.error = PictureError::TooLarge;
            png_error(r.png, "too large");
        }
        // All passes must go into the same buffer, because each pass fills in only some of the
        // pixels and leaves those of earlier passes standing.
        r.row.assign(rowBytes * h, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(r.png, r.row.data() + rowBytes * y, nullptr);
        for (int y = 0; y < keepH; ++y) keep(r.row.data() + rowBytes * static_cast<std::size_t>(y), y);
    }
    // The caller's image is touched only here, after every kept row has been decoded.
    out = std::move(*dib);
    return true;
}

}   // namespace

namespace {

// ---- JPEG ----

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this part, and jpegFail and
    // jpegQuiet cast it to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool endedEarly;
};

void jpegFail(j_common_ptr info)
{
    // libjpeg does not expect error_exit to return, so control leaves through the jump set up by
    // the decoder or encoder.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Warnings are not shown; data that ends before the kept rows were read is a damaged picture.
void jpegQuiet(j_common_ptr info, int level)
{
    auto* err = reinterpret_cast<JpegError*>(info->err);
    // Negative levels are warnings, after which libjpeg carries on. Only the end-of-data one is
    // remembered; other warnings let the picture through.
    if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) err->endedEarly = true;
}

struct JpegRead {
    jpeg_decompress_struct info{};
    JpegError err{};
    bool made = false;
    std::vector<BYTE> row;
    ~JpegRead()
    {
        if (made) jpeg_destroy_decompress(&info);
    }
};

bool decodeJpeg(std::span<const BYTE> file, int maxWidth, int maxHeight, Dib& out, PictureError& error, int& fullW,
                int& fullH)
{
    JpegRead r;
    std::optional<Dib> dib;
    int keepW = 0, keepH = 0;
    // The error handlers and the jump target must be in place before jpeg_create_decompress, which
    // can already report an error through them.
    r.info.err = jpeg_std_error(&r.err.mgr);
    r.err.mgr.error_exit = jpegFail;
    r.err.mgr.emit_message = jpegQuiet;
    if (setjmp(r.err.jump)) return false;
    jpeg_create_decompress(&r.info);
    r.made = true;
    jpeg_mem_src(&r.info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) return false;
    if (!sideAllowed(r.info.image_width, r.info.image_height)) {
        error = PictureError::TooLarge;
        return false;
    }
    fullW = static_cast<int>(r.info.image_width);
    fullH = static_cast<int>(r.info.image_height);
    keepW = std::min(fullW, maxWidth);
    keepH = std::min(fullH, maxHeight);
    if (keepW < 1 || keepH < 1) return false;
    // Asks for B, G, R order directly, so that rows can be copied into the 24-bit image as they
    // are. It has to be set after the header is read, which picks a default, and before
    // decompression starts.
    r.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&r.info);
    JDIMENSION xOffset = 0, width = static_cast<JDIMENSION>(keepW);
    // Cropping is allowed only between the start of decompression and the first row. It may change
    // the width, so the row buffer below is sized from the value it returns and not from keepW.
    if (width < r.info.output_width) jpeg_crop_scanline(&r.info, &xOffset, &width);
    dib = makeDib(keepW, keepH, 24, true);
    if (!dib) return false;
    r.row.assign(static_cast<std::size_t>(width) * 3, 0);
    for (int y = 0; y < keepH; ++y) {
        JSAMPROW rows[1] = {r.row.data()};
        if (jpeg_read_scanlines(&r.info, rows, 1) != 1) return false;
        std::memcpy(dib->row(y), r.row.data() + 3 * xOffset, static_cast<std::size_t>(keepW) * 3);
    }
    // The rows below are never decoded.
    jpeg_abort_decompress(&r.info);
    // When the memory source runs dry, libjpeg makes up an end marker and still delivers rows, so
    // the row count alone does not show a cut file. Missing data that the decoder had no need to
    // read goes unnoticed.
    if (r.err.endedEarly) return false;
    out = std::move(*dib);
    return true;
}

// The image's pixels as rows of B, G, R.
std::vector<BYTE> bgrRows(const Dib& dib)
{
    // Rows are packed without padding, unlike those of a Dib: a width of 5 gives 15 bytes here
    // against a 24-bit stride of 16. Both encoders rely on this when they step from row to row.
    const std::size_t rowBytes = static_cast<std::size_t>(dib.width) * 3;
    std::vector<BYTE> bgr(rowBytes * static_cast<std::size_t>(dib.height));
    for (int y = 0; y < dib.height; ++y) {
        BYTE* o = bgr.data() + rowBytes * static_cast<std::size_t>(y);
        if (dib.bitCount == 24) {
            std::memcpy(o, dib.row(y), rowBytes);
            continue;
        }
        for (int x = 0; x < dib.width; ++x) {
            const COLORREF c = dib.pixel(x, y);
            o[3 * x] = GetBValue(c);
            o[3 * x + 1] = GetGValue(c);
            o[3 * x + 2] = GetRValue(c);
        }
    }
    return bgr;
}

// Guards the encoders against empty images and against a pixel buffer shorter than its size and
// bit count call for, since bgrRows reads every row without further checks.
bool dibUsable(const Dib& dib)
{
    return dib.width > 0 && dib.height > 0 && dib.stride() != 0 &&
           dib.bits.size() >= dib.stride() * static_cast<std::size_t>(dib.height);
}

struct JpegWrite {
    jpeg_compress_struct info{};
    JpegError err{};
    bool made = false;
    // Starts as null with size 0, which tells jpeg_mem_dest to allocate with malloc; hence
    // std::free in the destructor.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~JpegWrite()
    {
        if (made) jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

}   // namespace

std::optional<Dib> plat::gdi::decodePicture(std::span<const BYTE> file, PictureFormat format, int maxWidth,
                                            int maxHeight, PictureError* error, int* fullWidth, int* fullHeight)
{
    PictureError e = PictureError::Unreadable;
    int w = 0, h = 0;
    Dib dib;
    bool ok = false;
    // An oversized file is turned away before either decoder sees it. A maximum side of zero or
    // less decodes nothing and is reported as Unreadable with a full size of 0 x 0.
    if (file.size() > kMaxImageBytes)
        e = PictureError::TooLarge;
    else if (maxWidth > 0 && maxHeight > 0)
        ok = format == PictureFormat::Png ? decodePng(file, maxWidth, maxHeight, dib, e, w, h)
                                          : decodeJpeg(file, maxWidth, maxHeight, dib, e, w, h);
    if (error) *error = ok ? PictureError::None : e;
    if (fullWidth) *fullWidth = w;
    if (fullHeight) *fullHeight = h;
    if (!ok) return std::nullopt;
    return dib;
}

std::vector<BYTE> plat::gdi::encodePng(const Dib& dib)
{
    if (!dibUsable(dib)) return {};
    const std::vector<BYTE> bgr = bgrRows(dib);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(dib.width);
    image.height = static_cast<png_uint_32>(dib.height);
    image.format = PNG_FORMAT_BGR;
    // libpng counts this step in components, which for 8-bit BGR equals bytes. A positive step
    // means the first row in memory is the top one.
    const auto stride = static_cast<png_int_32>(dib.width * 3);
    png_alloc_size_t size = 0;
    // With no target buffer this call only works out the size needed; the second call writes the
    // file into a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgr.data(), stride, nullptr)) return {};
    std::vector<BYTE> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bgr.data(), stride, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

std::vector<BYTE> plat::gdi::encodeJpeg(const Dib& dib)
{
    if (!dibUsable(dib)) return {};
    const std::vector<BYTE> bgr = bgrRows(dib);
    JpegWrite w;
    w.info.err = jpeg_std_error(&w.err.mgr);
    w.err.mgr.error_exit = jpegFail;
    w.err.mgr.emit_message = jpegQuiet;
    if (setjmp(w.err.jump)) return {};
    jpeg_create_compress(&w.info);
    w.made = true;
    jpeg_mem_dest(&w.info, &w.buffer, &w.size);
    w.info.image_width = static_cast<JDIMENSION>(dib.width);
    w.info.image_height = static_cast<JDIMENSION>(dib.height);
    // The component count and colour space must be set before jpeg_set_defaults, which derives the
    // file's own colour space from them.
    w.info.input_components = 3;
    w.info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&w.info);
    jpeg_start_compress(&w.info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(dib.width) * 3;
    while (w.info.next_scanline < w.info.image_height) {
        // The library advances next_scanline itself. Its row type is not const, hence the cast;
        // the rows are only read.
        JSAMPROW rows[1] = {const_cast<BYTE*>(bgr.data() + rowBytes * w.info.next_scanline)};
        jpeg_write_scanlines(&w.info, rows, 1);
    }
    jpeg_finish_compress(&w.info);
    // Buffer and size are final only after jpeg_finish_compress. The bytes are copied out before
    // the destructor frees the buffer.
    return std::vector<BYTE>(w.buffer, w.buffer + w.size);
}
