// The output of the linear builders: checks and units, the commands around the symbol, the module
// width from the width tables or a measurement, the sideways frame and the page-mode form.
#include "printerkit/barcode/CPtrBarcode.h"

#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// Builds the printer command bytes for a linear bar code from data that PrepareData has already
// stored in m_data and the other members. BuildBarcode is the entry point: it checks the caller's
// sizes in map-mode units, turns them into dots, collects one command string per setting, and
// joins them in sending order, or hands over to BuildPageModeBarcode. The module width comes from
// WidthTable through SelectModuleWidth, or from a trial drawing in Measure. The steps share
// m_symbology, m_station and m_data, and a nonzero return from a checked step ends the build.
// Height and width are in-out: they come back in dots, as the symbol will print.
constexpr LONG kOptionMinimumSize = 1056, kOptionCompact = 1053, kOptionLargerModule = 1058;

bool sideways(LONG r) { return r == PtrRotation::Right90 || r == PtrRotation::Left90; }
// GS1-128 and the one-row GS1 DataBar symbols take their module width from a measurement.
bool measured(LONG s)
{
    // StandardTable has no entry for these, so BuildSymbolCommand must let their empty table pass.
    // Their module width command is made by Measure instead of SelectModuleWidth.
    return s == PTR_BCS_EAN128 || s == PTR_BCS_GS1DATABAR || s == PTR_BCS_GS1DATABAR_E ||
        s == PTR_BCS_GS1DATABAR_T || s == PTR_BCS_GS1DATABAR_L;
}

using posshared::refuse;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

}   // namespace

CPtrBarcode::CPtrBarcode(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options)
    : CPtrAbstractBarcode(propertyHolder, rcmdHolder, options)
{
    // Read once, at construction. A value other than 1 means that symbols start at module 2; both
    // WidthTable and Measure use the result.
    m_minimumModule = Option(kOptionMinimumSize) == 1 ? 1 : 2;
}

LONG CPtrBarcode::BuildBarcodeImage(std::vector<BYTE>&, LONG&, LONG&, LONG&, LONG&, LONG, LONG, LONG,
                                    LONG* ext)
{
    return refuse(ext, OPOS_EX_WRONG_MODE);
}

// The six entries (modules 1 to 6) of a symbology's table at 180 to 359 dpi; empty: none.
std::vector<LONG> CPtrBarcode::StandardTable() const
{
    // The widths are in dots and depend on the two counts kept with the prepared data. With
    // m_narrow 10, Code 128 at module 2 is 2 * (11 * 10 + 24) = 268 dots.
    const LONG d = m_narrow, w = m_wide;
    switch (m_symbology) {
    case PTR_BCS_UPCA:
    case PTR_BCS_EAN13: return {95, 190, 285, 380, 475, 570};
    case PTR_BCS_UPCE: return {51, 102, 153, 204, 255, 306};
    case PTR_BCS_EAN8: return {67, 134, 201, 268, 335, 402};
    // For ITF, Codabar and Code 39 the entries are not multiples of the first one, so a width
    // can't be found by scaling. Code 39 with m_narrow 8 gives 160, 290 and 450 dots for modules 1
    // to 3.
    case PTR_BCS_ITF: return {9 * d + 9, 16 * d + 17, 25 * d + 26, 32 * d + 34, 41 * d + 43, 50 * d + 52};
    case PTR_BCS_Codabar:
        return {12 * d + 14 * w, 22 * d + 25 * w, 34 * d + 39 * w,
                44 * d + 50 * w, 56 * d + 64 * w, 68 * d + 78 * w};
    case PTR_BCS_Code39: return {16 * (d + 2), 29 * (d + 2), 45 * (d + 2), 58 * (d + 2), 74 * (d + 2), 90 * (d + 2)};
    case PTR_BCS_Code93: {
        std::vector<LONG> t;
        for (LONG k = 1; k <= 6; ++k) t.push_back(k * (9 * d + 37));
        return t;
    }
    case PTR_BCS_Code128:
    case PTR_BCS_Code128_Parsed: {
        std::vector<LONG> t;
        for (LONG k = 1; k <= 6; ++k) t.push_back(k * (11 * d + 24));
        return t;
    }
    default: return {};
    }
}

