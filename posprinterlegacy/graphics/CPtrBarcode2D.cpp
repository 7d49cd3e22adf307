// PDF417, QR Code and MaxiCode by the printer's symbol commands.
#include "posprinterlegacy/graphics/CPtrBarcode2D.h"

#include "outside/LabelCodeLib/LabelCodeLib.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBarcode.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::CPtrBaseBarcode;

namespace {

// The station's Barcode flags of the three symbols.
constexpr LONG kFlagPdf417 = 0x10, kFlagMaxiCode = 0x20, kFlagQrCode = 0x40;

bool sideways(LONG r) { return printerkit::PtrRotation::isSideways(r); }

using posshared::refuse;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

bool digit(BYTE b) { return b >= '0' && b <= '9'; }
// Tests the half-open range [from, to) against least and most, both inclusive. With from beyond
// to, the unsigned difference wraps to a huge count and the length test refuses it, so the
// iterators below are not formed from a reversed range.
bool digits(const CStringEx& d, size_t from, size_t to, size_t least, size_t most)
{
    const size_t n = to - from;
    if (n < least || n > most) return false;
    return std::all_of(d.begin() + static_cast<std::ptrdiff_t>(from), d.begin() + static_cast<std::ptrdiff_t>(to),
                       digit);
}

}   // namespace

// ---- shared steps

CPtrBarcode2D::CPtrBarcode2D(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                             printerkit::CPtrOptions* options)
    : printerkit::CPtrSymbolBarcode(propertyHolder, rcmdHolder, options)
{
    // The derived builders inherit this constructor, so PDF417, QR Code and MaxiCode all work with
    // the same ids and rules, set before any command is built.
    SetCommandIds(kLegacyBarcodeIds);
    SetRules(kLegacyBarcodeRules);
}

CPtrBarcode2D::~CPtrBarcode2D() = default;

// Empty data is reported first, even for a bad station. The station's range has to be tested
// before P uses it as an index. The flag is one bit of the station's Barcode value, so the other
// symbols' bits do not matter.
LONG CPtrBarcode2D::CheckStation(LONG station, LONG flag, const CStringEx& data, LONG* ext)
{
    if (data.empty()) return refuse(ext, CPtrBaseBarcode::kBadData);
    if (station < 0 || station > 2) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & flag)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    return 0;
}

// A positive alignment is a left margin in dots. On a 512-dot line a 360-dot symbol passes with a
// margin of 152 (152 + 360 = 512) and is refused with 153. Zero and negative alignments, and
// sideways symbols, skip this test and meet only the rules of MakeLineAlignment. Both buffers are
// cleared first, so a refusal here leaves no bytes in them.
LONG CPtrBarcode2D::MakeAlignmentCommands(LONG alignment, CStringEx& before, CStringEx& after, LONG width,
                                          LONG rotation, LONG* ext)
{
    before.clear();
    after.clear();
    if (alignment >= 1 && !sideways(rotation) && P(PIDXPtr_RecLineWidth, m_station) < alignment + width)
        return refuse(ext, CPtrBaseBarcode::kBadAlignment);
    return MakeLineAlignment(m_station, alignment, before, after, width, rotation, ext);
}

// Needs a successful PrepareData. Page mode branches off before CheckAndConvert because the page
// builders run CheckPageMode themselves, and there rotation is passed on as the print direction, 1
// to 4. In standard mode the bytes gather in body and reach out only at the end, so a refused
// build leaves out empty.
LONG CPtrBarcode2D::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                                 LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1) return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    if (const LONG rc = CheckAndConvert(height, width, alignment, rotation, ext); rc != 0) return rc;
    CStringEx body;
    if (const LONG rc = BuildStandard(body, height, width, alignment, textPosition, rotation, ext); rc != 0)
        return rc;
    // The frame is made after the body because it needs the final height and width: BuildStandard
    // replaces the requested values with those of the symbol it chose.
    if (sideways(rotation)) {
        CStringEx before, after;
        MakeRotatedFrame(height, width, rotation, before, after);
        out = before;
        append(out, body);
        append(out, after);
    } else {
        out = body;
    }
    return 0;
}

// ---- PDF417

CPtrBarcodePDF::~CPtrBarcodePDF() = default;

