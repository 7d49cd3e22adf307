// The shared steps of the two-dimensional builders, and the QR Code and PDF417 builders.
#include "printerkit/barcode/CPtrBarcode2D.h"

#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/image/CPtrTransBitmap.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

// Builds the printer commands for QR Code and PDF417 symbols and can also return a QR Code as a
// bitmap file. PrepareData checks and stores the data, which the build methods require. They then
// have the symbol drawn through Measure to learn its real size and module, and emit the settings,
// a store command with the data, and a print command. CPtrSymbolBarcode supplies the size checks,
// positions and sideways frame that both builders share. Standard mode places the symbol with
// alignment commands and a frame, page mode with absolute positions.
constexpr LONG kOptionMinimumSize = 1056, kOptionLargerModule = 1058;

bool sideways(LONG r) { return PtrRotation::isSideways(r); }

using posshared::refuse;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

// The store command with the data after it; an empty header (data the command cannot carry)
// refuses the data rather than sending it alone.
LONG appendStored(CStringEx& out, const CStringEx& header, const CStringEx& data, LONG* ext)
{
    if (header.empty()) return refuse(ext, CPtrBaseBarcode::kBadData);
    append(out, header);
    append(out, data);
    return 0;
}

}   // namespace

// ---- shared steps

LONG CPtrSymbolBarcode::BuildBarcodeImage(std::vector<BYTE>&, LONG&, LONG&, LONG&, LONG&, LONG, LONG, LONG,
                                          LONG* ext)
{
    // The default for builders without a bitmap form; CPtrBarcodeQR overrides it.
    return refuse(ext, OPOS_EX_WRONG_MODE);
}

LONG CPtrSymbolBarcode::CheckAndConvert(LONG height, LONG& width, LONG& alignment, LONG rotation,
                                        LONG* ext) const
{
    // The width of a sideways symbol runs along the paper, so it takes the Y resolution.
    const LONG dpi = P(sideways(rotation) ? stid::DpiY : stid::DpiX, m_station);
    // The height only has to be positive. It is neither converted nor used for the size of the
    // commands, as the callers report the height of the measured symbol.
    if (height <= 0) return refuse(ext, kBadHeight);
    if (width <= 0) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    const LONG mapMode = P(pid::MapMode, -1);
    width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    // Negative values are alignment codes and stay as they are, and 0 needs no conversion.
    if (alignment > 0) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);
    return 0;
}

LONG CPtrSymbolBarcode::CheckPageMode(LONG height, LONG& width, LONG alignment, LONG direction,
                                      LONG* ext) const
{
    const bool across = direction == 1 || direction == 3;
    const LONG dpi = P(across ? stid::DpiX : stid::DpiY, m_station);
    if (height <= 0) return refuse(ext, kBadHeight);
    if (width <= 0) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    // Unlike CheckAndConvert, this leaves the alignment in map-mode units.
    // MakePageHorizontalPosition converts it later, and doing it here too would scale it twice.
    width = CPtrMisc::UnitsToDots(width, P(pid::MapMode, -1), dpi);
    return 0;
}

CStringEx CPtrSymbolBarcode::PageVertical(LONG height) const
{
    // Gives the symbol's last dot row, counted from the current vertical position: a position of
    // 100 and a height of 80 give 179. A height below 1 counts as 1.
    const LONG top = P(stid::PageModeVerticalPosition, m_station);
    return Cmd(m_ids->pageVertical, m_station, top + std::max<LONG>(height, 1) - 1);
}

LONG CPtrSymbolBarcode::MakeAlignmentCommands(LONG alignment, CStringEx& before, CStringEx& after, LONG width,
                                              LONG rotation, LONG* ext)
{
    return MakeLineAlignment(m_station, alignment, before, after, width, rotation, ext);
}

LONG CPtrSymbolBarcode::MakeHriCommand(LONG textPosition, CStringEx& out, LONG* ext)
{
    // These symbols print no text line, so the position is checked but out stays empty.
    out.clear();
    if (textPosition != -11 && textPosition != -12 && textPosition != -13)
        return refuse(ext, kBadTextPosition);
    return 0;
}

