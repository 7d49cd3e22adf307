/*
 * Cuts a bitmap into bands, wraps each band in a printer command, and later joins the stored
 * commands into the bytes to send. Each MakeBufferedRows picks a band height, the colour planes
 * and a wrap callback for columnBands or rasterBands, which fill the upright rows and
 * m_rotatedRows with the same number of bands, or leave both empty when the conversion does not
 * add up. MakePrintData touches no pixels: it checks that rows are loaded, then goes to
 * bufferedPrintData, or to bufferedPageData in page mode. Both conversion and feeds depend on the
 * band height, so a class must use the same station value for both.
 */
#include "printerkit/bitmap/CPtrBmpBuffered.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionFirstColour = 16;
constexpr LONG kOptionSecondColour = 17;
// Colours are laid out 0x00BBGGRR, as in a Windows COLORREF, so red sits in the low byte.
constexpr long kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// An alignment outside these three is taken as a left margin in dots.
bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }
// White is not an ink: it stands for no second plane, so callers that accept it test for it
// separately.
bool isInk(long c) { return c == kBlack || c == kRed || c == kGreen || c == kBlue; }

// Table of bytes with their bit order reversed, built at compile time: 0x01 becomes 0x80 and 0xD0
// becomes 0x0B.
constexpr std::array<BYTE, 256> kReversed = [] {
    std::array<BYTE, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = 0;
        for (unsigned b = 0; b < 8; ++b)
            if (i & (1u << b)) r |= 0x80u >> b;
        t[i] = static_cast<BYTE>(r);
    }
    return t;
}();

// dst := the bit string of src (`bytes` bytes, the last `pad` bits fill) read backwards, its real
// bits first and the fill, zeros, at the end again.
void reverseBits(const BYTE* src, BYTE* dst, std::size_t bytes, unsigned pad)
{
    if (pad == 0) {
        for (std::size_t j = 0; j < bytes; ++j) dst[j] = kReversed[src[bytes - 1 - j]];
        return;
    }
    // The reversed last byte begins with the fill, so every output byte is shifted left by pad and
    // topped up from the next reversed byte. With 12 real bits and pad 4, AB C0 reverses to 03 D5
    // and comes out as 3D 50. The source is read from its end while dst is written from its start,
    // so the two buffers must not overlap.
    for (std::size_t j = 0; j < bytes; ++j) {
        const unsigned t = kReversed[src[bytes - 1 - j]];
        const unsigned next = j + 1 < bytes ? kReversed[src[bytes - 2 - j]] : 0;
        dst[j] = static_cast<BYTE>((t << pad) | (next >> (8 - pad)));
    }
}

CStringEx joined(const CStringEx& a, const CStringEx& b)
{
    CStringEx out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}   // namespace

// ------------------------------------------------------------------ band conversion

LONG CPtrBmpPrintBuffered::refuseWithoutRows(LONG rc)
{
    // The band builders have no return code and signal trouble only by leaving the rows empty.
    // This turns a success without rows into a failure and drops the loaded state, so that
    // MakePrintData refuses afterwards; an earlier error code passes through unchanged.
    if (rc != OPOS_SUCCESS || !m_rows.empty()) return rc;
    m_loaded = 0;
    m_rotatedRows.clear();
    return OPOS_E_FAILURE;
}