std::vector<LONG> CPtrBarcode::WidthTable(LONG& base) const
{
    std::vector<LONG> t = StandardTable();
    base = 1;
    // Leaves before the erase below, which needs at least one entry.
    if (t.empty()) return t;
    bool moduleOne = m_minimumModule == 1;
    // For these two values the compact option replaces the minimum-size choice altogether: with
    // minimum size 1 but a compact option of 0, the table still starts at module 2.
    if (m_symbology == 110 || m_symbology == 123) {
        const LONG compact = Option(kOptionCompact);
        moduleOne = compact == 2 || compact == 4;
    }
    if (!moduleOne) {
        // Entry and base must move together, because SelectModuleWidth sends base plus the index.
        // Without base 2, the index of the 190-dot EAN-13 entry would be sent as module 1.
        t.erase(t.begin());
        base = 2;
    }
    return t;
}

std::vector<LONG> CPtrBarcode80::WidthTable(LONG& base) const
{
    // Every module width, each entry 17 dots wider.
    std::vector<LONG> t = StandardTable();
    // The 17 dots count when an entry is chosen: EAN-13 becomes 112, 207 and so on, so a request
    // for 190 dots gets module 1, not 2. The width handed back to the caller includes them too.
    for (LONG& e : t) e += 17;
    // The minimum-size option is not consulted here, so module 1 stays available.
    base = 1;
    return t;
}

std::vector<LONG> CPtrBarcode360::WidthTable(LONG& base) const
{
    const LONG d = m_narrow, w = m_wide;
    std::vector<LONG> t;
    // Row i belongs to module i + 4. The first three rows of the ITF, Codabar and Code 39 tables
    // repeat the factors of modules 4 to 6 in StandardTable, so a correction there belongs here as
    // well.
    static constexpr LONG kItf[9][2] = {{32, 34}, {41, 43}, {50, 52}, {57, 60}, {66, 69},
                                        {73, 77}, {82, 86}, {91, 95}, {98, 103}};
    static constexpr LONG kCodabar[9][2] = {{44, 50},   {56, 64},   {68, 78},   {78, 89},  {90, 103},
                                            {100, 114}, {112, 128}, {124, 142}, {134, 153}};
    static constexpr LONG kCode39[9] = {58, 74, 90, 103, 119, 132, 148, 164, 177};
    for (LONG k = 4; k <= 12; ++k) {
        const size_t i = static_cast<size_t>(k - 4);
        switch (m_symbology) {
        case PTR_BCS_UPCA:
        case PTR_BCS_EAN13: t.push_back(95 * k); break;
        case PTR_BCS_UPCE: t.push_back(50 * k); break;
        case PTR_BCS_EAN8: t.push_back(67 * k); break;
        case PTR_BCS_ITF: t.push_back(kItf[i][0] * d + kItf[i][1]); break;
        case PTR_BCS_Codabar: t.push_back(kCodabar[i][0] * d + kCodabar[i][1] * w); break;
        case PTR_BCS_Code39: t.push_back((d + 2) * kCode39[i]); break;
        case PTR_BCS_Code93: t.push_back(k * (9 * d + 37)); break;
        case PTR_BCS_Code128:
        case PTR_BCS_Code128_Parsed: t.push_back(k * (11 * d + 24)); break;
        // Leaves base as the caller set it. That does no harm, as base is used only with a table
        // that has entries.
        default: return {};
        }
    }
    // The module values sent run from 68 for module 4 to 76 for module 12.
    base = 68;
    return t;
}

LONG CPtrBarcode::MakeHeightCommand(CStringEx& out, LONG height, LONG* ext)
{
    // Expects dots, not map-mode units, so callers convert first. On refusal out keeps its old
    // content.
    if (height < 1 || height > 255) return refuse(ext, kBadHeight);
    out = Cmd(m_ids->height, m_station, height);
    return 0;
}

LONG CPtrBarcode::MakeHriCommand(CStringEx& out, LONG textPosition, LONG* ext)
{
    if (textPosition != -11 && textPosition != -12 && textPosition != -13)
        return refuse(ext, kBadTextPosition);
    out = Cmd(m_ids->hri, m_station, textPosition);
    return 0;
}

LONG CPtrBarcode::MakeAlignmentCommands(LONG alignment, CStringEx& pre, CStringEx& post, LONG width,
                                        LONG rotation, LONG* ext)
{
    return MakeLineAlignment(m_station, alignment, pre, post, width, rotation, ext);
}