LONG CPtrSymbolBarcode::MakeRotatedFrame(LONG height, LONG width, LONG rotation, CStringEx& before,
                                         CStringEx& after)
{
    before.clear();
    after.clear();
    if (!sideways(rotation)) return 0;
    // With the flag set, the symbol goes between a begin and an end command. Without it there is
    // no rotation command here, just a feed of the symbol's height after it.
    if (P(stid::BarcodeOutsideRotation, m_station) != 0) {
        before = Cmd(m_ids->rotatedBegin, m_station, rotation, width);
        append(before, Cmd(m_ids->printPosition, m_station, 0, 1, 258, 0));
        after = Cmd(m_ids->rotatedEnd, m_station);
    } else {
        after = Cmd(m_ids->feedDots, m_station, height, 0);
    }
    return 0;
}

LONG CPtrSymbolBarcode::MakePageHorizontalPosition(LONG width, LONG alignment, LONG direction, CStringEx& out,
                                                   LONG*)
{
    out.clear();
    // Both stay 0 for a direction outside 1 to 4.
    LONG area = 0, dpi = 0;
    if (direction == 1 || direction == 3) {
        area = P(stid::PrintAreaWidth, m_station);
        dpi = P(stid::DpiX, m_station);
    } else if (direction == 2 || direction == 4) {
        area = P(stid::PrintAreaHeight, m_station);
        dpi = P(stid::DpiY, m_station);
    }
    const LONG f = P(stid::PageAreaIndex, m_station);
    // For area index 1 the area is doubled and the divisors below are doubled to match. With an
    // area of 400 and a width of 120, centring (-2) gives 140 normally and (800 - 120) / 4 = 170
    // for index 1; -3 gives 279 and 339.
    const LONG a = f == 1 ? 2 * area : area;
    LONG position = 0;
    if (alignment == -2)
        position = f == 1 ? (a - width) / 4 : (a - width) / 2;
    else if (alignment == -3)
        position = f == 1 ? (a - width - 1) / 2 : a - width - 1;
    else if (alignment == -1)
        position = P(stid::PageModeHorizontalPosition, m_station);
    else if (alignment >= 0)
        position = CPtrMisc::UnitsToDots(alignment, P(pid::MapMode, -1), dpi);
    else
        return 0;
    // The largest position that may be sent: the full area for index 0 and, since a was doubled,
    // for index 1 as well; half the area for other indexes.
    const LONG limit = f != 0 ? a / 2 : a;
    out = Cmd(m_ids->pageHorizontal, m_station, std::min(limit, position));
    return 0;
}

int CPtrSymbolBarcode::Measure(MakeBarcodeParam p, BarcodeImageResult& r)
{
    // p arrives by value, so the pointer to this local copy does not reach the caller, where it
    // would dangle. The caller owns r.image afterwards and must release it, whether or not the
    // drawing succeeded.
    const std::string copy(reinterpret_cast<const char*>(m_data.data()), m_data.size());
    p.data = copy.c_str();
    p.word[2] = static_cast<int32_t>(copy.size());
    r = BarcodeImageResult{};
    return MakeBarcodeImage(p, &r);
}

// ---- QR Code

CPtrBarcodeQR::CPtrBarcodeQR(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                             CPtrOptions* options)
    : CPtrSymbolBarcode(propertyHolder, rcmdHolder, options)
{
    const LONG m = Option(kOptionMinimumSize);
    // Option values outside 1 to 16 fall back to 1.
    m_minimumModule = m >= 1 && m <= 16 ? m : 1;
}