// Builds upright and half-turned bands from column data, where each byte holds eight dots of one
// column. Both lists are cleared first and filled only after every plane has passed its checks, so
// an early return leaves both empty. The wrap callback gets pointers to local planes and must not
// keep them.
void CPtrBmpPrintBuffered::columnBands(std::vector<CStringEx>& rows, CPtrTransBitmap& converter, LONG band,
                                       const std::vector<long>& colours, const BandWrap& wrap)
{
    rows.clear();
    m_rotatedRows.clear();
    const long width = converter.GetWidth(), height = std::labs(converter.GetHeight());
    // A column holds whole bytes, so a band height is cut down to a multiple of 8 and one below 8
    // gives no bands. The height is taken without its sign, since a bitmap stored top down can
    // report a negative one.
    const long perColumn = band / 8;
    if (width <= 0 || height <= 0 || perColumn <= 0 || colours.empty()) return;
    const std::size_t w = static_cast<std::size_t>(width), s = static_cast<std::size_t>((height + 7) / 8);
    // Fill bits at the foot of each full column: a height of 100 needs 13 bytes, which leaves 104
    // - 100 = 4.
    const unsigned pad = static_cast<unsigned>(8 * s - static_cast<std::size_t>(height));

    std::vector<std::vector<CStringEx>> upright(colours.size());
    std::vector<std::vector<CStringEx>> turned(colours.size());
    for (std::size_t p = 0; p < colours.size(); ++p) {
        converter.TransToColumn(upright[p], perColumn, 0, 0, colours[p]);
        // Planes are paired by band index further down, so each must be cut into as many bands as
        // the first.
        if (upright[p].empty() || upright[p].size() != upright[0].size()) return;
        // The whole plane column after column, S bytes each, then every column turned.
        std::vector<BYTE> plane(w * s, 0), turn(w * s, 0);
        std::size_t offset = 0;
        for (const CStringEx& b : upright[p]) {
            // Bytes per column in this band. The band must divide evenly by the width, and the
            // bands together must come to exactly s bytes a column, or the copy would leave the
            // plane or leave part of it blank.
            const std::size_t c = b.size() / w;
            if (c == 0 || c * w != b.size() || offset + c > s) return;
            for (std::size_t x = 0; x < w; ++x) std::memcpy(&plane[x * s + offset], &b[x * c], c);
            offset += c;
        }
        if (offset != s) return;
        // Taking the columns from right to left and reading each from the bottom up makes the half
        // turn. It has to work on the full column: turning each band alone would put the fill of
        // the last band in the middle of the picture.
        for (std::size_t x = 0; x < w; ++x) reverseBits(&plane[(w - 1 - x) * s], &turn[x * s], s, pad);
        // Cut again from the top, as many bytes a column as the upright band of that index.
        offset = 0;
        turned[p].resize(upright[p].size());
        for (std::size_t k = 0; k < upright[p].size(); ++k) {
            const std::size_t c = upright[p][k].size() / w;
            CStringEx& t = turned[p][k];
            t.assign(w * c, 0);
            for (std::size_t x = 0; x < w; ++x) std::memcpy(&t[x * c], &turn[x * s + offset], c);
            offset += c;
            // The turned bytes are new data, different from what the converter produced, so they
            // go through its check once the band is completely filled.
            converter.CheckRealtimeHeader(t);
        }
    }

    const std::size_t n = upright[0].size();
    const LONG full = static_cast<LONG>(8 * perColumn);
    rows.reserve(n);
    m_rotatedRows.reserve(n);
    std::vector<const CStringEx*> u(colours.size()), t(colours.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Only the last band may be short: with 100 rows in bands of 24, bands one to four report
        // 24 and the fifth reports 100 - 4 * 24 = 4. Upright and turned bands share this height
        // because both are cut from the top.
        const LONG h = i + 1 < n ? full : static_cast<LONG>(height - static_cast<long>(n - 1) * full);
        for (std::size_t p = 0; p < colours.size(); ++p) {
            u[p] = &upright[p][i];
            t[p] = &turned[p][i];
        }
        rows.push_back(wrap(u, h));
        m_rotatedRows.push_back(wrap(t, h));
    }
}

