/*
 * Loads a 24-bit picture, scales and turns it, and keeps the tone converter's output as rows that
 * are later framed with station, speed, alignment and margin commands. PrintToneBitmap does all
 * its checks and conversions before it stores the new alignment, sizes and speed. A failure after
 * the picture has begun to load puts the former converter back and empties m_rows, and
 * MakePrintData refuses to print while m_rows is empty. The rotation is applied to the pixels at
 * load, so MakePrintData only adapts the commands around them.
 */
#include "printerkit/bitmap/CPtrBmpGradation.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

namespace {

// Any other value is a distance from the left edge, not a named alignment.
bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }

}   // namespace

CPtrBmpGradation::CPtrBmpGradation(LONG station, CPtrBaseProperty** p, CPtrCommonRcmd** r, CPtrBaseOptions* o,
                                   CPtrBaseGradation* gradation)
    : CPtrBmpPrintBuffered(station, p, r, o), m_gradation(gradation)
{}

CPtrBmpGradation::~CPtrBmpGradation() = default;

void CPtrBmpGradation::SetRules(const BitmapRules& rules)
{
    CPtrBmpPrintBuffered::SetRules(rules);
    // Set after the base has taken the rules, so the tone kind is the method that stays.
    m_printMethod = rules.toneKind;
}

// Empty because the rows of this class come from MakeBufferedRows, which PrintToneBitmap calls
// itself.
void CPtrBmpGradation::MakeRows() {}

void CPtrBmpGradation::MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter)
{
    rows.clear();
    // Any other depth leaves the rows empty, and PrintToneBitmap reports that as a failure.
    if (converter.GetBitCount() == 24) converter.TransToGradation(rows, m_gradation);
}

LONG CPtrBmpGradation::PrintToneBitmap(const std::string& fileName, LONG alignment, LONG width,
                                       LONG& extended, LONG rotation, LONG printSpeed)
{
    extended = 0;
    const LONG mapMode = deviceProperty(pid::MapMode), dpi = property(stid::DpiX);
    if (width != kBmpAsIs) {
        // The width is still in the caller's map units here, so the line width is converted to
        // those units for the comparison; from line's end on, width is in dots.
        if (width < 1 || width > CPtrMisc::DotsToUnits(property(stid::LineWidthMax), mapMode, dpi)) {
            extended = badArgument(3);
            return OPOS_E_ILLEGAL;
        }
        width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    }
    if (LONG rc = alignmentTest(alignment, badArgument(4), extended)) return rc;

    // Copied before SetBitmap replaces the picture, so that fail can put it back.
    const CPtrTransBitmap kept = m_converter;
    // m_loaded is left as it was; after a failed load it is the emptied m_rows that stops
    // MakePrintData.
    auto fail = [&](LONG rc, LONG ext) {
        m_converter = kept;
        m_rows.clear();
        extended = ext;
        return rc;
    };
    long loadExtended = 0;
    if (LONG rc = static_cast<LONG>(m_converter.SetBitmap(fileName.c_str(), loadExtended))) {
        ExplainRefusedPicture(fileName, rc, static_cast<LONG>(loadExtended), 0, PictureDepths::MultiTone);
        return fail(rc, static_cast<LONG>(loadExtended));
    }
    if (m_converter.GetBitCount() != 24 || !HasPixels(m_converter)) {
        ExplainRefusedPicture(fileName, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT,
                              HasPixels(m_converter) ? m_converter.GetBitCount() : 0, PictureDepths::MultiTone);
        return fail(OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT);
    }
    // Only a distance is converted; scaling a named constant would change its meaning.
    if (!isNamedAlignment(alignment)) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);

    const LONG imageWidth = m_converter.GetWidth(), imageHeight = std::labs(m_converter.GetHeight());
    LONG height = 0, targetWidth = 0, targetHeight = 0;
    calcPrintSizeAt(true, imageWidth, imageHeight, width, height, targetWidth, targetHeight);
    // Checked before the stretch, and in 64 bits because the product of two LONGs can overflow. A
    // picture that keeps its size is not held to this limit.
    if ((targetWidth != imageWidth || targetHeight != imageHeight) &&
        std::int64_t{targetWidth} * targetHeight > kImgMaxPrintPixels)
        return fail(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);
    if (LONG rc = CheckWidth(width, targetWidth, targetHeight, extended)) return fail(rc, extended);
    // The position check names its bad argument as number 0; for callers of this method the
    // alignment is argument 4.
    if (LONG rc = CheckPosition(alignment, width, extended))
        return fail(rc, extended == badArgument(0) ? badArgument(4) : extended);
    // The target size belongs to the unturned picture, so scaling has to come before the rotation.
    if (m_converter.StretchDataForNoColorTable(targetWidth, targetHeight, 0) != OPOS_SUCCESS ||
        m_converter.RotateBitmap(rotation, 0) != OPOS_SUCCESS)
        return fail(OPOS_E_FAILURE, 0);
    MakeBufferedRows(m_rows, m_converter);
    if (m_rows.empty()) return fail(OPOS_E_FAILURE, 0);

    m_fine = fineFlag();
    m_alignment = alignment;
    m_printWidth = width;
    m_printHeight = height;
    m_printSpeed = printSpeed;
    m_loaded = 1;
    return OPOS_SUCCESS;
}

LONG CPtrBmpGradation::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    const LONG s = m_alignment;
    // For a half turn a left distance becomes the space on the other side: with a line of 512
    // dots, a picture of 200 and a distance of 100, the margin is 512 - 200 - 100 = 212. Rotations
    // other than normal and 180 get no header.
    const bool half = rotation == kBmpRotate180;
    CStringEx header;
    if (rotation == kBmpRotateNormal) {
        header = isNamedAlignment(s)
            ? command(m_ids->justification, s) + command(m_ids->leftMargin, 0)
            : command(m_ids->justification, kBmpLeft) + command(m_ids->leftMargin, s);
    } else if (half) {
        // The picture was turned at load: its alignment is mirrored.
        if (isNamedAlignment(s))
            header = command(m_ids->justification,
                             s == kBmpRight      ? kBmpLeft
                                 : s == kBmpLeft ? kBmpRight
                                                 : kBmpCenter) +
                command(m_ids->leftMargin, 0);
        else
            header = command(m_ids->justification, kBmpLeft) +
                command(m_ids->leftMargin, property(stid::LineWidthMax) - m_printWidth - s);
    }
    CStringEx trailer;
    // After a half turn the header has set the mirrored alignment, so the trailer is needed even
    // when the alignment asked for afterwards equals the picture's.
    if (alignmentAfter != s || half) {
        if (isNamedAlignment(alignmentAfter)) trailer = command(m_ids->justification, alignmentAfter);
        trailer.Append(command(m_ids->leftMargin, 0));
    }
    const CStringEx speed = GetPrintSpeed() != 0 ? command(m_ids->printSpeed, GetPrintSpeed()) : CStringEx();
    out.Append(command(m_ids->selectStation));
    out.Append(speed);
    out.Append(header);
    for (const CStringEx& row : m_rows) out.Append(row);
    out.Append(trailer);
    // The speed is reset only if a speed command was really sent.
    if (!speed.empty()) out.Append(command(m_ids->printSpeed, 0));
    return OPOS_SUCCESS;
}

}   // namespace printerkit
