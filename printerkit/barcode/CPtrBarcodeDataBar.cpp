// The stacked GS1 DataBar symbols and the GS1 composite symbols.
#include "printerkit/barcode/CPtrBarcode2D.h"

#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionMinimumSize = 1056, kOptionGsReplace = 1059;

bool sideways(LONG r) { return PtrRotation::isSideways(r); }
bool digit(BYTE b) { return b >= '0' && b <= '9'; }
bool digits(const CStringEx& d, size_t n) { return d.size() == n && std::all_of(d.begin(), d.end(), digit); }

using posshared::refuse;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

// Option 1056 as a module width: 1 reads as 2, anything outside 2..8 becomes 2.
LONG minimumWidth(LONG option) { return option >= 2 && option <= 8 ? option : 2; }

bool textByte(BYTE b)
{
    return b == ' ' || b == '!' || b == '"' || (b >= 0x25 && b <= 0x3F) || (b >= 'A' && b <= 'Z') ||
        b == '_' || (b >= 'a' && b <= 'z');
}

// GS1 DataBar Expanded data: "(" and two digits or two digits, then text bytes or a '{' with one
// of `functions` after it.
bool expandedOk(const CStringEx& d, const char* functions)
{
    if (d.size() < 2 || d.size() > 255) return false;
    size_t i = 0;
    if (d[0] == '(') {
        if (d.size() < 3 || !digit(d[1]) || !digit(d[2])) return false;
        i = 3;
    } else {
        if (!digit(d[0]) || !digit(d[1])) return false;
        i = 2;
    }
    for (; i < d.size(); ++i) {
        if (textByte(d[i])) continue;
        if (d[i] == '{' && i + 1 < d.size() && std::strchr(functions, d[i + 1]) != nullptr) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}   // namespace

// ---- the shared build

LONG CPtrBarcodeStackedBase::MeasureWithin(LONG& width, LONG& height, LONG textPosition, LONG across,
                                           LONG along, CStringEx& out, LONG* ext)
{
    MakeBarcodeParam p;
    p.word[0] = Code();
    p.word[5] = width;
    p.word[6] = height;
    p.word[7] = across;
    p.word[8] = along;
    p.word[18] = m_minimumModule;
    p.word[19] = 8;
    FillComponent(p, textPosition);
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    if (!ok) return refuse(ext, 0);
    width = r.width;
    height = r.height;
    out = Cmd(m_ids->moduleSize, m_station, Code(), r.scale, r.width);
    return 0;
}

LONG CPtrBarcodeStackedBase::MeasureSymbol(LONG& width, LONG& height, LONG textPosition, LONG rotation,
                                           CStringEx& out, LONG* ext)
{
    LONG across = P(stid::LineWidthMax, m_station), along = P(stid::PageMax, m_station);
    if (sideways(rotation)) std::swap(across, along);
    return MeasureWithin(width, height, textPosition, across, along, out, ext);
}

LONG CPtrBarcodeStackedBase::MeasurePageModeSymbol(LONG& width, LONG& height, LONG textPosition,
                                                   LONG direction, CStringEx& out, LONG* ext)
{
    LONG across = 0, along = 0;
    if (direction == 1 || direction == 3) {
        across = P(stid::PrintAreaWidth, m_station);
        along = P(stid::PrintAreaHeight, m_station);
    } else if (direction == 2 || direction == 4) {
        across = P(stid::PrintAreaHeight, m_station);
        along = P(stid::PrintAreaWidth, m_station);
    }
    if (width < 1 || width > across) return refuse(ext, kBadWidth);
    if (const LONG rc = MeasureWithin(width, height, textPosition, across, along, out, ext); rc != 0)
        return rc;
    if (width > across || height > along) {
        out.clear();
        return refuse(ext, 0);
    }
    return 0;
}

LONG CPtrBarcodeStackedBase::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                          LONG textPosition, LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    const bool side = sideways(rotation);
    const LONG dpi = P(side ? stid::DpiY : stid::DpiX, m_station);
    const LONG mapMode = P(pid::MapMode, -1);
    if (height <= 0) return refuse(ext, kBadHeight);
    if (!side && width > CPtrMisc::DotsToUnits(P(stid::LineWidth, m_station), mapMode, dpi))
        return refuse(ext, kBadWidth);
    if (width <= 0) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    if (alignment > 0) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);
    const LONG limit = side ? P(stid::PageMax, m_station) : P(stid::LineWidth, m_station);
    if (width < 1 || width > limit) return refuse(ext, kBadWidth);
    CStringEx module, before, after, hri, frameBefore, frameAfter, symbol;
    if (const LONG rc = MeasureSymbol(width, height, textPosition, rotation, module, ext); rc != 0) return rc;
    if (width > limit) return refuse(ext, kBadData);
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakeRotatedFrame(height, width, rotation, frameBefore, frameAfter);
    if (Rules().stackedFeedAboveLimit && side && P(stid::BarcodeOutsideRotation, m_station) == 0) {
        // What the printer has already fed below the line is not fed again.
        const LONG beyond = height - P(stid::BaseLine, m_station);
        frameAfter = Cmd(m_ids->feedDots, m_station, beyond > 0 ? beyond : height, 0);
    }
    if (const LONG rc = Symbol(symbol, hri, false, ext); rc != 0) return rc;
    out = frameBefore;
    append(out, before);
    append(out, module);
    append(out, symbol);
    append(out, after);
    append(out, frameAfter);
    return 0;
}