// The row-wise counterpart of columnBands, with the same all-or-nothing result. Rows are complete
// in themselves, so blocks can be turned one at a time without joining the whole plane first.
void CPtrBmpPrintBuffered::rasterBands(std::vector<CStringEx>& rows, CPtrTransBitmap& converter, LONG band,
                                       const std::vector<long>& colours, const BandWrap& wrap)
{
    rows.clear();
    m_rotatedRows.clear();
    const long width = converter.GetWidth();
    if (width <= 0 || band <= 0 || colours.empty()) return;
    const std::size_t b = static_cast<std::size_t>((width + 7) / 8);
    const unsigned pad = static_cast<unsigned>(8 * b - static_cast<std::size_t>(width));

    std::vector<std::vector<CStringEx>> upright(colours.size());
    std::vector<std::vector<CStringEx>> turned(colours.size());
    for (std::size_t p = 0; p < colours.size(); ++p) {
        converter.TransToRaster(upright[p], band, colours[p]);
        const std::size_t n = upright[p].size();
        if (n == 0 || n != upright[0].size()) return;
        turned[p].resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Turned block k comes from the upright block counted from the end, with its rows in
            // reverse order too. Upright blocks of 24, 24 and 2 rows therefore become turned
            // blocks of 2, 24 and 24.
            const CStringEx& src = upright[p][n - 1 - k];
            const std::size_t r = src.size() / b;
            if (r == 0 || r * b != src.size()) return;
            CStringEx& t = turned[p][k];
            t.assign(src.size(), 0);
            for (std::size_t j = 0; j < r; ++j) reverseBits(&src[(r - 1 - j) * b], &t[j * b], b, pad);
            converter.CheckRealtimeHeader(t);
        }
    }

    const std::size_t n = upright[0].size();
    rows.reserve(n);
    m_rotatedRows.reserve(n);
    std::vector<const CStringEx*> u(colours.size()), t(colours.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < colours.size(); ++p) {
            u[p] = &upright[p][i];
            t[p] = &turned[p][i];
        }
        // Each list takes the height from its own block, because the short block is last in the
        // upright list and first in the turned one.
        rows.push_back(wrap(u, static_cast<LONG>(upright[0][i].size() / b)));
        m_rotatedRows.push_back(wrap(t, static_cast<LONG>(turned[0][i].size() / b)));
    }
}

// ------------------------------------------------------------------ print data

LONG CPtrBmpPrintBuffered::bufferedPrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, Form form,
                                             LONG bandValue)
{
    out.clear();
    const bool sideways = rotation == kBmpRotateRight90 || rotation == kBmpRotateLeft90;
    // For the quarter turns the upright bands are sent with feeds between them; alignment,
    // alignmentAfter and speed play no part.
    if (sideways) {
        bufferedFeeds(out, form, bandValue, 0, CStringEx());
        if (form == Form::Bands) out = command(m_ids->selectStation) + out;
        return OPOS_SUCCESS;
    }

    const bool half = rotation == kBmpRotate180;
    const LONG a = m_alignment;
    CStringEx header;
    if (!half) {
        header = isNamedAlignment(a)
            ? command(m_ids->justification, a) + command(m_ids->leftMargin, 0)
            : command(m_ids->justification, kBmpLeft) + command(m_ids->leftMargin, a);
    } else if (isNamedAlignment(a)) {
        // A half-turned picture lies at the mirrored place on the line, so left and right change
        // over and centre stays.
        const LONG mirrored = a == kBmpRight ? kBmpLeft : a == kBmpLeft ? kBmpRight : kBmpCenter;
        header = command(m_ids->justification, mirrored) + command(m_ids->leftMargin, 0);
    } else {
        // A margin is mirrored by measuring from the other end: with a line of 576 dots, a picture
        // of 200 and a margin of 50, the new margin is 576 - 200 - 50 = 326.
        header = command(m_ids->justification, kBmpLeft) +
            command(m_ids->leftMargin, property(stid::LineWidthMax) - m_printWidth - a);
    }
    CStringEx trailer;
    // The header changed the printer's justification and margin, so they are set again for what
    // follows. After a half turn this is needed even when alignmentAfter equals the picture's
    // alignment, since the mirrored one was sent.
    if (alignmentAfter != a || half) {
        if (isNamedAlignment(alignmentAfter)) trailer = command(m_ids->justification, alignmentAfter);
        trailer.Append(command(m_ids->leftMargin, 0));
    }

    const std::vector<CStringEx>& bands = half ? m_rotatedRows : m_rows;
    const std::size_t n = std::min(m_rows.size(), bands.size());
    std::size_t size = header.size() + trailer.size();
    for (std::size_t i = 0; i < n; ++i) size += bands[i].size();
    // A speed of 0 means no speed command at all; any other is sent before the bands and put back
    // to 0 after the trailer.
    const CStringEx speed = GetPrintSpeed() != 0 ? command(m_ids->printSpeed, GetPrintSpeed()) : CStringEx();
    const CStringEx station = command(m_ids->selectStation);
    out.reserve(size + station.size() + 2 * speed.size());
    out.Append(station);
    out.Append(speed);
    out.Append(header);
    for (std::size_t i = 0; i < n; ++i) out.Append(bands[i]);
    out.Append(trailer);
    if (!speed.empty()) out.Append(command(m_ids->printSpeed, 0));
    return OPOS_SUCCESS;
}

