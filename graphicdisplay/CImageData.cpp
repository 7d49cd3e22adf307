// Pictures cut to the display's size and the picture commands (US 8 L, US ( L).
#include "graphicdisplay/CImageData.h"

#include "platform/gdi/Picture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace graphicdisplay {

namespace {

constexpr LONG kLandscapeWidth = 800, kLandscapeHeight = 480;

// Low byte first: 800 (0x0320) goes out as 20 03. Bits above the sixteenth are dropped.
void put16(CStringEx& out, LONG v)
{
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}

// Shared by both show commands, which differ in the function byte and in where the key comes from.
// The length 0x0D, 0x00 counts the 13 bytes after it: 0x30, the function, two key bytes, x and y,
// one zero byte, width and height. The whole command is 18 bytes.
LONG buildShow(CStringEx& out, BYTE function, char key1, char key2, LONG x, LONG y, LONG width, LONG height)
{
    const BYTE head[] = {0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, function};
    out = CStringEx(head, static_cast<int>(sizeof head));
    out.push_back(static_cast<BYTE>(key1));
    out.push_back(static_cast<BYTE>(key2));
    put16(out, x);
    put16(out, y);
    out.push_back(0x00);
    put16(out, width);
    put16(out, height);
    return static_cast<LONG>(out.size());
}

}   // namespace

void CImageData::SetKeyCode(LONG pictureNumber)
{
    char digits[16];
    // Only the low eight bits count, which keeps the key at two digits: picture 11 gets "0a", and
    // picture 257 gets "00" like picture 1. The key is stored without a terminating zero.
    std::snprintf(digits, sizeof digits, "%02lx", static_cast<unsigned long>(pictureNumber - 1) & 0xFFu);
    m_key[0] = digits[0];
    m_key[1] = digits[1];
}

void CImageData::SetOrientation(LONG layout)
{
    if ((layout >= 1 && layout <= 15) || layout == 20 || (layout >= 22 && layout <= 25))
        m_orientation = Landscape;
    else if (layout == 21 || (layout >= 26 && layout <= 31))
        m_orientation = Portrait;
}

LONG CImageData::LoadFromFile(const std::string& fileName)
{
    std::error_code ec;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return CannotOpen;
    // With the error code passed in, a size that cannot be read is reported through ec instead of
    // an exception.
    const auto size = std::filesystem::file_size(fileName, ec);
    // A file above the picture limit is refused before it is read.
    if (ec || size == 0 || size > plat::gdi::kMaxImageBytes) return Refused;
    CStringEx file;
    file.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(size))) return Refused;
    return LoadFromBytes(file);
}

// Finds the format from the signature, decodes the picture within the size limits and encodes it
// again. Every refusal comes before the members are written, so m_bytes and m_format change
// together or not at all.
LONG CImageData::LoadFromBytes(const CStringEx& file)
{
    if (file.empty()) return Refused;
    // The signatures are looked for in the first four bytes.
    LONG format = 0;
    const size_t head = std::min<size_t>(file.size(), 4);
    auto at = [&](size_t i, BYTE b) { return i < head && file[i] == b; };
    // A signature may start a little way in, as long as it lies within these bytes: a JPEG's two
    // bytes at offsets 0 to 2, a PNG's three at 0 or 1. The bound check in the lambda also covers
    // files shorter than four bytes.
    for (size_t i = 0; i < head && !format; ++i) {
        if (at(i, 'B') && at(i + 1, 'M')) return Refused;
        if (at(i, 0x89) && at(i + 1, 'P') && at(i + 2, 'N')) format = FormatPng;
        else if (at(i, 0xFF) && at(i + 1, 0xD8)) format = FormatJpeg;
    }
    if (!format) return Refused;
    // An orientation that was never set (0) counts as portrait here.
    const bool landscape = m_orientation == Landscape;
    const int maxW = landscape ? kLandscapeWidth : kLandscapeHeight;
    const int maxH = landscape ? kLandscapeHeight : kLandscapeWidth;
    const auto kind = format == FormatPng ? plat::gdi::PictureFormat::Png : plat::gdi::PictureFormat::Jpeg;
    auto picture = plat::gdi::decodePicture(std::span<const BYTE>(file.data(), file.size()), kind, maxW, maxH);
    if (!picture) return Refused;
    if (format == FormatJpeg && picture->width % 2) {
        // A JPEG's width is cut to an even number of columns; one column wide cannot be.
        if (picture->width == 1) return Refused;
        auto even = plat::gdi::makeDib(picture->width - 1, picture->height, 24, true);
        if (!even) return Refused;
        // Copies three bytes for each pixel kept, which leaves out the last column: a picture 799
        // wide becomes 798.
        for (int y = 0; y < even->height; ++y)
            std::memcpy(even->row(y), picture->row(y), static_cast<size_t>(even->width) * 3);
        picture = std::move(even);
    }
    const std::vector<BYTE> encoded =
        format == FormatPng ? plat::gdi::encodePng(*picture) : plat::gdi::encodeJpeg(*picture);
    if (encoded.empty()) return Refused;
    m_bytes.assign(encoded.begin(), encoded.end());
    m_format = format;
    return Loaded;
}

