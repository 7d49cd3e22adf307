/*
 * Joins two bitmaps, a picture and a symbol, into one bitmap file image in memory. SetFirstImage
 * loads, scales and converts the picture, SetSecondImage takes the symbol's bytes, and both keep
 * file header, information block and pixels apart. Unite must come after both: it computes the
 * places on the print line, draws the two on a shared white canvas and reads that back in the
 * picture's colour format. The canvas covers only the part of the line in use, so its left edge is
 * handed out as origin along with the bytes.
 */
#include "printerkit/bitmap/CPtrUniteData.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/image/ImgConvert.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionHalftone = 14, kOptionBrightness = 15, kOptionPrimary = 16, kOptionSecondary = 17;
constexpr LONG kColourTo256Levels = 0x100;
constexpr LONG kMarginCommand = 0x01, kJustifyCommand = 0x02;   // station value 0x4002D
constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kCoreHeaderSize = sizeof(BITMAPCOREHEADER);
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
// The widest canvas drawn: a symbol placed far beyond the paper makes no picture of gigabytes.
constexpr LONG kMaxCanvasSide = plat::gdi::kMaxImageSide;

bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }
bool isInk(LONG c) { return c == 0 || c == 0x0000FF || c == 0x00FF00 || c == 0xFF0000; }

// The top byte is widened to unsigned before the shift, as a set high bit would otherwise land in
// the sign of an int. The caller makes sure that four bytes are there.
std::uint32_t u32(const BYTE* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Place of an image of width w on a line of `line` dots by its alignment.
LONG placeOf(LONG alignment, LONG w, LONG line)
{
    // On a line of 512 dots an image 100 wide goes to 411 on the right, which leaves one dot free,
    // and to 206 in the centre. An alignment that is not named is already a place in dots.
    switch (alignment) {
    case kBmpRight: return line - w - 1;
    case kBmpCenter: return (line - w) / 2;
    case kBmpLeft: return 0;
    default: return alignment;
    }
}

// Size of the converter's information block: its header and its colour table (the entries used,
// else 2^bits for 1 to 8 bits). The converter holds at least that many bytes.
std::size_t infoBlockSize(const BYTE* info)
{
    // A 40-byte header with 8 bits and no entry count gives 40 + 4 * 256 = 1064; a core header
    // with 4 bits gives 12 + 3 * 16 = 60. The entry count sits at bytes 32 to 35, so it is read
    // only from a header of 36 bytes or more.
    const std::uint32_t headerSize = u32(info);
    if (headerSize == kCoreHeaderSize) {
        const unsigned bits = u16(info + 10);
        return kCoreHeaderSize + (bits <= 8 ? std::size_t{3} << bits : 0);
    }
    const unsigned bits = u16(info + 14);
    const std::uint32_t used = headerSize >= 36 ? u32(info + 32) : 0;
    return headerSize + 4 * (used ? used : bits <= 8 ? std::size_t{1} << bits : 0);
}

}   // namespace

// The holders are followed once, here; a property or options object put into them later is not
// seen. The objects remain the caller's, and either may be absent.
CPtrUniteData::CPtrUniteData(LONG station, CPtrBaseProperty** propertyHolder, CPtrBaseOptions** optionsHolder)
    : m_station(station), m_property(propertyHolder ? *propertyHolder : nullptr),
      m_options(optionsHolder ? *optionsHolder : nullptr)
{}

// The canvas is still selected into the drawing context, and GDI does not delete a selected
// bitmap, so the default one goes back first. Each handle is tested by itself because
// PrepareCanvas can stop halfway.
CPtrUniteData::~CPtrUniteData()
{
    if (m_drawing) {
        SelectObject(m_drawing, m_drawingDefault);
        DeleteDC(m_drawing);
    }
    if (m_canvas) DeleteObject(m_canvas);
    if (m_reference) DeleteDC(m_reference);
}