// m_prepared is cleared first and set last, so a refused call also withdraws data accepted earlier
// and BuildBarcode refuses until a later call succeeds. The data is copied, so the caller's buffer
// need not outlive the call.
LONG CPtrBarcodePDF::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    m_prepared = 0;
    if (symbology != PTR_BCS_PDF417) return refuse(ext, 0);
    if (const LONG rc = CheckStation(station, kFlagPdf417, data, ext); rc != 0) return rc;
    m_data = data;
    m_station = station;
    m_prepared = 1;
    return 0;
}

// Asks the library only for the symbol's size; the printer receives the data itself, not this
// output. The count in m_columns goes in as an option, so it must be set before the call. On
// failure modules and rows keep their old values.
int CPtrBarcodePDF::Encode(LONG width, LONG length, LONG& modules, LONG& rows) const
{
    // The library takes the length as 16 bits. A longer message would be cut to its low 16 bits
    // and measured as a shorter one.
    if (m_data.size() > 0xFFFF) return -1;
    const LabelCodeInput input{m_data.data(), static_cast<uint16_t>(m_data.size())};
    const LabelCodeSize size{static_cast<uint16_t>(std::clamp<LONG>(width, 0, 0xFFFF)),
                             static_cast<uint16_t>(std::clamp<LONG>(length, 0, 0xFFFF))};
    const LabelCodeOptions options{0, static_cast<uint8_t>(m_columns), static_cast<uint8_t>(kModuleWidth), 1, 1};
    std::vector<unsigned char> output(kLabelCodeOutputSize);
    const int rc = PDFEncLibMain(&input, &size, &options, output.data());
    if (rc != 0) return rc;
    // The first four output bytes are two 16-bit numbers, low byte first: 0x78, 0x00 gives 120
    // modules.
    modules = output[0] | (output[1] << 8);
    rows = output[2] | (output[3] << 8);
    return 0;
}

// Counts columns up from 1 and keeps the last count whose width is within the request. For 400
// dots on a 512-dot line the widths run 258, 309, 360, 411; 411 is too wide, so c falls back to 3
// and width returns as 360.
LONG CPtrBarcodePDF::Choose(LONG& width, LONG available, LONG other, bool checkRows, CStringEx& out, LONG* ext)
{
    out.clear();
    if (width < 1 || width > available) return refuse(ext, kBadWidth);
    LONG c = 1;
    for (;;) {
        if (ColumnWidth(c) > available) {
            // Not even one column, 258 dots, fits the space. This is reported as a wrong mode, not
            // as a bad width, since no other requested width would help.
            if (c == 1) return refuse(ext, OPOS_EX_WRONG_MODE);
            --c;
            break;
        }
        if (ColumnWidth(c) > width) {
            // A request below 258 dots keeps one column, so the width returned can be larger than
            // the one asked for. The test above has already shown that 258 dots fit.
            if (c > 1) --c;
            break;
        }
        // Reached with c at 30 only when both the request and the space are at least 1737 dots;
        // that request is refused, not reduced. A request of 1736 has already stopped at 29
        // columns, 1686 dots.
        if (ColumnWidth(c + 1) > kWidest) return refuse(ext, kBadWidth);
        ++c;
    }
    // Encode reads m_columns, so the choice is stored before the trial and put back to 0 if the
    // trial fails.
    m_columns = c;
    LONG modules = 0, rows = 0;
    // A row prints 9 dots high, so 60 rows need other to be at least 540. The order of the tests
    // matters: rows holds an answer only when Encode returned 0.
    if (Encode(width, other, modules, rows) != 0 || (checkRows && other < 9 * rows)) {
        m_columns = 0;
        return refuse(ext, kBadData);
    }
    out = Cmd(m_ids->moduleSize, m_station, PTR_BCS_PDF417, kModuleWidth);
    append(out, Cmd(m_ids->columns, m_station, PTR_BCS_PDF417, c));
    width = ColumnWidth(c);
    return 0;
}

// Turning the symbol swaps the two limits. Upright, the columns run across the line and the row
// count is not tested against the length; sideways, the rows lie across the line, so their total
// height must fit it.
LONG CPtrBarcodePDF::SelectColumns(LONG& width, LONG rotation, CStringEx& out, LONG* ext)
{
    const bool side = sideways(rotation);
    const LONG line = P(PIDXPtr_RecLineWidth, m_station), page = P(stid::PageMax, m_station);
    return Choose(width, side ? page : line, side ? line : page, side, out, ext);
}