void CPtrBmpPrintBuffered::bufferedFeeds(CStringEx& out, Form form, LONG bandValue, LONG selector,
                                         const CStringEx& position)
{
    const std::size_t n = m_rows.size();
    const LONG h = GetPrintHeight();
    auto feed = [&](LONG d) { out.Append(command(m_ids->feedDots, d, selector)); };
    if (form == Form::Bands) {
        // Distance between bands in printer dots. Without fine resolution each image row covers
        // two dots, so the distance doubles.
        const LONG o = property(bandValue) * (m_fine ? 1 : 2);
        const LONG u = property(stid::BaseLine);
        for (std::size_t j = 0; j < n; ++j) {
            if (n == 1) {
                if (u < h) feed(h - u);
            } else {
                // The first feed is shortened by the baseline and the last covers whatever height
                // remains. With o 24, u 21, h 100 and five bands the feeds are 3, 24, 24, 24 and
                // 4, which together with the baseline make 100. A single band would be first and
                // last at once, hence its own case above.
                feed(j == 0 ? o - u : j + 1 == n ? h - static_cast<LONG>(n - 1) * o : o);
            }
            out.Append(position);
            out.Append(m_rows[j]);
        }
        return;
    }
    // Raster blocks: the block height in printer dots from the rows a block and the resolutions.
    const LONG blockRows = property(stid::BmpRasterY);
    const LONG imageDpi = property(m_fine ? stid::DBmpQualityDpiY : stid::DBmpSpeedDpiY);
    // For example, 24 rows at 90 dpi on a 180 dpi printer take 48 dots. The result is held at 1 or
    // more because it divides h below.
    LONG l = imageDpi > 0 ? blockRows * property(stid::DpiY) / imageDpi : blockRows;
    if (l <= 0) l = 1;
    const LONG v = property(stid::BaseLine);
    for (std::size_t k = 0; k < n; ++k) {
        // The last block takes the remainder, or a full block when there is none: with l 48, a
        // height of 100 ends in a block of 4 and a height of 96 in one of 48.
        const LONG b = k + 1 < n ? l : (h % l != 0 ? h % l : l);
        if (v < b) feed(k == 0 ? b - v : b);
        out.Append(position);
        out.Append(m_rows[k]);
    }
}

LONG CPtrBmpPrintBuffered::bufferedPageData(CStringEx& out, LONG position, LONG direction, Form form,
                                            LONG bandValue)
{
    out.clear();
    if (LONG rc = CheckPageArea(position, direction)) return rc;
    // Directions 1 and 3 run along the width of the print area, the others along its height; the
    // same distinction later chooses the feed selector.
    const bool across = direction == 1 || direction == 3;
    const LONG extent = property(across ? stid::PrintAreaWidth : stid::PrintAreaHeight);
    // Start of the picture along the print line. With an extent of 512 and a width of 200, centre
    // gives 156 and right 312. The named alignments are tested first; what is left is a dot offset
    // if not negative, and an error otherwise, with out still empty.
    LONG x = 0;
    if (m_alignment == kBmpCenter)
        x = (extent - m_printWidth) / 2;
    else if (m_alignment == kBmpRight)
        x = extent - m_printWidth;
    else if (m_alignment == kBmpLeft)
        x = position >= 0 ? position : property(stid::PageModeHorizontalPosition);
    else if (m_alignment >= 0)
        x = m_alignment;
    else
        return OPOS_E_FAILURE;
    // The horizontal position is repeated before each band, so that all bands start at the same x.
    bufferedFeeds(out, form, bandValue, across ? 1 : 0, command(m_ids->pageHorizontal, x));
    return OPOS_SUCCESS;
}

// ------------------------------------------------------------------ the five methods

namespace {

// The graphics planes of a palette picture; one plane of every printing pixel for any other.
std::vector<long> graphicsColours(CPtrTransBitmap& converter, long first, long second)
{
    const long bits = converter.GetBitCount();
    // Only 4 and 8 bit pictures are split by colour; one-bit pictures also take the single -1
    // plane.
    if (bits != 4 && bits != 8) return {-1};
    // A second plane is made only if it would hold something of its own: black and red give two
    // planes, black and white or black twice give one.
    if (second != first && second != kWhite) return {first, second};
    return {first};
}

}   // namespace