// Without a property object each value reads as 0, which ComputeSize has to catch before it
// divides.
LONG CPtrUniteData::property(LONG id) const
{
    return m_property ? m_property->GetPropertyNumber(id, m_station, 1) : 0;
}

// An option that cannot be read stays at -1, which ConvertImage treats like any other value out of
// range and replaces by its default.
LONG CPtrUniteData::option(LONG id) const
{
    LONG v = -1;
    if (m_options) m_options->GetOption(id, &v);
    return v;
}

// Returns 0 when the block is too short for its header, which CopyColorTable takes as having no
// table.
LONG CPtrUniteData::GetHeaderBitCount(const CStringEx& info)
{
    if (info.size() >= kCoreHeaderSize && u32(info.data()) == kCoreHeaderSize) return u16(info.data() + 10);
    if (info.size() >= kInfoHeaderSize) return u16(info.data() + 14);
    return 0;
}

LONG CPtrUniteData::GetColorEntrySize(const CStringEx& info)
{
    return info.size() >= 4 && u32(info.data()) == kCoreHeaderSize ? 3 : 4;
}

// The table has 2^bits entries whatever is stored: a 4-bit picture with 3 entries present gets 16,
// the last 13 of them black. Depths above 8 bits give an empty table.
std::vector<RGBQUAD> CPtrUniteData::CopyColorTable(const CStringEx& info)
{
    const LONG bits = GetHeaderBitCount(info);
    if (bits < 1 || bits > 8 || info.size() < 4) return {};
    const std::size_t entry = static_cast<std::size_t>(GetColorEntrySize(info));
    const std::size_t headerSize = u32(info.data());
    std::vector<RGBQUAD> table(std::size_t{1} << bits, RGBQUAD{0, 0, 0, 0});
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t at = headerSize + i * entry;
        if (headerSize > info.size() || at + 3 > info.size()) break;
        table[i] = RGBQUAD{info[at], info[at + 1], info[at + 2], 0};
    }
    return table;
}

// Puts the three parts together as a file again and lets gdi parse it. An image that was not set,
// or could not be split, has empty parts and gives nullopt, which is how Unite notices it.
std::optional<plat::gdi::Dib> CPtrUniteData::readImage(const CStringEx& fileHeader, const CStringEx& info,
                                                       const CStringEx& pixels)
{
    if (fileHeader.size() != kFileHeaderSize || info.empty()) return std::nullopt;
    std::vector<BYTE> file;
    file.reserve(fileHeader.size() + info.size() + pixels.size());
    file.insert(file.end(), fileHeader.begin(), fileHeader.end());
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    // The pixels follow the information block, wherever the header put them.
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderSize + info.size());
    std::memcpy(file.data() + 10, &offset, sizeof offset);
    return plat::gdi::parseBmp(std::span<const BYTE>(file.data(), file.size()));
}

// The outputs are emptied first and filled only after all checks, so false leaves three empty
// parts and nothing of an earlier image.
bool CPtrUniteData::SplitImage(const BYTE* image, LONG size, CStringEx& fileHeader, CStringEx& info,
                               CStringEx& pixels)
{
    fileHeader.clear();
    info.clear();
    pixels.clear();
    if (!image || size <= static_cast<LONG>(kFileHeaderSize)) return false;
    const std::span<const BYTE> bytes(image, static_cast<std::size_t>(size));
    // gdi's reader checks every field, size and offset against the bytes handed over.
    if (!plat::gdi::parseBmp(bytes)) return false;
    const std::uint32_t offset = u32(image + 10);
    // The offset must lie behind the file header, so that the information block is not empty.
    if (offset <= kFileHeaderSize || offset > bytes.size()) return false;
    fileHeader.assign(image, image + kFileHeaderSize);
    info.assign(image + kFileHeaderSize, image + offset);
    pixels.assign(image + offset, image + bytes.size());
    return true;
}