// The page area bounds both sides, so the rows are checked in each direction. Directions 2 and 4
// swap the sides. Any other direction leaves both limits 0, and Choose then refuses the width.
LONG CPtrBarcodePDF::SelectPageModeColumns(LONG& width, LONG direction, CStringEx& out, LONG* ext)
{
    LONG a = 0, b = 0;
    if (direction == 1 || direction == 3) {
        a = P(stid::PageAreaX, m_station);
        b = P(stid::PageAreaY, m_station);
    } else if (direction == 2 || direction == 4) {
        a = P(stid::PageAreaY, m_station);
        b = P(stid::PageAreaX, m_station);
    }
    return Choose(width, a, b, true, out, ext);
}

// Takes the column count from m_columns, so a column selection must have succeeded first. The
// printer is thus told the same count that Encode measured with.
CStringEx CPtrBarcodePDF::SymbolBytes() const
{
    CStringEx out = Cmd(m_ids->moduleSize, m_station, PTR_BCS_PDF417, kModuleWidth);
    append(out, Cmd(m_ids->columns, m_station, PTR_BCS_PDF417, m_columns));
    append(out, Cmd(m_ids->errorCorrection, m_station, PTR_BCS_PDF417, 49, 1));
    return out;
}

namespace {

// The store command with the data, then the print command; an empty store command (data it
// cannot carry) refuses the data.
LONG storeAndPrint(CStringEx& out, const CStringEx& store, const CStringEx& data, const CStringEx& print, LONG* ext)
{
    if (store.empty()) return refuse(ext, CPtrBaseBarcode::kBadData);
    // The data has to follow its store command directly: the command was built with the byte
    // count, and anything put between them would be counted as symbol data.
    append(out, store);
    append(out, data);
    append(out, print);
    return 0;
}

}   // namespace