LONG CPtrBarcodeQR::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    const LONG flags = P(stid::Barcode, station);
    // Symbology 205 depends on a different capability bit from 504 and 505.
    if (symbology == 205) {
        if (!(flags & 0x2000)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    } else if (symbology == 504 || symbology == 505) {
        if (!(flags & 0x40)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    } else {
        return refuse(ext, 0);
    }
    if (data.empty()) return refuse(ext, kBadData);
    if (station > 2) return refuse(ext, 0);
    // The members change only after every check has passed, so a refused call leaves previously
    // prepared data in force.
    m_data = data;
    m_station = station;
    m_prepared = 1;
    m_symbology = symbology;
    // Kept as a character because the model command takes it in that form; the drawing parameters
    // need the number and subtract '0'.
    m_model = symbology == 504 ? '1' : symbology == 505 ? '2' : '3';
    // For 205 the fallback is 3 instead of the constructor's 1, unless the module has been fixed.
    if (symbology == 205 && !m_moduleFixed) {
        const LONG m = Option(kOptionMinimumSize);
        m_minimumModule = m >= 1 && m <= 16 ? m : 3;
    }
    return 0;
}

void CPtrBarcodeQR::SymbolWidths(LONG rotation, LONG& limit, LONG& other) const
{
    limit = P(stid::LineWidth, m_station);
    other = P(stid::PageMax, m_station);
    // After the swap, limit bounds the symbol's own width whichever way it is turned.
    if (sideways(rotation)) std::swap(limit, other);
}

LONG CPtrBarcodeQR::MeasureSymbol(LONG& width, LONG rotation, CStringEx& out, LONG* ext)
{
    LONG limit = 0, other = 0;
    SymbolWidths(rotation, limit, other);
    if (width < 1 || width > limit) return refuse(ext, kBadWidth);
    MakeBarcodeParam p;
    p.word[0] = m_symbology;
    p.word[5] = width;
    p.word[7] = limit;
    p.word[8] = other;
    p.word[13] = m_model - '0';
    p.word[18] = m_minimumModule;
    p.word[19] = 16;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    // Released before the result is tested, so the failure path does not leak the image.
    ReleaseImage(r.image);
    if (!ok) return refuse(ext, 0);
    // From here on width is the drawn size, not the request.
    width = r.width;
    // BuildBarcodeImage later derives its spacing from this module.
    m_module = r.scale;
    out = Cmd(m_ids->moduleSize, m_station, m_symbology, m_module);
    return 0;
}

CStringEx CPtrBarcodeQR::SymbolCommands(const CStringEx& moduleCommand) const
{
    CStringEx out = moduleCommand;
    append(out, Cmd(m_ids->errorCorrection, m_station, m_symbology, 0, ErrorCorrectionLevel()));
    return out;
}

LONG CPtrBarcodeQR::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                                 LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    if (const LONG rc = CheckAndConvert(height, width, alignment, rotation, ext); rc != 0) return rc;
    CStringEx module;
    if (const LONG rc = MeasureSymbol(width, rotation, module, ext); rc != 0) return rc;
    // The symbol is square, so the requested height is replaced by the measured width.
    height = width;
    // Not redundant for sideways printing. There MeasureSymbol compares with the page length, so
    // with 576 dots across and 800 along, a 600-dot symbol passes it and is refused here.
    if (P(stid::LineWidth, m_station) < width) return refuse(ext, 0);
    CStringEx before, after, hri, frameBefore, frameAfter;
    // Must come after the measurement, so that the symbol is aligned by its real width.
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakeRotatedFrame(height, width, rotation, frameBefore, frameAfter);
    // The model, module size and error correction are set before the data is stored, and the store
    // comes before the print command that outputs the stored symbol.
    CStringEx body = Cmd(m_ids->model, m_station, m_symbology, m_model);
    append(body, before);
    append(body, SymbolCommands(module));
    // The length in the store command must match the bytes that follow it directly; with a wrong
    // count the printer would take data for commands or commands for data.
    if (const LONG rc = appendStored(
            body, Cmd(m_ids->store, m_station, m_symbology, static_cast<LONG>(m_data.size())), m_data, ext);
        rc != 0)
        return rc;
    append(body, Cmd(m_ids->print, m_station, m_symbology));
    append(body, after);
    out = frameBefore;
    append(out, body);
    append(out, frameAfter);
    return 0;
}