CPtrBmpVariable::CPtrBmpVariable(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r, CPtrBaseOptions* o)
    : CPtrBmpPrintBuffered(station, p, r, o)
{
    // The method bits belong to the base class, so they are assigned in the body rather than in
    // the initializer list.
    m_printMethod = kBmpMethodColumn;
}
CPtrBmpRaster::CPtrBmpRaster(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r, CPtrBaseOptions* o)
    : CPtrBmpPrintBuffered(station, p, r, o)
{
    m_printMethod = kBmpMethodRaster;
}
CPtrBmpColumnGraphics::CPtrBmpColumnGraphics(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r,
                                             CPtrBaseOptions* o)
    : CPtrBmpPrintBuffered(station, p, r, o)
{
    m_printMethod = kBmpMethodGraphics | kBmpMethodColumn;
}
CPtrBmpRasterGraphics::CPtrBmpRasterGraphics(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r,
                                             CPtrBaseOptions* o)
    : CPtrBmpPrintBuffered(station, p, r, o)
{
    m_printMethod = kBmpMethodGraphics | kBmpMethodRaster;
}

CPtrBmpVariable::~CPtrBmpVariable() = default;
CPtrBmpRaster::~CPtrBmpRaster() = default;
CPtrBmpRasterNotPage::~CPtrBmpRasterNotPage() = default;
CPtrBmpColumnGraphics::~CPtrBmpColumnGraphics() = default;
CPtrBmpRasterGraphics::~CPtrBmpRasterGraphics() = default;

// Nothing to build here: these classes make their rows in MakeBufferedRows, which is given the
// converter.
void CPtrBmpVariable::MakeRows() {}
void CPtrBmpRaster::MakeRows() {}
void CPtrBmpColumnGraphics::MakeRows() {}
void CPtrBmpRasterGraphics::MakeRows() {}

LONG CPtrBmpVariable::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    // The general check comes first and its error wins. The limit below applies to the image's own
    // width in pixels, not to the width it is printed at.
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageWidth > property(stid::BmpVariableX)) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}
LONG CPtrBmpColumnGraphics::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageWidth > property(stid::BmpVariableX)) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}
LONG CPtrBmpRaster::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageWidth > property(stid::BmpRasterX)) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

LONG CPtrBmpVariable::GetPrintHeight()
{
    if (!m_loaded) return 0;
    // One data byte covers eight rows, and at half vertical resolution each row takes two dots, so
    // the last band always fills 8 or 16 dots. A height of 100 becomes 104 or 112; bufferedFeeds
    // uses this value for its last feed.
    const LONG grid = !m_fine && property(stid::DBmpSpeedDpiY) == property(stid::DpiY) / 2 ? 16 : 8;
    return (m_printHeight + grid - 1) / grid * grid;
}

void CPtrBmpVariable::MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter)
{
    const LONG quality = property(stid::LetterQuality), width = converter.GetWidth();
    columnBands(rows, converter, property(stid::BmpVariableY), {-1},
                [&](const std::vector<const CStringEx*>& planes, LONG) {
                    // This command counts bytes per column, not dots, so the height passed in is
                    // ignored: 600 bytes at a width of 200 give 3. The width cannot be 0 here, as
                    // columnBands returns before calling back in that case.
                    const CStringEx& data = *planes[0];
                    return joined(
                        command(m_ids->variableImage, quality, width, static_cast<LONG>(data.size()) / width),
                        data);
                });
}

void CPtrBmpRaster::MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter)
{
    const LONG quality = property(stid::LetterQuality), width = converter.GetWidth();
    rasterBands(rows, converter, property(stid::BmpRasterY), {-1},
                [&](const std::vector<const CStringEx*>& planes, LONG height) {
                    return joined(command(m_ids->rasterImage, quality, width, height), *planes[0]);
                });
}