LONG CPtrBarcode::SelectModuleWidth(CStringEx& out, LONG& width, const std::vector<LONG>& table, LONG maximum,
                                    LONG* ext)
{
    // Takes the widest entry that does not exceed the request and reports its real width back. For
    // EAN-13 with the table 190, 285, 380 and so on from base 2, a request for 300 dots stops at
    // 285, sends module 3 and sets width to 285.
    if (width < 1) return refuse(ext, kBadWidth);
    if (table.empty()) return refuse(ext, kBadSymbology);
    // Index 0 is the fallback even when that entry is wider than the request: asking for 100 dots
    // in the same table yields 190. The callers therefore compare the width with their maximum
    // again afterwards.
    size_t j = 0;
    while (j + 1 < table.size() && table[j + 1] <= width) ++j;
    // Goes up by one entry at most. In the 300-dot example with a maximum of 576, 380 fits, so
    // module 4 is sent. An entry equal to the maximum passes in the base class but not in
    // CPtrBarcode80 or CPtrBarcode360.
    if (Option(kOptionLargerModule) == 1 && j + 1 < table.size() && LargerFits(table[j + 1], maximum)) ++j;
    LONG base = 0;
    // Called again just for base. The table passed in must be the one this object's WidthTable
    // returns, or the index and base would not belong together.
    WidthTable(base);
    out = Cmd(m_ids->moduleWidth, m_station, base + static_cast<LONG>(j));
    width = table[j];
    return 0;
}

LONG CPtrBarcode::BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext)
{
    out.clear();
    LONG base = 0;
    const std::vector<LONG> table = WidthTable(base);
    const LONG s = m_symbology;
    // Separates symbologies that exist but are not built here from values that are simply unknown;
    // the two get different extended codes. The range test relies on the _S constants having
    // consecutive values from UPCA_S to EAN13_S.
    if (table.empty() && !measured(s)) {
        const bool notOffered = s == PTR_BCS_TF || (s >= PTR_BCS_UPCA_S && s <= PTR_BCS_EAN13_S) ||
            s == PTR_BCS_OCRA || s == PTR_BCS_OCRB || s == PTR_BCS_PDF417 || s == PTR_BCS_MAXICODE ||
            s == PTR_BCS_MAXICODE_MODE3;
        return refuse(ext, notOffered ? OPOS_EX_NOT_SUPPORTED : kBadSymbology);
    }
    // The printer's own Code 128 command needs both the flag kept with the data and a class that
    // may send it; CPtrBarcode80 and CPtrBarcode360 fall back to the ordinary command.
    const LONG id = m_autoCode128 && SendsAutoCode128() ? m_ids->code128Auto : m_ids->type;
    // The length is that of the data alone and does not count the NUL that may follow it. An empty
    // header means there is no command to carry the symbol, so the build stops before the data
    // could go out as plain bytes.
    const CStringEx header = Cmd(id, m_station, s, static_cast<LONG>(m_data.size()));
    if (header.empty()) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    // The module width has to stand before the symbol command. For measured symbologies the table
    // is empty, width stays as Measure left it, and BuildBarcode adds the module command itself.
    if (!table.empty())
        if (const LONG rc = SelectModuleWidth(out, width, table, maximum, ext); rc != 0) return rc;
    append(out, header);
    append(out, m_data);
    if (NulAfterData(P(stid::Barcode, m_station))) out.push_back(0x00);
    return 0;
}

LONG CPtrBarcode::HriLineHeight(bool) { return P(stid::DefaultFontHeight, m_station); }

// Accepts every placement; a derived class can refuse here once the final width is known.
LONG CPtrBarcode::CheckSymbolPlacement(LONG, LONG, LONG, LONG, LONG*) { return 0; }

LONG CPtrBarcode::MakeRotatedFrame(LONG height, LONG width, LONG textPosition, LONG rotation, CStringEx& feed,
                                   CStringEx& begin, CStringEx& end, LONG* ext)
{
    feed.clear();
    begin.clear();
    end.clear();
    if (!sideways(rotation)) return 0;
    // The text line takes its character height plus 2 dots. With height 80 and characters of 24
    // dots, full is 106 for text at -12 or -13, while the feed counts the text only at -12.
    const LONG t = HriLineHeight(false) + 2;
    const LONG full = (textPosition == -12 || textPosition == -13) ? height + t : height;
    const LONG feedHeight = textPosition == -12 ? height + t : height;
    // Turned sideways, the bars' height lies across the paper, so it is the height with its text
    // that must fit the line width.
    if (P(stid::LineWidth, m_station) < full) return refuse(ext, kBadHeight);
    const LONG limit = P(stid::BaseLine, m_station);
    // Feeds only what the base line does not already cover: with a base line of 60, a height of 80
    // needs 20 dots, or 46 with the text at -12.
    if (limit < feedHeight) feed = Cmd(m_ids->feedDots, m_station, feedHeight - limit, 0);
    begin = Cmd(m_ids->rotatedBegin, m_station, rotation, width);
    end = Cmd(m_ids->rotatedEnd, m_station);
    return 0;
}