LONG CPtrBarcodeStackedBase::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                                  LONG textPosition, LONG direction, LONG* ext)
{
    out.clear();
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    CStringEx module, hri, position, symbol;
    if (const LONG rc = MeasurePageModeSymbol(width, height, textPosition, direction, module, ext); rc != 0)
        return rc;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakePageHorizontalPosition(width, alignment, direction, position, ext);
    if (const LONG rc = Symbol(symbol, hri, true, ext); rc != 0) return rc;
    out = PageVertical(height);
    append(out, position);
    append(out, module);
    append(out, symbol);
    return 0;
}

// ---- stacked GS1 DataBar

CPtrBarcodeRSS::CPtrBarcodeRSS(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                               CPtrOptions* options)
    : CPtrBarcodeStackedBase(propertyHolder, rcmdHolder, options)
{
    m_minimumModule = minimumWidth(Option(kOptionMinimumSize));
}

LONG CPtrBarcodeRSS::CheckData(LONG symbology, const CStringEx& data, LONG* ext)
{
    bool ok = false;
    if (symbology == 508)
        ok = digits(data, 13);
    else if (symbology == 509)
        ok = digits(data, 13) && (data[0] == '0' || data[0] == '1');
    else
        ok = expandedOk(data, "1()");
    return ok ? 0 : refuse(ext, kBadData);
}

LONG CPtrBarcodeRSS::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    if (symbology < 508 || symbology > 510) return refuse(ext, 0);
    if (data.empty()) return refuse(ext, kBadData);
    if (station > Rules().lastStackedStation) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & 0x80)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    if (const LONG rc = CheckData(symbology, data, ext); rc != 0) return rc;
    m_data = data;
    m_station = station;
    m_symbology = symbology;
    m_prepared = 1;
    return 0;
}

LONG CPtrBarcodeRSS::Symbol(CStringEx& out, const CStringEx&, bool, LONG* ext)
{
    const CStringEx store =
        Cmd(m_ids->dataBarStore, m_station, m_symbology, static_cast<LONG>(m_data.size()));
    if (store.empty()) return refuse(ext, kBadData);
    out = store;
    append(out, m_data);
    append(out, Cmd(m_ids->dataBarPrint, m_station));
    return 0;
}

// ---- composite symbols

CPtrBarcodeComposite::CPtrBarcodeComposite(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                           CPtrOptions* options)
    : CPtrBarcodeStackedBase(propertyHolder, rcmdHolder, options)
{
    m_minimumModule = minimumWidth(Option(kOptionMinimumSize));
}

LONG CPtrBarcodeComposite::SplitComponents(const CStringEx& data, CStringEx& twoD, CStringEx& linear,
                                           LONG* ext)
{
    size_t found = std::string::npos, count = 0;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0x5C && data[i + 1] == 0x7C) {
            if (count++ == 0) found = i;
        }
    if (count != 1) return refuse(ext, kBadData);
    twoD = CStringEx(data.data(), static_cast<int>(found));
    linear = CStringEx(data.data() + found + 2, static_cast<int>(data.size() - found - 2));
    return 0;
}

LONG CPtrBarcodeComposite::Check2DComponent(const CStringEx& data, LONG* ext)
{
    if (data.size() < 3 || data.size() > 2361 || !std::all_of(data.begin(), data.end(), textByte))
        return refuse(ext, kBadData);
    return 0;
}