void CPtrBmpColumnGraphics::MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter)
{
    const long first = isInk(option(kOptionFirstColour)) ? option(kOptionFirstColour) : kBlack;
    const long o = option(kOptionSecondColour);
    // An option of -1 means white, hence a single plane; a value that is neither an ink nor white
    // falls back to red.
    const long second = o == -1 ? kWhite : (isInk(o) || o == kWhite) ? o : kRed;
    const LONG width = converter.GetWidth();
    const CStringEx print = command(m_ids->printGraphics);
    columnBands(rows, converter, property(stid::RasterBandY), graphicsColours(converter, first, second),
                [&](const std::vector<const CStringEx*>& planes, LONG height) {
                    CStringEx out;
                    for (std::size_t p = 0; p < planes.size(); ++p) {
                        const CStringEx head =
                            command(m_ids->storeGraphics, static_cast<LONG>(p + 1), width, height);
                        out.reserve(out.size() + head.size() + planes[p]->size() + print.size());
                        out.Append(head);
                        out.Append(*planes[p]);
                    }
                    // One print command follows all planes of the band, so the colours stored
                    // under numbers 1 and 2 are printed together.
                    out.Append(print);
                    return out;
                });
}

void CPtrBmpRasterGraphics::MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter)
{
    const long first = isInk(option(kOptionFirstColour)) ? option(kOptionFirstColour) : kBlack;
    const long o = option(kOptionSecondColour);
    long second = kWhite;
    // Without the two-colour capability the second colour stays white and one plane is made. With
    // it, -1 selects red, unlike in CPtrBmpColumnGraphics, where -1 selects white.
    if (property(stid::Cap2Color) != 0) second = o == -1 ? kRed : (isInk(o) || o == kWhite) ? o : kRed;
    const LONG width = converter.GetWidth();
    const CStringEx print = command(m_ids->printGraphics);
    rasterBands(rows, converter, property(stid::RasterBandY), graphicsColours(converter, first, second),
                [&](const std::vector<const CStringEx*>& planes, LONG height) {
                    CStringEx out;
                    for (std::size_t p = 0; p < planes.size(); ++p) {
                        const CStringEx head =
                            command(m_ids->storeGraphics, static_cast<LONG>(p + 1), width, height);
                        out.reserve(out.size() + head.size() + planes[p]->size() + print.size());
                        out.Append(head);
                        out.Append(*planes[p]);
                    }
                    out.Append(print);
                    return out;
                });
}

LONG CPtrBmpVariable::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    // In page mode the arguments change meaning: alignmentAfter is handed on as the position and
    // rotation as the print direction.
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    return bufferedPrintData(out, alignmentAfter, rotation, Form::Bands, stid::BmpVariableY);
}
LONG CPtrBmpVariable::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return bufferedPageData(out, position, direction, Form::Bands, stid::BmpVariableY);
}

LONG CPtrBmpRaster::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    // The raster form takes its block height from BmpRasterY inside bufferedFeeds and never reads
    // the band value, so 0 is passed.
    return bufferedPrintData(out, alignmentAfter, rotation, Form::Raster, 0);
}
LONG CPtrBmpRaster::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return bufferedPageData(out, position, direction, Form::Raster, 0);
}

LONG CPtrBmpRasterNotPage::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    // Refused before the loaded state is looked at; upright and half-turned printing go on to the
    // base class.
    if (pageMode == 1 || rotation == kBmpRotateRight90 || rotation == kBmpRotateLeft90) return OPOS_E_ILLEGAL;
    return CPtrBmpRaster::MakePrintData(out, alignmentAfter, rotation, pageMode);
}

LONG CPtrBmpColumnGraphics::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    return bufferedPrintData(out, alignmentAfter, rotation, Form::Bands, stid::RasterBandY);
}
LONG CPtrBmpColumnGraphics::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return bufferedPageData(out, position, direction, Form::Bands, stid::RasterBandY);
}

LONG CPtrBmpRasterGraphics::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    // The data is raster, but the feeds follow the Bands form, with the same RasterBandY that
    // MakeBufferedRows used to cut the picture.
    return bufferedPrintData(out, alignmentAfter, rotation, Form::Bands, stid::RasterBandY);
}
LONG CPtrBmpRasterGraphics::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return bufferedPageData(out, position, direction, Form::Bands, stid::RasterBandY);
}

}   // namespace printerkit