LONG CPtrBarcode::Measure(CStringEx& module, LONG& width, LONG& height, LONG maxWidth, LONG maxHeight,
                          bool text, LONG* ext)
{
    // Gives the drawing code a NUL-terminated string. It must live until MakeBarcodeImage returns,
    // because p.data points into it.
    const std::string copy(reinterpret_cast<const char*>(m_data.data()), m_data.size());
    MakeBarcodeParam p;
    p.word[0] = m_symbology;
    p.data = copy.c_str();
    p.word[2] = static_cast<int32_t>(copy.size());
    p.word[5] = width;
    p.word[6] = height;
    p.word[7] = maxWidth;
    p.word[8] = maxHeight;
    if (text) {
        p.word[10] = 10;
        p.word[11] = 24;
    }
    p.word[18] = m_minimumModule;
    p.word[19] = 6;
    BarcodeImageResult r;
    if (!MakeBarcodeImage(p, &r)) return refuse(ext, 0);
    // The drawing serves only to learn the sizes and scale, so the image is given back at once.
    ReleaseImage(r.image);
    width = r.width;
    // Height means the bars alone, so the 26 dots that the text adds are taken off: a drawing of
    // 106 dots gives 80. For GS1-128 the caller's height stands.
    if (m_symbology != PTR_BCS_EAN128) height = text ? r.height - 26 : r.height;
    module = Cmd(m_ids->moduleWidth, m_station, r.scale);
    return 0;
}

LONG CPtrBarcode::MeasureDataBar(CStringEx& module, LONG& width, LONG& height, LONG textPosition,
                                 LONG rotation, LONG* ext)
{
    LONG maxWidth = P(stid::LineWidthMax, m_station), maxHeight = P(stid::PageMax, m_station);
    // A sideways symbol has its width along the paper, so the two limits change places.
    if (sideways(rotation)) std::swap(maxWidth, maxHeight);
    return Measure(module, width, height, maxWidth, maxHeight, textPosition != -11, ext);
}

LONG CPtrBarcode::MeasureGs1128(CStringEx& module, LONG& width, LONG height, LONG rotation, LONG* ext)
{
    LONG maxWidth = P(stid::LineWidthMax, m_station), maxHeight = P(stid::PageMax, m_station);
    if (sideways(rotation)) std::swap(maxWidth, maxHeight);
    return Measure(module, width, height, maxWidth, maxHeight, false, ext);
}

LONG CPtrBarcode::MeasurePageModeDataBar(CStringEx& module, LONG& width, LONG& height, LONG textPosition,
                                         LONG direction, LONG* ext)
{
    const bool across = direction == 1 || direction == 3;
    const LONG maxWidth = P(across ? stid::PrintAreaWidth : stid::PrintAreaHeight, m_station);
    const LONG maxHeight = P(across ? stid::PrintAreaHeight : stid::PrintAreaWidth, m_station);
    if (width < 1 || width > maxWidth) return refuse(ext, kBadWidth);
    if (const LONG rc = Measure(module, width, height, maxWidth, maxHeight, textPosition != -11, ext);
        rc != 0)
        return rc;
    // Puts back the 26 dots that Measure removed, because the text must fit the print area too.
    const LONG full = textPosition != -11 ? height + 26 : height;
    if (width > maxWidth || full > maxHeight) return refuse(ext, 0);
    return 0;
}

LONG CPtrBarcode::MeasurePageModeGs1128(CStringEx& module, LONG& width, LONG height, LONG direction,
                                        LONG* ext)
{
    const bool across = direction == 1 || direction == 3;
    const LONG maxWidth = P(across ? stid::PrintAreaWidth : stid::PrintAreaHeight, m_station);
    const LONG maxHeight = P(across ? stid::PrintAreaHeight : stid::PrintAreaWidth, m_station);
    if (width < 1 || width > maxWidth) return refuse(ext, kBadWidth);
    if (const LONG rc = Measure(module, width, height, maxWidth, maxHeight, false, ext); rc != 0) return rc;
    // The drawn width can differ from the one requested, hence the second width test. The height
    // is still the caller's.
    if (width > maxWidth || height > maxHeight) return refuse(ext, 0);
    return 0;
}

