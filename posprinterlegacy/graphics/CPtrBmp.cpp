#include "posprinterlegacy/graphics/CPtrBmp.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

bool isNamed(LONG a) { return a == -1 || a == -2 || a == -3; }

}   // namespace

CPtrBmp::CPtrBmp(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                 printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options)
    : printerkit::CPtrBmpPrintBuffered(station, propertyHolder, rcmdHolder, options)
{}

CPtrBmp::~CPtrBmp() = default;

void CPtrBmp::Clear()
{
    printerkit::CPtrBmp::Clear();
    m_rotatedRows.clear();
}

LONG CPtrBmp::keepQuality(LONG rc)
{
    if (rc == OPOS_SUCCESS) m_fine = property(PIDXPtr_JrnLetterQuality) != 0 ? 1 : 0;
    return rc;
}

LONG CPtrBmp::LoadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended, LONG printSpeed)
{
    return PrintBitmap(fileName, alignment, width, extended, printSpeed);
}

LONG CPtrBmp::LoadMemory(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                         LONG printSpeed)
{
    return PrintMemoryBitmap(data, type, alignment, width, extended, printSpeed);
}

LONG CPtrBmp::PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended, LONG printSpeed)
{
    return keepQuality(printerkit::CPtrBmp::PrintBitmap(fileName, alignment, width, extended, printSpeed));
}

LONG CPtrBmp::PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                                LONG printSpeed)
{
    return keepQuality(
        printerkit::CPtrBmp::PrintMemoryBitmap(data, type, alignment, width, extended, printSpeed));
}

LONG CPtrBmp::GetStoredData(CStringEx& out) { return GetDefineData(out); }
LONG CPtrBmp::GetKind() { return GetPrintMethod(); }
LONG CPtrBmp::GetWidth() { return GetPrintWidth(); }
LONG CPtrBmp::GetHeight() { return GetPrintHeight(); }
LONG CPtrBmp::GetPrintSpeed() { return printerkit::CPtrBmp::GetPrintSpeed(); }
void CPtrBmp::SetPrintSpeed(LONG speed) { printerkit::CPtrBmp::SetPrintSpeed(speed); }
LONG CPtrBmp::GetFirstRowLength() { return GetRowSize(); }

void CPtrBmp::CalcPrintSize(LONG srcWidth, LONG srcHeight, LONG& width, LONG& height, LONG& dotsX, LONG& dotsY)
{
    PrintSizeAt([this](LONG id) { return property(id); }, m_printMethod == 1, srcWidth, srcHeight, width, height,
                dotsX, dotsY);
}

void PrintSizeAt(const std::function<LONG(LONG)>& property, bool lineMethod, LONG srcWidth, LONG srcHeight,
                 LONG& width, LONG& height, LONG& dotsX, LONG& dotsY)
{
    const std::int64_t sw = srcWidth & 0xFFFF, sh = srcHeight & 0xFFFF;
    const bool lq = property(PIDXPtr_JrnLetterQuality) != 0;
    const bool line = lineMethod;
    const LONG rx = property(line ? (lq ? stid::BmpQualityDpiX : stid::BmpSpeedDpiX)
                                  : (lq ? stid::DBmpQualityDpiX : stid::DBmpSpeedDpiX));
    const LONG ry = property(line ? (lq ? stid::BmpQualityDpiY : stid::BmpSpeedDpiY)
                                  : (lq ? stid::DBmpQualityDpiY : stid::DBmpSpeedDpiY));
    const LONG dx = property(stid::DpiX), dy = property(stid::DpiY);
    if (rx == 0 || ry == 0 || dx == 0 || dy == 0 || sw == 0) return;
    if (width == printerkit::kBmpAsIs) {
        width = static_cast<LONG>(sw * dx / rx);
        height = static_cast<LONG>(dy * sh / ry);
        dotsX = static_cast<LONG>(sw);
        dotsY = static_cast<LONG>(sh);
        return;
    }
    std::int64_t h = dy * (sh * width / sw) / dx;
    if (h < 1) h = 1;
    // An image resolution finer than the head's still gives one dot a pixel.
    const std::int64_t fx = dx / rx > 0 ? dx / rx : 1, fy = dy / ry > 0 ? dy / ry : 1;
    std::int64_t tx = width / fx, ty = h / fy;
    if (tx < 1) tx = 1;
    if (ty < 1) ty = 1;
    if (fx * tx < width) width = static_cast<LONG>(fx * tx);
    if (fy * ty < h) h = fy * ty;
    height = static_cast<LONG>(h);
    dotsX = static_cast<LONG>(tx);
    dotsY = static_cast<LONG>(ty);
}