LONG CPtrBarcodeComposite::CheckLinearComponent(LONG symbology, const CStringEx& d, LONG* ext)
{
    bool ok = false;
    switch (symbology) {
    case PTR_BCS_UPCA: ok = digits(d, 11); break;
    case PTR_BCS_UPCE: ok = digits(d, 6) || (digits(d, 11) && d[0] == '0'); break;
    case PTR_BCS_EAN8: ok = digits(d, 7); break;
    case PTR_BCS_EAN13: ok = digits(d, 12); break;
    case PTR_BCS_EAN128:
        ok = d.size() >= 3 && d.size() <= 255 &&
            std::all_of(d.begin(), d.end(), [](BYTE b) { return b < 0x80; });
        break;
    case PTR_BCS_GS1DATABAR:
    case PTR_BCS_GS1DATABAR_T:
    case PTR_BCS_GS1DATABAR_ST: ok = digits(d, 13); break;
    case PTR_BCS_GS1DATABAR_L:
    case PTR_BCS_GS1DATABAR_SO: ok = digits(d, 13) && (d[0] == '0' || d[0] == '1'); break;
    case PTR_BCS_GS1DATABAR_E:
    case PTR_BCS_GS1DATABAR_E_ST: ok = expandedOk(d, "1()*"); break;
    default: break;
    }
    return ok ? 0 : refuse(ext, kBadData);
}

LONG CPtrBarcodeComposite::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    if ((symbology >> 16) != 201) return refuse(ext, 0);
    LONG linear = symbology & 0xFFFF;
    if (linear == 133) linear = 509;
    if (linear == 134) linear = 510;
    static constexpr LONG kAccepted[] = {101, 102, 103, 104, 120, 131, 132, 506, 507, 508, 509, 510};
    if (std::find(std::begin(kAccepted), std::end(kAccepted), linear) == std::end(kAccepted))
        return refuse(ext, kBadData);
    if (data.empty()) return refuse(ext, kBadData);
    if (station > 2) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & 0x100)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    m_station = station;
    CStringEx twoD, linearPart;
    if (const LONG rc = SplitComponents(data, twoD, linearPart, ext); rc != 0) return rc;
    if (const LONG rc = Check2DComponent(twoD, ext); rc != 0) return rc;
    if (const LONG rc = CheckLinearComponent(linear, linearPart, ext); rc != 0) return rc;
    if (linear == 120 && Option(kOptionGsReplace) == 1) {
        CStringEx replaced;
        for (BYTE b : linearPart) {
            if (b == 0x1D) {
                replaced.push_back('{');
                replaced.push_back('1');
            } else {
                replaced.push_back(b);
            }
        }
        linearPart = replaced;
    }
    m_twoD = twoD;
    m_component.assign(reinterpret_cast<const char*>(twoD.data()), twoD.size());
    m_data = linearPart;
    m_code = (201 << 16) | linear;
    m_linear = linear;
    m_prepared = 1;
    return 0;
}

void CPtrBarcodeComposite::FillComponent(MakeBarcodeParam& p, LONG textPosition)
{
    p.component = m_component.c_str();
    p.word[4] = static_cast<int32_t>(m_component.size());
    if (textPosition != -11) {
        p.word[10] = 10;
        p.word[11] = 24;
    }
}

LONG CPtrBarcodeComposite::MakeHriCommand(LONG textPosition, CStringEx& out, LONG* ext)
{
    out.clear();
    if (textPosition != -11 && textPosition != -12 && textPosition != -13)
        return refuse(ext, kBadTextPosition);
    const LONG font = textPosition == -11 ? -1 : P(stid::HriFont, m_station);
    out = Cmd(m_ids->compositeHri, m_station, m_code, font);
    return 0;
}

LONG CPtrBarcodeComposite::Symbol(CStringEx& out, const CStringEx& hri, bool pageMode, LONG* ext)
{
    const CStringEx linearStore =
        Cmd(m_ids->compositeStore, m_station, m_linear, static_cast<LONG>(m_data.size()));
    const CStringEx twoDStore = Cmd(m_ids->compositeStore, m_station, 201, static_cast<LONG>(m_twoD.size()));
    if (linearStore.empty() || twoDStore.empty()) return refuse(ext, kBadData);
    out.clear();
    if (pageMode) append(out, hri);
    append(out, linearStore);
    append(out, m_data);
    append(out, twoDStore);
    append(out, m_twoD);
    if (!pageMode) append(out, hri);
    append(out, Cmd(m_ids->compositePrint, m_station));
    return 0;
}

}   // namespace printerkit