// The order matters: the column choice settles the width, the alignment is tested with that width,
// and only then is the symbol measured again for its final size.
LONG CPtrBarcodePDF::BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                                   LONG rotation, LONG* ext)
{
    CStringEx chosen, pre, post, hri;
    if (const LONG rc = SelectColumns(width, rotation, chosen, ext); rc != 0) return rc;
    if (const LONG rc = MakeAlignmentCommands(alignment, pre, post, width, rotation, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    const LONG length = P(sideways(rotation) ? stid::LineWidthMax : stid::PageMax, m_station);
    LONG modules = 0, rows = 0;
    // Choose has already encoded this data and refused it as bad data if that failed, so a failure
    // at this point is reported as a general one.
    if (Encode(width, length, modules, rows) != 0) return refuse(ext, 0, OPOS_E_FAILURE);
    // With three columns the library's 120 modules give 360 dots, the same as ColumnWidth(3); 20
    // rows give a height of 180.
    width = kModuleWidth * modules;
    height = 9 * rows;
    out = pre;
    append(out, SymbolBytes());
    const LONG n = static_cast<LONG>(m_data.size());
    if (const LONG rc = storeAndPrint(out, Cmd(m_ids->store, m_station, PTR_BCS_PDF417, n), m_data,
                                      Cmd(m_ids->print, m_station, PTR_BCS_PDF417), ext);
        rc != 0)
        return rc;
    append(out, post);
    return 0;
}

LONG CPtrBarcodePDF::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                          LONG textPosition, LONG direction, LONG* ext)
{
    const bool across = direction == 1 || direction == 3;
    const bool known = direction >= 1 && direction <= 4;
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    CStringEx chosen, hri, start;
    if (const LONG rc = SelectPageModeColumns(width, direction, chosen, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    // The length is the side of the page area at right angles to the symbol's width, the same side
    // SelectPageModeColumns tested the rows against.
    const LONG length = known ? P(across ? stid::PageAreaY : stid::PageAreaX, m_station) : 0;
    LONG modules = 0, rows = 0;
    if (Encode(width, length, modules, rows) != 0) return refuse(ext, 0, OPOS_E_FAILURE);
    width = kModuleWidth * modules;
    height = 9 * rows;
    // Both start positions wait for the measured size: the horizontal one depends on the final
    // width, the vertical one on the final height.
    MakePageHorizontalPosition(width, alignment, direction, start, ext);
    out = PageVertical(height);
    append(out, start);
    append(out, SymbolBytes());
    const LONG n = static_cast<LONG>(m_data.size());
    return storeAndPrint(out, Cmd(m_ids->store, m_station, PTR_BCS_PDF417, n), m_data,
                         Cmd(m_ids->print, m_station, PTR_BCS_PDF417), ext);
}

// ---- QR Code

// ISO/IEC 18004, error-correction level L: the data codewords of each version, times 8.
const std::array<LONG, 40> CPtrBarcodeQR::kModel2Capacity = {
    152,   272,   440,   640,   864,   1088,  1248,  1552,  1856,  2192,  2592,  2960,  3424,  3688,
    4184,  4712,  5176,  5768,  6360,  6888,  7456,  8048,  8752,  9392,  10208, 10960, 11744, 12248,
    13048, 13880, 14744, 15640, 16568, 17528, 18448, 19472, 20528, 21616, 22496, 23648,
};
const std::array<LONG, 14> CPtrBarcodeQR::kModel1Capacity = {
    148, 284, 452, 636, 860, 1084, 1356, 1660, 1964, 2316, 2684, 3068, 3452, 3908,
};

CPtrBarcodeQR::~CPtrBarcodeQR() = default;

LONG CPtrBarcodeQR::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    m_prepared = 0;
    if (symbology != 504 && symbology != 505) return refuse(ext, 0);
    if (const LONG rc = CheckStation(station, kFlagQrCode, data, ext); rc != 0) return rc;
    m_data = data;
    m_station = station;
    m_symbology = symbology;
    // The model is kept as a character because it is sent that way in the model command;
    // EstimateVersion compares it with '1' to pick the capacity table.
    m_model = symbology == 504 ? '1' : '2';
    m_prepared = 1;
    return 0;
}

// Needs at to be inside the data. Digits are tested first because they would also count as
// alphanumeric, at more bits each. Lower-case letters fall through to byte mode.
LONG CPtrBarcodeQR::GetCharacterMode(const CStringEx& data, size_t at)
{
    const BYTE b = data[at];
    if (digit(b)) return 0;
    // The zero test is needed because strchr also finds the string's terminator, which would make
    // a NUL byte alphanumeric.
    if (b != 0 && ((b >= 'A' && b <= 'Z') || std::strchr(" $%*+-./:", b) != nullptr)) return 1;
    if (data.size() - at >= 2) {
        const BYTE second = data[at + 1];
        // These are the double-byte ranges Kanji mode can carry, which end at 0xEBBF; hence the
        // extra limit on the second byte after 0xEB. The pair 0x93 0x5F is Kanji, while a lone
        // 0x93 at the end of the data is byte mode.
        const bool first = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA) || (b == 0xEB && second < 0xC0);
        if (first && second >= 0x40 && second <= 0xFC && second != 0x7F) return 3;
    }
    return 2;
}

// Kanji advances by two so that a character's second byte is never classified by itself. The
// length is in bytes and at least 1, which keeps the loop in EstimateVersion moving. For "AB12"
// from 0 the answer is mode 1, length 2.
LONG CPtrBarcodeQR::GetModeRun(const CStringEx& data, size_t at, size_t& length)
{
    const LONG mode = GetCharacterMode(data, at);
    size_t i = at;
    while (i < data.size() && GetCharacterMode(data, i) == mode) i += mode == 3 ? 2 : 1;
    length = i - at;
    return mode;
}

// Adds up the bits of every run, then looks for the version. "ABC123" is an alphanumeric run of 11
// + 6 bits and a numeric one of 10; two 4-bit mode indicators make 35, and the count indicators of
// the first group, 9 + 10, bring it to 54, which fits version 1.
LONG CPtrBarcodeQR::EstimateVersion(const CStringEx& data, LONG model)
{
    LONG bits = 0;
    LONG runs[4] = {};
    for (size_t at = 0; at < data.size();) {
        size_t c = 0;
        const LONG mode = GetModeRun(data, at, c);
        const LONG n = static_cast<LONG>(c);
        switch (mode) {
        case 0: bits += 10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0); break;
        case 1: bits += 11 * (n / 2) + (n % 2 ? 6 : 0); break;
        case 2: bits += 8 * n; break;
        // Kanji takes 13 bits a character, and n counts bytes, hence the halving.
        default: bits += 13 * (n / 2); break;
        }
        bits += 4;
        ++runs[mode];
        at += c;
    }
    // The count indicators of each mode in the version groups 1-9, 10-26 and 27-40.
    static constexpr LONG kCountBits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    static constexpr LONG kGroupLast[3] = {9, 26, 40};
    const LONG* capacity = model == '1' ? kModel1Capacity.data() : kModel2Capacity.data();
    const LONG versions = model == '1' ? static_cast<LONG>(kModel1Capacity.size())
                                       : static_cast<LONG>(kModel2Capacity.size());
    // The width of the count indicators depends on the version, and the version on the total, so
    // each group is tried in turn and its answer accepted only if it lies in that group. For model
    // 2, 230 bytes need 1852 bits and fit version 9 (1856). 231 bytes need 1860, which points to
    // version 10; recounted with 16-bit indicators they need 1868 and version 10 is accepted.
    for (int g = 0; g < 3; ++g) {
        LONG total = bits;
        for (int m = 0; m < 4; ++m) total += runs[m] * kCountBits[g][m];
        LONG version = 0;
        // The capacities rise with the version, so the first that is large enough is the smallest.
        for (LONG v = 1; v <= versions; ++v)
            if (capacity[v - 1] >= total) {
                version = v;
                break;
            }
        // The indicators do not get shorter in later groups, so data too large here cannot fit in
        // one of them.
        if (version == 0) return 0;
        const LONG first = g == 0 ? 1 : kGroupLast[g - 1] + 1;
        if (version >= first && version <= kGroupLast[g]) return version;
    }
    return 0;
}