// Reports no error itself: an unreadable image leaves empty parts, and Unite then returns
// OPOS_E_FAILURE. Unlike in SetFirstImage, the alignment is kept unconverted, so a distance must
// be given in dots.
void CPtrUniteData::SetSecondImage(const BYTE* image, LONG size, LONG spacing, LONG alignment)
{
    m_secondSize = size;
    m_spacing = std::max<LONG>(spacing, 0);
    m_secondAlignment = alignment;
    SplitImage(image, size, m_secondFileHeader, m_secondInfo, m_secondPixels);
}

// Expects dots, after ComputeSize. A width of 0 can arise there: one pixel at 203 dpi on a 180 dpi
// head gives 180 / 203 = 0.
LONG CPtrUniteData::CheckWidth(LONG width, LONG& extended)
{
    if (width <= 0) {
        extended = badArgument(3);
        return OPOS_E_ILLEGAL;
    }
    if (width > property(stid::LineWidthMax)) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

// Negative alignments pass, as they are not distances. On a line of 512 dots, a distance of 400
// with a width of 200 is refused. The sum is taken in 64 bits so that a large distance cannot
// wrap.
LONG CPtrUniteData::CheckPosition(LONG alignment, LONG width, LONG& extended)
{
    if (alignment < 0 || std::int64_t{alignment} + width <= property(stid::LineWidthMax)) return OPOS_SUCCESS;
    extended = badArgument(4);
    return OPOS_E_ILLEGAL;
}

// Takes the picture's size in pixels and the wanted width in dots, or kBmpAsIs. It gives back the
// printed size in dots (width, height) and the pixel size to scale to (pw, ph). The resolution
// used depends on the quality setting and the bitmap mode.
void CPtrUniteData::ComputeSize(LONG w, LONG h, LONG& width, LONG& height, LONG& pw, LONG& ph)
{
    pw = static_cast<std::uint16_t>(w);
    ph = static_cast<std::uint16_t>(h);
    const bool fine = property(stid::LetterQuality) != 0;
    const bool line = property(stid::Bitmap) == 1;
    const LONG rx = property(fine ? (line ? stid::BmpQualityDpiX : stid::DBmpQualityDpiX)
                                  : (line ? stid::BmpSpeedDpiX : stid::DBmpSpeedDpiX));
    const LONG ry = property(fine ? (line ? stid::BmpQualityDpiY : stid::DBmpQualityDpiY)
                                  : (line ? stid::BmpSpeedDpiY : stid::DBmpSpeedDpiY));
    const LONG dx = property(stid::DpiX), dy = property(stid::DpiY);
    // With a resolution missing, width and height stay as the caller gave them.
    if (rx == 0 || ry == 0 || dx == 0 || dy == 0) return;
    // The pixels are kept and only the printed size is worked out: 200 pixels at 100 dpi on a 200
    // dpi head cover 400 dots.
    if (width == kBmpAsIs) {
        width = static_cast<LONG>(std::int64_t{pw} * dx / rx);
        height = static_cast<LONG>(std::int64_t{ph} * dy / ry);
        return;
    }
    if (pw == 0) return;
    // Keeps the proportions, with dy / dx allowing for dots that are not square: 200 x 100 pixels
    // at a width of 400 give a height of 200 where both are equal.
    height = std::max<LONG>(static_cast<LONG>(std::int64_t{dy} * (std::int64_t{ph} * width / pw) / dx), 1);
    // A resolution finer than the head's prints one dot a pixel.
    const LONG sx = std::max<LONG>(dx / rx, 1), sy = std::max<LONG>(dy / ry, 1);
    // Each pixel covers sx by sy whole dots. With sx = 2 a width of 401 gives 200 pixels, and the
    // width is then cut to the 400 dots they really cover.
    pw = std::max<LONG>(width / sx, 1);
    ph = std::max<LONG>(height / sy, 1);
    if (sx * pw < width) width = sx * pw;
    if (sy * ph < height) height = sy * ph;
}

// Brings the picture in m_loader to the given pixel size and, if needed, to the printer's inks.
// Halftone option 3 skips the ink conversion and only scales.
LONG CPtrUniteData::ConvertImage(const std::string& fileName, LONG pixelWidth, LONG pixelHeight)
{
    const LONG bits = m_loader.GetBitCount();
    const LONG halftone = option(kOptionHalftone);
    if (halftone == 3) return static_cast<LONG>(m_loader.StretchData(pixelWidth, pixelHeight, 0));
    // Options 1 and 2 select methods 2 and 0; anything else, including an unreadable option, gives
    // method 1.
    const LONG method = halftone == 1 ? 2 : halftone == 2 ? 0 : 1;
    if (bits == 1) {
        m_loader.StretchData(pixelWidth, pixelHeight, 0);
        return OPOS_SUCCESS;
    }
    LONG brightness = option(kOptionBrightness);
    if (brightness < 1 || brightness > 5) brightness = 3;
    LONG inks[2] = {option(kOptionPrimary), option(kOptionSecondary)};
    // Both inks are set to a usable value even when inkCount is 1, since the array is passed
    // whole.
    if (!isInk(inks[0])) inks[0] = 0x000000;
    if (!isInk(inks[1])) inks[1] = 0x0000FF;
    ImgConvertParams params;
    params.width = pixelWidth;
    params.height = pixelHeight;
    params.inkCount = property(stid::Cap2Color) != 0 ? 2 : 1;
    params.inks = inks;
    params.method = method;
    params.brightness = brightness;
    params.levelCount = (property(stid::Bitmap) & kColourTo256Levels) ? 256 : 2;
    params.reserved = 0;
    // The conversion reads the file again by its name, not the picture in m_loader, so the file
    // must still be there. Its result then replaces the loader's picture.
    const std::optional<ImgBlock> converted = ImgConvertFileToDib(fileName, params);
    if (!converted) return OPOS_E_FAILURE;
    long extended = 0;
    const long rc = m_loader.SetBitmap(CStringEx(converted->data(), static_cast<int>(converted->size())),
                                       static_cast<long>(converted->size()), extended);
    if (rc != OPOS_SUCCESS) return static_cast<LONG>(rc);
    return static_cast<LONG>(m_loader.StretchData(pixelWidth, pixelHeight, 0));
}

// Width and alignment come in map mode units and are turned into dots here. Arguments are checked
// before the file is loaded, and size and place before the conversion, so that a refused picture
// costs little.
LONG CPtrUniteData::SetFirstImage(const std::string& fileName, LONG width, LONG alignment, LONG& extended)
{
    extended = 0;
    const LONG mapMode = m_property ? m_property->GetPropertyNumber(pid::MapMode, -1, 1) : 0;
    const LONG dpi = property(stid::DpiX);
    if (width != kBmpAsIs) {
        const LONG line = property(stid::LineWidthMax);
        // The comparison is made in units, with the line width converted, before the width itself
        // becomes dots.
        if (width < 1 || width > CPtrMisc::DotsToUnits(line, mapMode, dpi)) {
            extended = badArgument(3);
            return OPOS_E_ILLEGAL;
        }
        width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    }
    if (alignment < kBmpRight) {
        extended = badArgument(4);
        return OPOS_E_ILLEGAL;
    }
    const LONG commands = property(stid::FunctionFlags);
    // A distance of 1 or more needs the margin command, centre and right need the justification
    // command. Left and a distance of 0 need neither.
    if ((alignment >= 1 && !(commands & kMarginCommand)) ||
        ((alignment == kBmpCenter || alignment == kBmpRight) && !(commands & kJustifyCommand))) {
        extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }

    // From here on a failure must put the earlier picture back into the loader, so each later
    // error return goes through fail.
    const CPtrTransBitmap kept = m_loader;
    auto fail = [&](LONG rc) {
        m_loader = kept;
        return rc;
    };
    long loadExtended = 0;
    if (const long rc = m_loader.SetBitmap(fileName.c_str(), loadExtended); rc != OPOS_SUCCESS) {
        extended = static_cast<LONG>(loadExtended);
        return fail(static_cast<LONG>(rc));
    }
    if (m_loader.GetBitCount() == 24) {
        extended = OPOS_EPTR_BADFORMAT;
        return fail(OPOS_E_EXTENDED);
    }
    // A picture stored top down has a negative height; the size computation needs the number of
    // rows.
    const LONG w = m_loader.GetWidth(), h = std::labs(m_loader.GetHeight());
    // Only a distance is converted, as the named values are codes. This has to happen before
    // CheckPosition, which adds the alignment to a width in dots.
    if (!isNamedAlignment(alignment)) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);
    LONG height = 0, pw = 0, ph = 0;
    ComputeSize(w, h, width, height, pw, ph);
    // The limit applies only when the picture is to be scaled; the product is taken in 64 bits so
    // that it cannot wrap.
    if ((pw != w || ph != h) && std::int64_t{pw} * ph > kImgMaxPrintPixels) {
        extended = OPOS_EPTR_TOOBIG;
        return fail(OPOS_E_EXTENDED);
    }
    if (const LONG rc = CheckWidth(width, extended)) return fail(rc);
    if (const LONG rc = CheckPosition(alignment, width, extended)) return fail(rc);
    if (ConvertImage(fileName, pw, ph) != OPOS_SUCCESS) return fail(OPOS_E_FAILURE);

    const BITMAPFILEHEADER* header = m_loader.GetFileHeader();
    if (!header) return fail(OPOS_E_FAILURE);
    m_firstFileHeader.assign(reinterpret_cast<const BYTE*>(header),
                             reinterpret_cast<const BYTE*>(header) + kFileHeaderSize);
    // The information block is taken by its header and table sizes: the pixel offset of the file
    // header does not follow a colour table that scaling rewrote.
    const BITMAPINFO* info = m_loader.GetInfo();
    if (!info) return fail(OPOS_E_FAILURE);
    const auto* block = reinterpret_cast<const BYTE*>(info);
    m_firstInfo.assign(block, block + infoBlockSize(block));
    m_firstPixels = m_loader.GetBitData();
    m_firstAlignment = alignment;
    return OPOS_SUCCESS;
}