LONG CPtrBarcodeQR::MeasurePageModeSymbol(LONG& width, LONG direction, CStringEx& out, LONG* ext)
{
    const bool across = direction == 1 || direction == 3;
    // Two bounds are in play: the request is checked against the page area, while the drawing is
    // given the smaller or equal print area measures of this direction.
    const LONG limit = P(across ? stid::PageAreaX : stid::PageAreaY, m_station);
    if (width < 1 || width > limit) return refuse(ext, kBadWidth);
    MakeBarcodeParam p;
    p.word[0] = m_symbology;
    p.word[5] = width;
    p.word[7] = P(across ? stid::PrintAreaWidth : stid::PrintAreaHeight, m_station);
    p.word[8] = P(across ? stid::PrintAreaHeight : stid::PrintAreaWidth, m_station);
    p.word[13] = m_model - '0';
    p.word[18] = m_minimumModule;
    p.word[19] = 16;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    if (!ok) return refuse(ext, 0);
    width = r.width;
    out = Cmd(m_ids->moduleSize, m_station, m_symbology, r.scale);
    return 0;
}

LONG CPtrBarcodeQR::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                         LONG textPosition, LONG direction, LONG* ext)
{
    out.clear();
    // An unknown direction ends with 0 and an empty out; height and width stay untouched.
    if (direction < 1 || direction > 4) return 0;
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    CStringEx module, hri, position;
    if (const LONG rc = MeasurePageModeSymbol(width, direction, module, ext); rc != 0) return rc;
    // Being square, the symbol must fit the page area both ways, not just along the direction
    // checked above.
    if (width > P(stid::PageAreaX, m_station) || width > P(stid::PageAreaY, m_station)) return refuse(ext, 0);
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakePageHorizontalPosition(width, alignment, direction, position, ext);
    height = width;
    // The vertical position is computed from the height, so the measured size has to be in place
    // first.
    out = PageVertical(height);
    append(out, position);
    append(out, Cmd(m_ids->model, m_station, m_symbology, m_model));
    append(out, SymbolCommands(module));
    if (const LONG rc = appendStored(
            out, Cmd(m_ids->store, m_station, m_symbology, static_cast<LONG>(m_data.size())), m_data, ext);
        rc != 0)
        return rc;
    append(out, Cmd(m_ids->print, m_station, m_symbology));
    return 0;
}