LONG CPtrBarcodeQR::GetSymbolSize(LONG version) { return version >= 1 && version <= 40 ? 4 * version + 17 : 0; }

// Rounds down to whole dots a module: version 2 has 25 modules a side, so a request of 210 dots
// gives 8 dots a module and a width of 200. A request narrower than the symbol's modules is raised
// to 1 dot each, so the width can come back larger than asked and even larger than available; the
// callers test the result again.
LONG CPtrBarcodeQR::SelectModuleSize(LONG& width, LONG available, CStringEx& out, LONG* ext, LONG* module)
{
    out.clear();
    if (width < 1 || width > available) return refuse(ext, kBadWidth);
    const LONG version = EstimateVersion(m_data, m_model);
    if (version == 0) return refuse(ext, kBadData);
    const LONG side = GetSymbolSize(version);
    const LONG m = std::clamp<LONG>(width / side, 1, 16);
    width = m * side;
    if (module) *module = m;
    out = Cmd(m_ids->moduleSize, m_station, m_symbology, m);
    return 0;
}

LONG CPtrBarcodeQR::BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                                  LONG rotation, LONG* ext)
{
    CStringEx module, pre, post, hri;
    const LONG available = P(sideways(rotation) ? stid::PageMax : PIDXPtr_RecLineWidth, m_station);
    if (const LONG rc = SelectModuleSize(width, available, module, ext, &m_moduleSize); rc != 0) return rc;
    height = width;
    // The symbol is square, so its side must fit the line whichever way it is turned. Sideways,
    // the module size was chosen against the other limit, so the line has not been tested until
    // now.
    if (P(PIDXPtr_RecLineWidth, m_station) < width) return refuse(ext, 0);
    if (const LONG rc = MakeAlignmentCommands(alignment, pre, post, width, rotation, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    out = Cmd(m_ids->model, m_station, m_symbology, m_model);
    append(out, pre);
    append(out, module);
    append(out, Cmd(m_ids->errorCorrection, m_station, m_symbology, 0, 48));
    const LONG n = static_cast<LONG>(m_data.size());
    if (const LONG rc = storeAndPrint(out, Cmd(m_ids->store, m_station, m_symbology, n), m_data,
                                      Cmd(m_ids->print, m_station, m_symbology), ext);
        rc != 0)
        return rc;
    append(out, post);
    return 0;
}

LONG CPtrBarcodeQR::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                         LONG textPosition, LONG direction, LONG* ext)
{
    if (direction < 1 || direction > 4) return 0;
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    const LONG across = P(stid::PageAreaX, m_station), along = P(stid::PageAreaY, m_station);
    CStringEx module, hri, start;
    LONG m = 0;
    if (const LONG rc = SelectModuleSize(width, direction == 1 || direction == 3 ? across : along, module, ext, &m);
        rc != 0)
        return rc;
    height = width;
    // SelectModuleSize looked at one side of the area only, and may have raised the width to one
    // dot a module, so both sides are tested with the final size.
    if (across < width || along < width) return refuse(ext, 0);
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakePageHorizontalPosition(width, alignment, direction, start, ext);
    out = PageVertical(height);
    append(out, start);
    append(out, Cmd(m_ids->model, m_station, m_symbology, m_model));
    append(out, module);
    append(out, Cmd(m_ids->errorCorrection, m_station, m_symbology, 0, 48));
    const LONG n = static_cast<LONG>(m_data.size());
    return storeAndPrint(out, Cmd(m_ids->store, m_station, m_symbology, n), m_data,
                         Cmd(m_ids->print, m_station, m_symbology), ext);
}

// ---- MaxiCode

CPtrBarcodeMAXI::~CPtrBarcodeMAXI() = default;

// The checks write to a local mode, and the members change only once all have passed. m_station is
// still the old one while they run, which is why CheckCarrierMessage is given the station. 202 and
// 501 carry a structured message, 502 takes its mode from the length, and 503 is mode 6.
LONG CPtrBarcodeMAXI::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    m_prepared = 0;
    if (symbology != PTR_BCS_MAXICODE && (symbology < 501 || symbology > 503)) return refuse(ext, 0);
    if (const LONG rc = CheckStation(station, kFlagMaxiCode, data, ext); rc != 0) return rc;
    LONG mode = 0;
    LONG rc = 0;
    if (symbology == PTR_BCS_MAXICODE || symbology == 501)
        rc = CheckCarrierMessage(symbology, data, station, mode, ext);
    else if (symbology == 502)
        rc = CheckMode45Data(data, mode, ext);
    else
        rc = CheckMode6Data(data, mode, ext);
    if (rc != 0) return rc;
    m_data = data;
    m_symbology = symbology;
    m_mode = mode;
    m_station = station;
    m_prepared = 1;
    return 0;
}