// Sets the canvas size and origin and returns both places on the line. An image that cannot be
// read counts with size 0.
void CPtrUniteData::ComputeLayout(LONG& firstPlace, LONG& secondPlace)
{
    const auto first = readImage(m_firstFileHeader, m_firstInfo, m_firstPixels);
    const auto second = readImage(m_secondFileHeader, m_secondInfo, m_secondPixels);
    const LONG w1 = first ? first->width : 0, w2 = second ? second->width : 0;
    m_canvasHeight = std::max(first ? first->height : 0, second ? second->height : 0);
    const LONG line = property(stid::LineWidthMax);
    firstPlace = placeOf(m_firstAlignment, w1, line);
    secondPlace = placeOf(m_secondAlignment, w2, line);
    const LONG left = std::min(firstPlace, secondPlace);
    // The origin is a multiple of 8. Two images 100 wide, centred and right on a line of 512, lie
    // at 206 and 411: the origin is 200 and the canvas 511 - 200 = 311 wide.
    m_origin = left - left % 8;
    const std::int64_t right = std::max(std::int64_t{firstPlace} + w1, std::int64_t{secondPlace} + w2);
    // The upper bound is one more than allowed, so that a canvas that is too wide still shows as
    // such and PrepareCanvas refuses it.
    m_canvasWidth = static_cast<LONG>(std::clamp<std::int64_t>(right - m_origin, 0, kMaxCanvasSide + 1));
}