LONG CPtrBarcodeQR::BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height,
                                      LONG& width, LONG alignment, LONG textPosition, LONG rotation,
                                      LONG* ext)
{
    *ext = 0;
    if (!m_prepared) return refuse(ext, 0);
    if (const LONG rc = CheckAndConvert(height, width, alignment, rotation, ext); rc != 0) return rc;
    CStringEx module, before, after, hri;
    // The symbol is drawn twice: here to settle its width and m_module, and below at exactly that
    // size to obtain the pixels.
    if (const LONG rc = MeasureSymbol(width, rotation, module, ext); rc != 0) return rc;
    height = width;
    if (P(stid::LineWidth, m_station) < width) return refuse(ext, 0);
    // The alignment and text commands are thrown away. The calls remain for their checks, so a
    // bitmap request is refused for the same bad arguments as a command build.
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakeBarcodeParam p;
    p.word[0] = m_symbology;
    p.word[5] = width;
    p.word[6] = height;
    p.word[13] = m_model - '0';
    p.word[18] = m_minimumModule;
    BarcodeImageResult r;
    if (!Measure(p, r)) {
        ReleaseImage(r.image);
        return refuse(ext, 0, OPOS_E_FAILURE);
    }
    // Two characters a byte, the low four bits of each.
    CStringEx bmp;
    const UINT n = r.image ? SysStringLen(r.image) : 0;
    // The characters 0x34 and 0x3D become the byte 0x4D. This is not ordinary hexadecimal text:
    // the letter A (0x41) would yield 1, not 10. A leftover last character is ignored.
    for (UINT i = 0; i + 1 < n; i += 2)
        bmp.push_back(static_cast<BYTE>(((r.image[i] & 0x0F) << 4) | (r.image[i + 1] & 0x0F)));
    ReleaseImage(r.image);
    CPtrTransBitmap bitmap;
    long extended = 0;
    if (const long rc = bitmap.SetBitmap(bmp, static_cast<long>(bmp.size()), extended); rc != 0)
        return refuse(ext, extended, rc);
    if (const long rc = bitmap.StretchData(width, height, 0); rc != 0) return refuse(ext, 0, OPOS_E_FAILURE);
    const BITMAPFILEHEADER* fileHeader = bitmap.GetFileHeader();
    if (!fileHeader) return refuse(ext, 0, OPOS_E_FAILURE);
    const BITMAPFILEHEADER header = *fileHeader;
    constexpr DWORD kLargestFile = 256u << 20;
    // The copies below depend on these bounds. The sizes are unsigned, so an offset below 14 or a
    // file size below the offset would wrap round to a huge length. The upper limit of 256 MiB
    // caps the allocation.
    if (header.bfOffBits < 14 || header.bfSize < header.bfOffBits || header.bfSize > kLargestFile)
        return refuse(ext, 0, OPOS_E_FAILURE);
    std::vector<BYTE> out(header.bfSize, 0);
    // The fields go one by one to their places in the file, 0, 2, 6, 8 and 10, so padding inside
    // the structure cannot shift them.
    std::memcpy(out.data(), &header.bfType, 2);
    std::memcpy(out.data() + 2, &header.bfSize, 4);
    std::memcpy(out.data() + 6, &header.bfReserved1, 2);
    std::memcpy(out.data() + 8, &header.bfReserved2, 2);
    std::memcpy(out.data() + 10, &header.bfOffBits, 4);
    // The information part as the converter holds it (header and colour table), never more than
    // the room before the pixels.
    const BITMAPINFO* info = bitmap.GetInfo();
    if (!info) return refuse(ext, 0, OPOS_E_FAILURE);
    const BITMAPINFOHEADER& ih = info->bmiHeader;
    size_t colours = std::min<size_t>(ih.biClrUsed, 256);
    // In a bitmap header a colour count of 0 at 8 bits or fewer means a full table: 1 bit gives 2
    // colours, so 40 + 4 * 2 = 48 bytes are wanted.
    if (colours == 0 && ih.biBitCount <= 8) colours = size_t{1} << ih.biBitCount;
    const size_t infoLength = std::max<size_t>(sizeof(BITMAPINFO), ih.biSize + 4 * colours);
    std::memcpy(out.data() + 14, info, std::min<size_t>(infoLength, header.bfOffBits - 14));
    const CStringEx bits = bitmap.GetBitData();
    // Limited to the room after the offset. If there are fewer pixel bytes than that, the rest of
    // the file stays zero.
    std::memcpy(out.data() + header.bfOffBits, bits.data(),
                std::min<size_t>(bits.size(), header.bfSize - header.bfOffBits));
    block = std::move(out);
    size = static_cast<LONG>(block.size());
    // With a module of 4 dots the spacing is 12.
    spacing = 3 * m_module;
    return 0;
}

LONG CPtrBarcodeQR::MakeMonochromeBmp(std::vector<BYTE>& buffer, LONG& size, LONG width, LONG rows)
{
    // Input rows are packed to whole bytes, while bitmap rows are padded to a multiple of four. A
    // width of 100 gives 13 bytes in and a stride of 16; with 50 rows that makes 800 pixel bytes
    // and a file of 862.
    const size_t in = (static_cast<size_t>(width) + 7) / 8;
    const size_t stride = (in + 3) / 4 * 4;
    const size_t pixels = stride * static_cast<size_t>(rows);
    // 62 is the file header (14), the information header (40) and two colour entries (8).
    // Zero-filling also supplies the row padding and the header fields not set below.
    std::vector<BYTE> b(62 + pixels, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        b[at] = static_cast<BYTE>(v);
        b[at + 1] = static_cast<BYTE>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(rows));
    put16(26, 1);
    put16(28, 1);
    put32(34, static_cast<uint32_t>(pixels));
    // Colour 0 becomes white and colour 1 stays black, so a set bit in the input prints as a dark
    // dot.
    b[54] = b[55] = b[56] = 0xFF;
    for (LONG y = 0; y < rows; ++y) {
        const size_t from = static_cast<size_t>(y) * in;
        // If the buffer holds fewer rows than announced, copying stops and the remaining rows stay
        // white.
        if (from + in > buffer.size()) break;
        // Bitmap files with a positive height start with the bottom row, so input row 0 goes to
        // the end.
        std::memcpy(b.data() + 62 + static_cast<size_t>(rows - 1 - y) * stride, buffer.data() + from, in);
    }
    // The input is replaced only now, because the loop still reads from it.
    buffer = std::move(b);
    size = static_cast<LONG>(buffer.size());
    return 0;
}

