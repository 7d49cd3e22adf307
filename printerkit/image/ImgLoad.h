// The loading half of the image-conversion unit: a picture from a file (BMP, run-length BMP,
// JPEG) or from memory (a BMP file image) becomes the working image, a 24-bit bottom-up BMP file
// image with the plain 54-byte header, owned by the caller.
//
// Every depth BMP allows uncompressed (1, 4, 8, 16, 24, 32 bits) and the run-length forms of 4 and
// 8 bits are expanded; JPEG is decoded in memory. Input is outside data: every field is checked
// against the bytes present, sides above 32768 pixels, files above 256 MiB and pictures whose
// working image would pass 256 MiB are refused before anything is allocated, and a picture that cannot be read is no picture (nullopt), never a crash.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printerkit {

using ImgBlock = std::vector<BYTE>;

constexpr LONG kImgMaxSide = 32768;
constexpr std::size_t kImgMaxFileBytes = std::size_t{256} << 20;
constexpr std::size_t kImgHeaderBytes = 54;

// The road by extension: ".jpg" JPEG, ".bmp" and ".rle" BMP, anything else none. The extension (from
// the last ".") is lower-cased in the caller's string.
std::optional<ImgBlock> ImgLoadFile(std::string& name);
// A BMP file image in memory.
std::optional<ImgBlock> ImgLoadMemory(const BYTE* data, std::size_t size);
// The whole file; nullopt for an empty name, a file that cannot be read or one above the limit.
std::optional<ImgBlock> ImgReadFile(const std::string& name);
// A whole file mapped read-only, for a reader that only looks at it: its bytes come from the
// system's file cache without being copied into fresh memory. Whoever maps a file that another
// process may shorten meanwhile must expect SIGBUS on reading the part that went.
class ImgMappedFile {
public:
    // nullopt for an empty name, a file that cannot be read or mapped, or one above the limit.
    static std::optional<ImgMappedFile> map(const std::string& name);
    ImgMappedFile(ImgMappedFile&& other) noexcept;
    ImgMappedFile& operator=(ImgMappedFile&&) = delete;
    ~ImgMappedFile();
    const BYTE* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    ImgMappedFile(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    const BYTE* m_data = nullptr;
    std::size_t m_size = 0;
};
// The sides and bits per pixel a BMP or JPEG file image declares, read from its header alone (for
// JPEG, 8 bits per component), so that a caller can tell a picture too large for the working image
// from bytes that are no picture. nullopt when the header declares no sides of 1 to kImgMaxSide.
struct ImgSides {
    std::uint32_t width = 0, height = 0;
    unsigned bits = 0;
};
std::optional<ImgSides> ImgDeclaredSides(const BYTE* data, std::size_t size, bool jpeg);
// The sides the header declares, whatever their size (nullopt when it declares none).
std::optional<ImgSides> ImgHeaderSides(const BYTE* data, std::size_t size, bool jpeg);
// Whether a BMP file image is a whole uncompressed picture (every row it declares present) that is
// wider or taller than kImgMaxSide: a picture, but one too big for the converter.
bool ImgBeyondSideLimit(const BYTE* data, std::size_t size);

// Whether a BMP file image is a working image as it is (24 bits, bottom-up, the plain header, the
// pixels right behind it), so the conversion can read it where it lies.
bool ImgIsPlainWorking(const BYTE* data, std::size_t size);
// A JPEG file image decoded straight into the working image (grey pictures as grey pixels).
std::optional<ImgBlock> ImgDecodeJpeg(const BYTE* data, std::size_t size);
// A BMP file image expanded to the working image.
std::optional<ImgBlock> ImgExpandTo24(ImgBlock source);

// Row sizes of bottom-up DIBs: bytes of one row of `bits` per pixel, rounded up to 4.
constexpr std::size_t ImgRowBytes(std::size_t width, unsigned bits) { return ((width * bits + 31) / 32) * 4; }

// The pixel rows of a working image of these sides, and whether they stay within the file limit
// (a small run-length or JPEG file can describe a huge picture).
constexpr std::uint64_t ImgWorkingPixelBytes(std::uint64_t width, std::uint64_t height)
{
    return ImgRowBytes(width, 24) * height;
}
bool ImgWorkingFits(std::uint64_t width, std::uint64_t height);

// Width and height of a working image (offsets 18 and 22).
LONG ImgWidth(const ImgBlock& image);
LONG ImgHeight(const ImgBlock& image);

}   // namespace printerkit