CPtrBmpPrintBuffered::~CPtrBmpPrintBuffered() = default;

LONG CPtrBmpPrintBuffered::PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                                       LONG printSpeed)
{
    return keepQuality(
        printerkit::CPtrBmpPrintBuffered::PrintBitmap(fileName, alignment, width, extended, printSpeed));
}

LONG CPtrBmpPrintBuffered::PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width,
                                             LONG& extended, LONG printSpeed)
{
    return keepQuality(printerkit::CPtrBmpPrintBuffered::PrintMemoryBitmap(data, type, alignment, width,
                                                                            extended, printSpeed));
}

LONG CPtrBmpPrintBuffered::MakeUpsideDownFile(const std::string& fileName, LONG& extended)
{
    return WriteHalfTurnCopy(fileName, extended);
}

LONG CPtrBmpPrintBuffered::framedPrintData(CStringEx& out, LONG alignmentAfter, LONG rotation)
{
    out.clear();
    const bool half = rotation == 259;
    const LONG a = m_alignment;
    CStringEx leading;
    if (rotation == 1) {
        leading = isNamed(a) ? cmd(cmd::Justification, a) + cmd(cmd::LeftMargin, 0)
                             : cmd(cmd::Justification, -1) + cmd(cmd::LeftMargin, a);
    } else if (half) {
        // Upside down the picture is mirrored across the line.
        if (isNamed(a))
            leading = cmd(cmd::Justification, a == -3 ? -1 : a == -1 ? -3 : -2) + cmd(cmd::LeftMargin, 0);
        else
            leading = cmd(cmd::Justification, -1) +
                      cmd(cmd::LeftMargin, value(stid::LineWidthMax) - m_printWidth - a);
    }
    CStringEx trailing;
    if (alignmentAfter != a || half) {
        if (isNamed(alignmentAfter)) trailing = cmd(cmd::Justification, alignmentAfter);
        trailing.Append(cmd(cmd::LeftMargin, 0));
    }
    const std::vector<CStringEx>& blocks = half ? m_rotatedRows : m_rows;
    std::size_t size = leading.size() + trailing.size();
    for (const CStringEx& b : blocks) size += b.size();
    const LONG speed = GetPrintSpeed();
    const CStringEx station = cmd(cmd::SelectSettingStation);
    const CStringEx speedOn = speed != 0 ? cmd(cmd::PrintSpeed, speed) : CStringEx();
    const CStringEx speedOff = speed != 0 ? cmd(cmd::PrintSpeed, 0) : CStringEx();
    out.reserve(size + station.size() + speedOn.size() + speedOff.size());
    out.Append(station);
    out.Append(speedOn);
    out.Append(leading);
    for (const CStringEx& b : blocks) out.Append(b);
    out.Append(trailing);
    out.Append(speedOff);
    return OPOS_SUCCESS;
}

LONG CPtrBmpPrintBuffered::pagePosition(LONG position, LONG direction, CStringEx& positionCommand, LONG& axis)
{
    const bool across = direction == 1 || direction == 3;
    const LONG extent = value(across ? stid::PrintAreaWidth : stid::PrintAreaHeight);
    axis = across ? 1 : 0;
    LONG x = 0;
    const LONG a = m_alignment;
    if (a == -2)
        x = (extent - m_printWidth) / 2;
    else if (a == -3)
        x = extent - m_printWidth;
    else if (a == -1)
        x = position >= 0 ? position : value(PIDXPtr_PageModeHorizontalPosition);
    else if (a >= 0)
        x = a;   // already in dots: converted once, at load, as for standard printing
    else
        return OPOS_E_FAILURE;
    positionCommand = cmd(cmd::PageHorizontal, x);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