// The length covers the four bytes 0x30, 0x5A and the key as well as the picture, low byte first.
// A picture of 1000 bytes gives 1004, sent as EC 03 00 00, in a command of 1011 bytes.
LONG CImageData::BuildDownload(CStringEx& out) const
{
    const BYTE head[] = {0x1F, 0x38, 0x4C};
    out = CStringEx(head, static_cast<int>(sizeof head));
    out.reserve(m_bytes.size() + 11);
    const auto length = static_cast<unsigned long>(m_bytes.size() + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>((length >> (8 * i)) & 0xFF));
    out.push_back(0x30);
    out.push_back(0x5A);
    out.push_back(static_cast<BYTE>(m_key[0]));
    out.push_back(static_cast<BYTE>(m_key[1]));
    out.insert(out.end(), m_bytes.begin(), m_bytes.end());
    return static_cast<LONG>(out.size());
}

LONG CImageData::BuildShowDownloaded(CStringEx& out, LONG x, LONG y, LONG width, LONG height) const
{
    return buildShow(out, 0x5B, m_key[0], m_key[1], x, y, width, height);
}

// Static because the key comes from the caller: the picture shown need not be one that is held
// here.
LONG CImageData::BuildShowStored(CStringEx& out, LONG key1, LONG key2, LONG x, LONG y, LONG width, LONG height)
{
    return buildShow(out, 0x4B, static_cast<char>(key1), static_cast<char>(key2), x, y, width, height);
}

// The length 0x06, 0x00 counts the six bytes from 0x30 on and must change with them.
LONG CImageData::BuildDeleteAll(CStringEx& out)
{
    const BYTE bytes[] = {0x1F, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x7F, 0x40, 0x43, 0x4C, 0x52};
    out = CStringEx(bytes, static_cast<int>(sizeof bytes));
    return static_cast<LONG>(out.size());
}

// With three pictures, number 4 appends, numbers 1 to 3 load into the existing entry, and 5
// returns 1. A new picture joins the list only after it has loaded, so a failed file leaves the
// count unchanged.
LONG CDispImage::SetPicture(LONG number, const std::string& fileName)
{
    const LONG count = Count();
    if (number < 1 || number > count + 1) return 1;
    if (number == count + 1) {
        auto picture = std::make_unique<CImageData>();
        picture->SetKeyCode(number);
        picture->SetOrientation(m_layout);
        if (LONG r = picture->LoadFromFile(fileName)) return r;
        AppendPicture(std::move(picture));
        return 0;
    }
    // The entry keeps its key and the orientation it has; a layout set since then is not applied
    // to it.
    return m_pictures[static_cast<size_t>(number - 1)]->LoadFromFile(fileName);
}

// The pictures behind the removed one move down by one number; a number outside the list is
// ignored.
void CDispImage::RemovePicture(LONG number)
{
    if (number >= 1 && number <= Count()) m_pictures.erase(m_pictures.begin() + (number - 1));
}

// The list still owns the picture, so the pointer is good only until that picture is removed or
// the list is cleared.
CImageData* CDispImage::Picture(LONG number) const
{
    return number >= 1 && number <= Count() ? m_pictures[static_cast<size_t>(number - 1)].get() : nullptr;
}

}   // namespace graphicdisplay
