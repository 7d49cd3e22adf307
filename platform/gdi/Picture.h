// PNG and JPEG pictures in memory: decoding that keeps only the top-left part of a picture (the rows
// below and, for JPEG, the columns right of it are never decoded), and encoding to memory.
#pragma once

#include "platform/gdi/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat::gdi {

enum class PictureFormat { Png, Jpeg };

enum class PictureError {
    None,
    Unreadable,   // not a picture of the format, or its data ends or is damaged
    TooLarge,     // a side above kMaxImageSide or a file above kMaxImageBytes
};

// The picture's top-left min(width, maxWidth) x min(height, maxHeight) pixels as a 24-bit top-down
// image (B, G, R); a transparent PNG pixel is laid on black. A JPEG's kept width is cut by the
// decoder's scanline cropping, so whole 8-dot blocks round it up while decoding; the image holds
// exactly the kept columns. fullWidth and fullHeight, when given, get the picture's own size.
std::optional<Dib> decodePicture(std::span<const BYTE> file, PictureFormat format, int maxWidth, int maxHeight,
                                 PictureError* error = nullptr, int* fullWidth = nullptr, int* fullHeight = nullptr);
// The image (any bit count) as an 8-bit RGB PNG / a JPEG at the encoder's default settings.
// Empty on failure.
std::vector<BYTE> encodePng(const Dib& dib);
std::vector<BYTE> encodeJpeg(const Dib& dib);

}   // namespace plat::gdi