// Needs the size from ComputeLayout. m_drawing is set only when canvas and context both exist, so
// a value there marks a canvas ready for drawing.
LONG CPtrUniteData::PrepareCanvas()
{
    if (m_drawing) return OPOS_SUCCESS;
    if (m_canvasWidth < 1 || m_canvasHeight < 1 || m_canvasWidth > kMaxCanvasSide ||
        m_canvasHeight > kMaxCanvasSide)
        return OPOS_E_FAILURE;
    m_reference = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (!m_reference) return OPOS_E_FAILURE;
    // Made to match the display context: a fresh memory context holds a monochrome bitmap and
    // would give a canvas without colours.
    m_canvas = CreateCompatibleBitmap(m_reference, m_canvasWidth, m_canvasHeight);
    HDC drawing = m_canvas ? CreateCompatibleDC(m_reference) : nullptr;
    if (!drawing) return OPOS_E_FAILURE;
    m_drawingDefault = SelectObject(drawing, m_canvas);
    m_drawing = drawing;
    // A new bitmap has no defined content, and drawing with SRCAND shows the image unchanged only
    // on white.
    PatBlt(m_drawing, 0, 0, m_canvasWidth, m_canvasHeight, WHITENESS);
    return OPOS_SUCCESS;
}

// Draws one image at its place relative to the origin. With andMode 0 it replaces what lies below;
// otherwise dark pixels of both remain.
void CPtrUniteData::DrawImage(const plat::gdi::Dib& image, LONG place, LONG andMode, LONG margin)
{
    const LONG w = image.width, h = image.height;
    const LONG x = std::max<LONG>(place - m_origin, 0);
    LONG y = 0;
    // The first flag that matches decides, and none means top. On a canvas 100 high an image of 40
    // goes to row 30 in the middle and to row 59 at the bottom; one that fills the height would
    // get -1 there and is held at 0.
    if (m_flags & kUniteTop)
        y = 0;
    else if (m_flags & kUniteMiddle)
        y = (m_canvasHeight - h) / 2;
    else if (m_flags & kUniteBottom)
        y = std::max<LONG>(m_canvasHeight - h - 1, 0);
    HBITMAP picture = plat::gdi::createBitmap(image);
    HDC source = picture ? CreateCompatibleDC(m_reference) : nullptr;
    if (!source) {
        if (picture) DeleteObject(picture);
        return;
    }
    HGDIOBJ old = SelectObject(source, picture);
    // The white border keeps the first picture away from the symbol and is clipped to the canvas.
    // In AND mode it is left out, since it would erase what should show through.
    if (andMode == 0 && margin != 0) {
        const LONG left = std::max<LONG>(x - margin, 0), top = std::max<LONG>(y - margin, 0);
        const LONG right = std::min<LONG>(x + w + margin, m_canvasWidth);
        const LONG bottom = std::min<LONG>(y + h + margin, m_canvasHeight);
        if (right > left && bottom > top) PatBlt(m_drawing, left, top, right - left, bottom - top, WHITENESS);
    }
    BitBlt(m_drawing, x, y, w, h, source, 0, 0, andMode ? SRCAND : SRCCOPY);
    // The picture must leave the context before it is deleted, hence this order.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

// On failure out stays empty and origin 0. A missing first image gives OPOS_E_ILLEGAL, a missing
// second one OPOS_E_FAILURE.
LONG CPtrUniteData::Unite(LONG flags, std::vector<BYTE>& out, LONG& origin, LONG& extended)
{
    extended = 0;
    out.clear();
    origin = 0;
    m_flags = flags;
    const auto first = readImage(m_firstFileHeader, m_firstInfo, m_firstPixels);
    if (!first) return OPOS_E_ILLEGAL;
    const auto second = readImage(m_secondFileHeader, m_secondInfo, m_secondPixels);
    if (!second) return OPOS_E_FAILURE;
    LONG firstPlace = 0, secondPlace = 0;
    // Must run before the canvas is made and drawn on, as both steps use the size and origin it
    // stores.
    ComputeLayout(firstPlace, secondPlace);
    if (PrepareCanvas() != OPOS_SUCCESS) return OPOS_E_FAILURE;
    // The picture goes first, so that the symbol and its border lie on top of it.
    DrawImage(*first, firstPlace, 0, 0);
    DrawImage(*second, secondPlace, flags & kUniteAndSymbol, m_spacing);

    // The output header: the picture's, as a 40-byte header also where the picture has a 12-byte
    // core header (whose fields could not hold the canvas's size).
    const LONG bits = GetHeaderBitCount(m_firstInfo);
    BITMAPINFOHEADER header{};
    // A longer header passes on its first 40 bytes, so fields not set below, such as the
    // resolution, are kept. A core header leaves them 0.
    if (u32(m_firstInfo.data()) >= kInfoHeaderSize) std::memcpy(&header, m_firstInfo.data(), kInfoHeaderSize);
    header.biSize = kInfoHeaderSize;
    header.biWidth = m_canvasWidth;
    header.biHeight = m_canvasHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    // Zero means the full table of 2^bits entries, which matches the room reserved below: 8 bits
    // need 40 + 1024 = 1064 bytes.
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    const std::size_t entries = bits <= 8 ? std::size_t{1} << bits : 0;
    std::vector<BYTE> info(kInfoHeaderSize + entries * sizeof(RGBQUAD), 0);
    std::memcpy(info.data(), &header, kInfoHeaderSize);
    auto* infoRecord = reinterpret_cast<BITMAPINFO*>(info.data());

    // Read back through a section of the picture's format: colours go to its nearest entry.
    std::optional<plat::gdi::Dib> shape = plat::gdi::makeDib(m_canvasWidth, m_canvasHeight, bits);
    if (!shape) return OPOS_E_FAILURE;
    // The palette has to be in place before the bitmap is created, since the copy from the canvas
    // maps its colours to it.
    if (entries) shape->palette = CopyColorTable(m_firstInfo);
    HBITMAP section = plat::gdi::createBitmap(*shape);
    HDC target = section ? CreateCompatibleDC(m_reference) : nullptr;
    if (!target) {
        if (section) DeleteObject(section);
        return OPOS_E_FAILURE;
    }
    HGDIOBJ old = SelectObject(target, section);
    BitBlt(target, 0, 0, m_canvasWidth, m_canvasHeight, m_drawing, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a context, so it is taken out before
    // the reading.
    SelectObject(target, old);
    std::vector<BYTE> pixels;
    LONG rows = 0;
    // The first call, without a buffer, only fills in the header with biSizeImage; the second
    // fetches rows and colour table into the space sized by it.
    if (GetDIBits(target, section, 0, static_cast<UINT>(m_canvasHeight), nullptr, infoRecord,
                  DIB_RGB_COLORS) != 0) {
        pixels.assign(infoRecord->bmiHeader.biSizeImage, 0);
        rows = GetDIBits(target, section, 0, static_cast<UINT>(m_canvasHeight), pixels.data(), infoRecord,
                         DIB_RGB_COLORS);
    }
    DeleteDC(target);
    DeleteObject(section);
    // Tested after the handles are released. rows is still 0 if the first call failed, so that
    // case ends here too.
    if (rows != m_canvasHeight) return OPOS_E_FAILURE;

    BITMAPFILEHEADER file{};
    std::memcpy(&file, m_firstFileHeader.data(), kFileHeaderSize);
    // The file header comes from the picture, but its offset and size must follow the new block:
    // with 8 bits the pixels start at 14 + 1064 = 1078.
    file.bfOffBits = static_cast<DWORD>(kFileHeaderSize + info.size());
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    out.resize(file.bfSize);
    std::memcpy(out.data(), &file, kFileHeaderSize);
    std::memcpy(out.data() + kFileHeaderSize, info.data(), info.size());
    std::memcpy(out.data() + file.bfOffBits, pixels.data(), pixels.size());
    // The canvas's left edge on the print line, in dots; the caller needs it to put the joined
    // picture in the right place.
    origin = m_origin;
    return OPOS_SUCCESS;
}

}   // namespace printerkit