LONG CPtrBarcodeMAXI::CheckMode45Data(const CStringEx& data, LONG& mode, LONG* ext)
{
    if (data.empty() || data.size() > 80) return refuse(ext, kBadData);
    // Mode 5 spends more of the symbol on error correction and so holds less: 50 bytes still get
    // it, 51 to 80 get mode 4.
    mode = data.size() <= 50 ? '5' : '4';
    return 0;
}

LONG CPtrBarcodeMAXI::CheckMode6Data(const CStringEx& data, LONG& mode, LONG* ext)
{
    if (data.empty() || data.size() > 80) return refuse(ext, kBadData);
    mode = '6';
    return 0;
}

// Finds the three leading fields by their separators, checks each, then lets the library judge the
// whole message. The mode is a character for the printer's command and is turned into the number 2
// or 3 for the library.
LONG CPtrBarcodeMAXI::CheckCarrierMessage(LONG symbology, const CStringEx& data, LONG station, LONG& mode,
                                          LONG* ext)
{
    static constexpr BYTE kHeader[] = {0x5B, 0x29, 0x3E, 0x1E, '0', '1', 0x1D};
    constexpr BYTE kSeparator = 0x1D;
    // The size test comes first so that the comparison and the two digits after it stay inside the
    // data. The optional header is these seven bytes and two digits, 9 in all.
    const bool header = data.size() > 8 && std::equal(std::begin(kHeader), std::end(kHeader), data.begin()) &&
        digit(data[7]) && digit(data[8]);
    // Three fields of one character with their separators take 6 bytes, or 15 after a header.
    if (data.size() < (header ? 15u : 6u)) return refuse(ext, kBadData);
    // Postal code, country code and class of service, each ended by a separator; the secondary
    // message after the third may be empty.
    size_t at = header ? 9 : 0;
    size_t ends[3] = {};
    // Without a header, 9 postal digits, "840" and "001" put the separators at 9, 13 and 17, and
    // the secondary message starts at 18.
    for (int f = 0; f < 3; ++f) {
        const auto sep = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), kSeparator);
        if (sep == data.end()) return refuse(ext, kBadData);
        ends[f] = static_cast<size_t>(sep - data.begin());
        // Something must follow the first two separators, since another field is due; the third
        // may be the last byte.
        if (f < 2 && ends[f] + 1 >= data.size()) return refuse(ext, kBadData);
        at = ends[f] + 1;
    }
    const size_t postalFrom = header ? 9 : 0;
    bool postal = false;
    // Symbology 202 takes a numeric postal code of 1 to 9 digits (mode 2). 501 takes 1 to 6
    // characters (mode 3), either a space or from 0x22 to 0x5A, which leaves out lower-case
    // letters.
    if (symbology == PTR_BCS_MAXICODE) {
        postal = digits(data, postalFrom, ends[0], 1, 9);
    } else {
        const size_t n = ends[0] - postalFrom;
        postal = n >= 1 && n <= 6 &&
            std::all_of(data.begin() + static_cast<std::ptrdiff_t>(postalFrom),
                        data.begin() + static_cast<std::ptrdiff_t>(ends[0]),
                        [](BYTE b) { return b == ' ' || (b >= 0x22 && b <= 0x5A); });
    }
    if (!postal || !digits(data, ends[0] + 1, ends[1], 1, 3) || !digits(data, ends[1] + 1, ends[2], 1, 3))
        return refuse(ext, kBadData);
    mode = symbology == PTR_BCS_MAXICODE ? '2' : '3';
    const LabelCodeInput input{data.data(), static_cast<uint16_t>(std::min<size_t>(data.size(), 0xFFFF))};
    const LabelCodeMode m{static_cast<uint8_t>(mode - '0'),
                          static_cast<uint16_t>(std::clamp<LONG>(P(stid::DpiX, station), 0, 0xFFFF))};
    std::vector<unsigned char> output(kLabelCodeOutputSize);
    // Only the library's verdict is used; the printer draws the symbol from the message.
    if (MAXIEncLibMain(&input, &m, output.data()) != 0) return refuse(ext, kBadData);
    return 0;
}