// ---- PDF417

CPtrBarcodePDF::CPtrBarcodePDF(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                               CPtrOptions* options)
    : CPtrSymbolBarcode(propertyHolder, rcmdHolder, options)
{
    const LONG m = Option(kOptionMinimumSize);
    // Option values outside 1 to 8 fall back to 3. This is the starting value; Layout replaces it
    // with the module it settles on.
    m_module = m >= 1 && m <= 8 ? m : 3;
}

LONG CPtrBarcodePDF::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    if (symbology != 201) return refuse(ext, 0);
    if (data.empty()) return refuse(ext, kBadData);
    // Comes before the capability lookup, so a station above 2 is not used to read a property.
    if (station > 2) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & 0x10)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    m_data = data;
    m_station = station;
    m_prepared = 1;
    return 0;
}

LONG CPtrBarcodePDF::BuildBarcodeImage(std::vector<BYTE>&, LONG&, LONG&, LONG&, LONG&, LONG, LONG, LONG,
                                       LONG* ext)
{
    return refuse(ext, OPOS_EX_WRONG_MODE);
}

LONG CPtrBarcodePDF::MakeHeightCommand(CStringEx& out, LONG*)
{
    // No height command exists for this symbol: out is left empty, and the height follows from the
    // layout.
    out.clear();
    return 0;
}

LONG CPtrBarcodePDF::Layout(LONG& width, LONG limit, LONG across, LONG along, bool inclusive, CStringEx& out,
                            LONG* ext)
{
    MakeBarcodeParam p;
    p.word[0] = 201;
    p.word[5] = width;
    p.word[14] = 1;
    p.word[15] = 1;
    p.word[16] = 3;
    p.word[17] = m_module;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    // A scale of 0 would make the divisions below fail.
    if (!ok || r.scale <= 0) return refuse(ext, kBadData);
    LONG module = r.scale;
    const LONG modulesAcross = r.width / module, modulesDown = r.height / module;
    // A PDF417 row has 17 modules for each data column, plus 69 for the start and stop patterns
    // and the two row indicators. A drawing 411 dots wide at scale 3 has 137 modules, hence (137 -
    // 69) / 17 = 4 columns.
    m_columns = (modulesAcross - 69) / 17;
    const LONG next = module + 1;
    // Tries one module size more, up to 8, and both dimensions must fit. At module 4 the 137
    // modules need 548 dots, which fits a 576-dot line. A symbol that exactly fills the space is
    // accepted in page mode but not in standard mode.
    const bool larger = Option(kOptionLargerModule) == 1 && next <= 8 &&
        (inclusive ? next * modulesAcross <= across && next * modulesDown <= along
                   : next * modulesAcross < across && next * modulesDown < along);
    if (larger) {
        module = next;
        width = module * modulesAcross;
    } else {
        width = r.width;
    }
    // SecondCall draws with this value, so it has to run after Layout.
    m_module = module;
    out = Cmd(m_ids->moduleSize, m_station, 201, module);
    // The column count is sent along with the module size, so that the printer uses the layout
    // measured here rather than one of its own.
    append(out, Cmd(m_ids->columns, m_station, 201, m_columns));
    // Checked last, because the drawn width may exceed the request.
    if (width > limit) return refuse(ext, kBadWidth);
    return 0;
}

LONG CPtrBarcodePDF::MeasureSymbol(LONG& width, LONG rotation, CStringEx& out, LONG* ext)
{
    LONG limit = P(stid::LineWidth, m_station), other = P(stid::PageMax, m_station);
    if (sideways(rotation)) std::swap(limit, other);
    if (width < 1 || width > limit) return refuse(ext, kBadWidth);
    // The request was tested against the same limit that the larger module must stay below; other
    // bounds the height.
    return Layout(width, limit, limit, other, false, out, ext);
}

