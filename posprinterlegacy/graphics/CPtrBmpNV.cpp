#include "posprinterlegacy/graphics/CPtrBmpNV.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <cstdlib>
#include <unistd.h>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

constexpr LONG kOptionPrimary = 16, kOptionSecondary = 17;
constexpr LONG kWhite = 0xFFFFFF;

bool isNamed(LONG a) { return a == -1 || a == -2 || a == -3; }

}   // namespace

CPtrBmpNV::CPtrBmpNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                     printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options)
    : CPtrBmpPrintBuffered(station, propertyHolder, rcmdHolder, options)
{}

CPtrBmpNV::~CPtrBmpNV() = default;

LONG CPtrBmpNV::GetChecksum(LONG index) { return index == 1 ? m_checksum1 : index == 2 ? m_checksum2 : 0; }

LONG CPtrBmpNV::LoadFileNV(const std::string& fileName, LONG alignment, LONG width, LONG nvLimit, LONG keyCode,
                           LONG& extended, LONG printSpeed)
{
    extended = 0;
    Clear();
    m_keyCode = keyCode;
    m_fileName = fileName;
    m_nvLimit = nvLimit;
    if (::access(fileName.c_str(), R_OK) != 0) return OPOS_E_NOEXIST;
    if (!printerkit::NvFileStamp(fileName, m_fileTime, m_fileLength)) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    // The plain load (the rows are this class's define and print bytes, built by BuildImageData).
    if (const LONG rc = CPtrBmp::PrintBitmap(fileName, alignment, width, extended, printSpeed); rc != OPOS_SUCCESS)
        return rc;
    // A picture that gives no definition would be stored as nothing: it is not kept.
    if (m_defineBytes.empty() || m_printBytes.empty()) {
        Clear();
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}

LONG CPtrBmpNV::GetNvData(CStringEx& out)
{
    out.clear();
    if (!m_loaded) return OPOS_E_ILLEGAL;
    out = m_printBytes;
    return OPOS_SUCCESS;
}

LONG CPtrBmpNV::GetStoredData(CStringEx& out)
{
    out.clear();
    if (!m_loaded) return OPOS_E_ILLEGAL;
    out = m_defineBytes;
    return OPOS_SUCCESS;
}

void CPtrBmpNV::Clear()
{
    CPtrBmpPrintBuffered::Clear();
    m_defineBytes.clear();
    m_printBytes.clear();
}

LONG CPtrBmpNV::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_printBytes.empty()) return OPOS_E_ILLEGAL;
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    if (rotation == 257 || rotation == 258) {
        const LONG top = value(stid::BaseLine);
        if (top < m_printHeight) out.Append(cmd(cmd::FeedDots, m_printHeight - top, 0));
        out.Append(m_printBytes);
        return OPOS_SUCCESS;
    }
    const LONG a = m_alignment;
    const CStringEx leading =
        isNamed(a) ? cmd(cmd::Justification, a) + cmd(cmd::LeftMargin, 0)
                   : cmd(cmd::Justification, -1) + cmd(cmd::LeftMargin, a);
    CStringEx trailing;
    if (alignmentAfter != a) {
        if (isNamed(alignmentAfter)) trailing = cmd(cmd::Justification, alignmentAfter);
        trailing.Append(cmd(cmd::LeftMargin, 0));
    }
    const LONG speed = GetPrintSpeed();
    out.Append(cmd(cmd::SelectSettingStation));
    if (speed != 0) out.Append(cmd(cmd::PrintSpeed, speed));
    out.Append(leading);
    out.Append(m_printBytes);
    out.Append(trailing);
    if (speed != 0) out.Append(cmd(cmd::PrintSpeed, 0));
    return OPOS_SUCCESS;
}

LONG CPtrBmpNV::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    out.clear();
    if (!m_loaded || m_printBytes.empty()) return OPOS_E_ILLEGAL;
    if (const LONG rc = CheckPageArea(position, direction)) return rc;
    CStringEx at;
    LONG axis = 0;
    if (const LONG rc = pagePosition(position, direction, at, axis)) return rc;
    const LONG top = value(stid::BaseLine);
    if (top < m_printHeight) out.Append(cmd(cmd::FeedDots, m_printHeight - top, axis));
    out.Append(at);
    out.Append(m_printBytes);
    return OPOS_SUCCESS;
}

void CPtrBmpNV::StoreChecksum(const CStringEx& bytes, LONG index)
{
    // The sum is reduced as it grows: the result is the whole sum's.
    if (index == 1) m_checksum1 = printerkit::NvChecksum(bytes);
    if (index == 2) m_checksum2 = printerkit::NvChecksum(bytes);
}

PTR_NVIMAGE_INFO CPtrBmpNV::Record()
{
    return nvRecord(GetKind(), nvFields(), printerkit::RecordsBitmapNumber::No);
}

void CPtrBmpNV::Assign(const PTR_NVIMAGE_INFO& r)
{
    assignNv(r, nvFields(), printerkit::RecordsBitmapNumber::No);
}

LONG CPtrBmpNV::checkedCapacity() { return m_converter.GetBitCount() != 1 ? m_nvLimit / 2 : m_nvLimit; }

void CPtrBmpNV::buildDefinition(printerkit::GraphicsLayout layout, printerkit::SecondColour secondColour)
{
    const bool raster = layout == printerkit::GraphicsLayout::Raster;
    const bool secondColourAllowed = secondColour == printerkit::SecondColour::Allowed;
    m_defineBytes.clear();
    m_printBytes.clear();
    m_checksum1 = m_checksum2 = 0;
    printerkit::CPtrCommonRcmd* r = rcmd();
    if (!r) return;
    LONG colour1 = 0, colour2 = 0;
    printerkit::GraphicsPlaneColours(option(kOptionPrimary), option(kOptionSecondary), secondColourAllowed, colour1,
                                     colour2);
    CStringEx plane1, plane2;
    if (!printerkit::ConvertGraphicsPlanes(m_converter, raster, property(stid::GraphicsNVY), colour1, colour2, plane1,
                                           plane2))
        return;
    const LONG planes = colour2 == kWhite ? 1 : 2;
    const LONG w = m_converter.GetWidth(), h = std::labs(m_converter.GetHeight());
    CStringEx define = raster ? r->GetCommand(cmd::DeleteNvGraphics, m_station, m_keyCode) : CStringEx();
    const CStringEx header = r->GetCommand(cmd::DefineNvGraphics, m_station, m_keyCode, planes, w, h);
    const CStringEx print = r->GetCommand(cmd::PrintNvGraphicsByKey, m_station, m_keyCode);
    if (header.empty() || print.empty() || (raster && define.empty())) return;
    define.Append(header);
    define.push_back('1');
    define.Append(plane1);
    if (planes == 2) {
        define.push_back('2');
        define.Append(plane2);
    }
    m_defineBytes = define;
    m_printBytes = print;
    StoreChecksum(plane1, 1);
    if (planes == 2) StoreChecksum(plane2, 2);
}

CPtrBmpNV* NewNvBitmap(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                       printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options)
{
    printerkit::CPtrBaseProperty* store = propertyHolder ? *propertyHolder : nullptr;
    const LONG bits = store ? store->GetPropertyNumber(stid::Bitmap, station, 1) : 0;
    if (bits & 0x02) return new CPtrBmpRasterGraphicsNV(station, propertyHolder, rcmdHolder, options);
    if (bits & 0x04) return new CPtrBmpColumnGraphicsNV(station, propertyHolder, rcmdHolder, options);
    return nullptr;
}

}   // namespace posprinterlegacy