// At resolutions other than 180 and 203 height is left as it came in, so the caller must pass a
// meaningful value in it.
void CPtrBarcodeMAXI::SymbolSize(LONG dpi, LONG& width, LONG& height)
{
    if (dpi == 180) {
        width = 180;
        height = 167;
        return;
    }
    width = 210;
    if (dpi == 203) height = 200;
}

LONG CPtrBarcodeMAXI::BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                                    LONG rotation, LONG* ext)
{
    SymbolSize(P(stid::DpiX, m_station), width, height);
    // The requested width has been replaced by the fixed size. Sideways, the height lies across
    // the line, so at 203 dots per inch a 200-dot line is enough, against 210 upright.
    if (P(PIDXPtr_RecLineWidth, m_station) < (sideways(rotation) ? height : width)) return refuse(ext, 0);
    CStringEx pre, post, hri;
    if (const LONG rc = MakeAlignmentCommands(alignment, pre, post, width, rotation, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    out = Cmd(m_ids->model, m_station, m_symbology, m_mode);
    append(out, pre);
    const LONG n = static_cast<LONG>(m_data.size());
    if (const LONG rc = storeAndPrint(out, Cmd(m_ids->store, m_station, m_symbology, n), m_data,
                                      Cmd(m_ids->print, m_station, m_symbology), ext);
        rc != 0)
        return rc;
    append(out, post);
    return 0;
}

LONG CPtrBarcodeMAXI::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                           LONG textPosition, LONG direction, LONG* ext)
{
    LONG a = 0, b = 0;
    if (direction == 1 || direction == 3) {
        a = P(stid::PageAreaX, m_station);
        b = P(stid::PageAreaY, m_station);
    } else if (direction == 2 || direction == 4) {
        a = P(stid::PageAreaY, m_station);
        b = P(stid::PageAreaX, m_station);
    }
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    SymbolSize(P(stid::DpiX, m_station), width, height);
    // a is the side of the area along the symbol's width and b the side along its height. An
    // unknown direction leaves both 0, so the symbol is refused here if it was not before.
    if (a < width || b < height) return refuse(ext, 0);
    CStringEx hri, start;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakePageHorizontalPosition(width, alignment, direction, start, ext);
    out = PageVertical(height);
    append(out, start);
    append(out, Cmd(m_ids->model, m_station, m_symbology, m_mode));
    const LONG n = static_cast<LONG>(m_data.size());
    return storeAndPrint(out, Cmd(m_ids->store, m_station, m_symbology, n), m_data,
                         Cmd(m_ids->print, m_station, m_symbology), ext);
}

}   // namespace posprinterlegacy