LONG CPtrBarcode::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                               LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    // Cleared first and filled at the very end, so a refused build leaves no partial commands in
    // out.
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    const bool side = sideways(rotation);
    // Sideways, the height is measured across the paper and the width along it, so each takes the
    // resolution of the other axis.
    const LONG heightDpi = P(side ? stid::DpiX : stid::DpiY, m_station),
               widthDpi = P(side ? stid::DpiY : stid::DpiX, m_station);
    const LONG mapMode = P(pid::MapMode, -1);
    if (height <= 0) return refuse(ext, kBadHeight);
    if (!side && width > CPtrMisc::DotsToUnits(P(stid::LineWidth, m_station), mapMode, widthDpi))
        return refuse(ext, kBadWidth);
    if (width < 1) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    height = CPtrMisc::UnitsToDots(height, mapMode, heightDpi);
    width = CPtrMisc::UnitsToDots(width, mapMode, widthDpi);
    // The values -1 to -3 are codes and must not be converted; from 0 up it is a distance.
    if (alignment >= 0) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, widthDpi);
    CStringEx heightCmd;
    if (const LONG rc = MakeHeightCommand(heightCmd, height, ext); rc != 0) return rc;
    const LONG maximum = side ? P(stid::PageMax, m_station) : P(stid::LineWidth, m_station);
    if (width < 1 || width > maximum) return refuse(ext, kBadWidth);
    CStringEx pre, post, hri, module, symbol;
    if (const LONG rc = MakeAlignmentCommands(alignment, pre, post, width, rotation, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(hri, textPosition, ext); rc != 0) return rc;
    if (m_symbology == PTR_BCS_EAN128) {
        if (const LONG rc = MeasureGs1128(module, width, height, rotation, ext); rc != 0) return rc;
    } else if (measured(m_symbology)) {
        if (const LONG rc = MeasureDataBar(module, width, height, textPosition, rotation, ext); rc != 0)
            return rc;
        // The measurement may have changed the height, so the command made earlier is out of date
        // and the new height has to pass the 1 to 255 test again.
        if (const LONG rc = MakeHeightCommand(heightCmd, height, ext); rc != 0) return rc;
    }
    if (const LONG rc = BuildSymbolCommand(symbol, width, maximum, ext); rc != 0) return rc;
    // The printer lays out its own Code 128: no width of ours to check.
    if (!m_autoCode128 && width > maximum) return refuse(ext, kBadData);
    if (const LONG rc = CheckSymbolPlacement(alignment, width, rotation, maximum, ext); rc != 0) return rc;
    CStringEx feed, begin, end;
    // Must follow the measurement and the module choice, since the frame carries the final height
    // and width.
    if (const LONG rc = MakeRotatedFrame(height, width, textPosition, rotation, feed, begin, end, ext);
        rc != 0)
        return rc;
    // The settings go ahead of the symbol they apply to. For table symbologies module is empty
    // here, as their module width command is already inside symbol.
    CStringEx body = pre;
    append(body, heightCmd);
    append(body, hri);
    append(body, module);
    append(body, symbol);
    append(body, post);
    if (side) {
        CStringEx framed;
        // A nonzero flag wraps the whole body, alignment included, between the rotation commands.
        // Otherwise begin and end are dropped, and text at -13 gets an extra feed of its line
        // height plus 2 dots after the symbol.
        if (P(stid::BarcodeOutsideRotation, m_station) != 0) {
            framed = begin;
            append(framed, feed);
            append(framed, body);
            append(framed, end);
        } else {
            framed = feed;
            append(framed, body);
            if (textPosition == -13)
                append(framed, Cmd(m_ids->feedDots, m_station, HriLineHeight(false) + 2, 0));
        }
        body = framed;
    }
    out = body;
    return 0;
}

LONG CPtrBarcode::MakePageModeFeed(CStringEx& out, LONG height, LONG direction, LONG textPosition)
{
    out.clear();
    const LONG argument = (direction == 1 || direction == 3) ? 1 : 0;
    // Text at -12 needs room above the bars, so it counts towards the feed. Text at -13 does not.
    if (textPosition == -12) height += HriLineHeight(true) + 2;
    const LONG limit = P(stid::BaseLine, m_station);
    if (limit < height) out = Cmd(m_ids->feedDots, m_station, height - limit, argument);
    return 0;
}