LONG CPtrBarcodePDF::MeasurePageModeSymbol(LONG& width, LONG direction, CStringEx& out, LONG* ext)
{
    // For an unknown direction the limit stays 0, so the test below refuses any width.
    LONG limit = 0, across = 0, along = 0;
    if (direction == 1 || direction == 3) {
        limit = P(stid::PageAreaX, m_station);
        across = P(stid::PrintAreaWidth, m_station);
        along = P(stid::PrintAreaHeight, m_station);
    } else if (direction == 2 || direction == 4) {
        limit = P(stid::PageAreaY, m_station);
        across = P(stid::PrintAreaHeight, m_station);
        along = P(stid::PrintAreaWidth, m_station);
    }
    if (width < 1 || width > limit) return refuse(ext, kBadWidth);
    return Layout(width, limit, across, along, true, out, ext);
}

LONG CPtrBarcodePDF::SecondCall(LONG width, LONG height, LONG& symbolWidth, LONG& symbolHeight)
{
    // Draws again with the module and width that Layout chose, this time with the requested height
    // as well, to get the size that is reported and framed. On failure the outputs are left alone.
    MakeBarcodeParam p;
    p.word[0] = 201;
    p.word[5] = width;
    p.word[6] = height;
    p.word[14] = 1;
    p.word[15] = 1;
    p.word[16] = 3;
    p.word[17] = m_module;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    if (!ok) return OPOS_E_FAILURE;
    symbolWidth = r.width;
    symbolHeight = r.height;
    return 0;
}

CStringEx CPtrBarcodePDF::SymbolCommands(const CStringEx& moduleAndColumns) const
{
    CStringEx out = moduleAndColumns;
    append(out, Cmd(m_ids->errorCorrection, m_station, 201, 49, 1));
    return out;
}

LONG CPtrBarcodePDF::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                  LONG textPosition, LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    if (const LONG rc = CheckAndConvert(height, width, alignment, rotation, ext); rc != 0) return rc;
    CStringEx heightCmd, module, before, after, hri, frameBefore, frameAfter;
    MakeHeightCommand(heightCmd, ext);
    if (const LONG rc = MeasureSymbol(width, rotation, module, ext); rc != 0) return rc;
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    LONG w = 0, h = 0;
    if (SecondCall(width, height, w, h) != 0) return refuse(ext, 0, OPOS_E_FAILURE);
    // Uses the size from the second drawing, since the feed or frame has to match what is printed
    // and not what was requested.
    MakeRotatedFrame(h, w, rotation, frameBefore, frameAfter);
    // Unlike the QR Code there is no model command, so the alignment comes first, then the
    // settings, the stored data and the print command.
    CStringEx body = before;
    append(body, SymbolCommands(module));
    if (const LONG rc =
            appendStored(body, Cmd(m_ids->store, m_station, 201, static_cast<LONG>(m_data.size())), m_data,
                         ext);
        rc != 0)
        return rc;
    append(body, Cmd(m_ids->print, m_station, 201));
    append(body, after);
    out = frameBefore;
    append(out, body);
    append(out, frameAfter);
    width = w;
    // The caller's height changes only here, at success. The width may already have been altered
    // by the conversion and by Layout if the build was refused earlier.
    height = h;
    return 0;
}

LONG CPtrBarcodePDF::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                          LONG textPosition, LONG direction, LONG* ext)
{
    out.clear();
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    CStringEx heightCmd, module, hri, position;
    MakeHeightCommand(heightCmd, ext);
    if (const LONG rc = MeasurePageModeSymbol(width, direction, module, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    LONG w = 0, h = 0;
    if (SecondCall(width, height, w, h) != 0) return refuse(ext, 0, OPOS_E_FAILURE);
    // Takes the drawn width, so that centring and right alignment suit the final symbol.
    MakePageHorizontalPosition(w, alignment, direction, position, ext);
    // In page mode the positions replace the alignment commands and the sideways frame, and they
    // must precede the print command.
    out = PageVertical(h);
    append(out, position);
    append(out, SymbolCommands(module));
    if (const LONG rc =
            appendStored(out, Cmd(m_ids->store, m_station, 201, static_cast<LONG>(m_data.size())), m_data,
                         ext);
        rc != 0)
        return rc;
    append(out, Cmd(m_ids->print, m_station, 201));
    width = w;
    height = h;
    return 0;
}

}   // namespace printerkit