LONG CPtrBarcode::MakePageModeAlignment(CStringEx& out, LONG width, LONG alignment, LONG direction)
{
    out.clear();
    const bool across = direction == 1 || direction == 3;
    LONG e = P(across ? stid::PrintAreaWidth : stid::PrintAreaHeight, m_station);
    const LONG k = P(stid::PageAreaIndex, m_station);
    // With index 1 the extent is doubled here and the results halved below. For an extent of 512
    // and a width of 200, -2 gives 156 normally and (1024 - 200) / 4 = 206 with index 1; -3 gives
    // 311 and 411.
    if (k == 1) e *= 2;
    LONG position = 0;
    if (alignment == -2)
        position = k == 1 ? (e - width) / 4 : (e - width) / 2;
    else if (alignment == -3)
        position = k == 1 ? (e - width - 1) / 2 : e - width - 1;
    else if (alignment == -1)
        position = P(stid::PageModeHorizontalPosition, m_station);
    else if (alignment >= 0)
        position = CPtrMisc::UnitsToDots(alignment, P(pid::MapMode, -1),
                                         P(across ? stid::DpiX : stid::DpiY, m_station));
    else
        return 0;
    // Turns e into the upper bound for the position. For index 1 this undoes the doubling; for
    // another nonzero index the bound is half the extent.
    if (k != 0) e /= 2;
    out = Cmd(m_ids->pageHorizontal, m_station, std::min(e, position));
    return 0;
}

LONG CPtrBarcode::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                       LONG textPosition, LONG direction, LONG* ext)
{
    const bool across = direction == 1 || direction == 3;
    const bool known = direction >= 1 && direction <= 4;
    // In page mode the rotation argument is a direction: 1 and 3 put the width on the X axis, 2
    // and 4 on the Y axis.
    const LONG widthDpi = known ? P(across ? stid::DpiX : stid::DpiY, m_station) : 0;
    const LONG heightDpi = known ? P(across ? stid::DpiY : stid::DpiX, m_station) : 0;
    const LONG maxWidth = known ? P(across ? stid::PageAreaX : stid::PageAreaY, m_station) : 0;
    const LONG extent = known ? P(across ? stid::PrintAreaWidth : stid::PrintAreaHeight, m_station) : 0;
    const LONG mapMode = P(pid::MapMode, -1);
    if (height <= 0) return refuse(ext, kBadHeight);
    if (width <= 0 || CPtrMisc::UnitsToDots(width, mapMode, widthDpi) > maxWidth)
        return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    height = CPtrMisc::UnitsToDots(height, mapMode, heightDpi);
    width = CPtrMisc::UnitsToDots(width, mapMode, widthDpi);
    CStringEx feed, heightCmd, hri, module, symbol, position;
    MakePageModeFeed(feed, height, direction, textPosition);
    if (const LONG rc = MakeHeightCommand(heightCmd, height, ext); rc != 0) return rc;
    if (const LONG rc = MakeHriCommand(hri, textPosition, ext); rc != 0) return rc;
    if (m_symbology == PTR_BCS_EAN128) {
        if (const LONG rc = MeasurePageModeGs1128(module, width, height, direction, ext); rc != 0) return rc;
    } else if (measured(m_symbology)) {
        if (const LONG rc = MeasurePageModeDataBar(module, width, height, textPosition, direction, ext);
            rc != 0)
            return rc;
        // The feed depends on the height, which the measurement may have changed, so it is rebuilt
        // along with the height command.
        MakePageModeFeed(feed, height, direction, textPosition);
        if (const LONG rc = MakeHeightCommand(heightCmd, height, ext); rc != 0) return rc;
    }
    if (const LONG rc = BuildSymbolCommand(symbol, width, extent, ext); rc != 0) return rc;
    // Needed although the request was checked above, because SelectModuleWidth can settle on an
    // entry wider than the request. Unlike standard mode, there is no exception for the printer's
    // own Code 128.
    if (width > maxWidth) return refuse(ext, kBadData);
    // Waits for the final width, from which the centred and right-hand positions are computed.
    MakePageModeAlignment(position, width, alignment, direction);
    out = feed;
    append(out, position);
    append(out, heightCmd);
    append(out, hri);
    append(out, module);
    append(out, symbol);
    return 0;
}

}   // namespace printerkit
