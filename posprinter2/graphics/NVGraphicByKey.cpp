/*
 * Builds the receipt commands that print a stored image at a position given as text.
 * CheckNVGraphicKey comes first, because the building step does not test the key code again.
 * MakeNVGraphicByKeyCommands then forms the image command and leaves placing it to
 * MakePlacedNVImageCommands, which also serves images selected in other ways.
 */
#include "posprinter2/graphics/NVGraphicByKey.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kNvGraphicsByKey = 0x400;

bool printable(LONG c) { return c >= 32 && c <= 126; }

// The decimal number at the start of the text (0 without digits), kept inside LONG.
LONG decimal(const CStringEx& bytes)
{
    // The copy supplies the terminating null that strtoll needs.
    const std::string text(bytes.begin(), bytes.end());
    errno = 0;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    // Clamped rather than cut, so 3000000000 becomes 2147483647 and not a negative number that
    // could read as an alignment.
    if (n > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    if (n < -0x7FFFFFFFLL - 1) return -0x7FFFFFFF - 1;
    return static_cast<LONG>(n);
}

}   // namespace

LONG CheckNVGraphicKey(printerkit::CPtrBaseProperty& property, LONG keyCode, LONG& extended)
{
    extended = 0;
    if (!(property.GetPropertyNumber(stid::Bitmap, kReceipt, 1) & kNvGraphicsByKey)) {
        extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    // For 0x00410042 the two characters are A (0x41) and B (0x42). Bits 8-15 and 24-31 are not
    // examined.
    if (!printable((keyCode >> 16) & 0xFF) || !printable(keyCode & 0xFF)) {
        extended = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG NVImageScale(printerkit::CPtrBaseProperty& property)
{
    // Fine bitmaps fix the scale at 1, and the letter quality is then not read at all.
    return property.GetPropertyNumber(pid::FineBitmap, -1, 1) == 1
        ? 1
        : property.GetPropertyNumber(PIDXPtr_RecLetterQuality, kReceipt, 1);
}

LONG MakeNVGraphicByKeyCommands(printerkit::CPtrBaseProperty& property, printerkit::CPtrCommonRcmd& rcmd,
                                LONG keyCode, const std::string& text, CStringEx& out, LONG& extended)
{
    const CStringEx graphic =
        rcmd.GetCommand(cmd::PrintNvGraphics, kReceipt, keyCode, NVImageScale(property));
    return MakePlacedNVImageCommands(property, rcmd, graphic, text, out, extended);
}

LONG MakePlacedNVImageCommands(printerkit::CPtrBaseProperty& property, printerkit::CPtrCommonRcmd& rcmd,
                               const CStringEx& image, const std::string& text, CStringEx& out, LONG& extended)
{
    extended = 0;
    // Emptied first, so a failed conversion leaves no earlier commands for the caller to send.
    out.clear();
    CStringEx bytes;
    if (printerkit::CPtrMisc::ConvertFromText(property.GetPropertyNumber(PIDX_BinaryConversion, -1, 1),
                                              text.data(), static_cast<LONG>(text.size()),
                                              bytes) != OPOS_SUCCESS) {
        extended = badArgument(3);
        return OPOS_E_ILLEGAL;
    }
    // Text without leading digits gives 0, which prints at the left.
    const LONG n = decimal(bytes);
    auto command = [&](LONG id, LONG p) { return rcmd.GetCommand(id, kReceipt, p); };
    CStringEx before, after;
    if (n == printerkit::kBmpCenter || n == printerkit::kBmpRight) {
        // The margin is set to 0 so that an offset left from before cannot shift a centred or
        // right-aligned image.
        before = command(cmd::Justification, n) + command(cmd::LeftMargin, 0);
        after = command(cmd::Justification, printerkit::kBmpLeft);
    } else if (n == printerkit::kBmpLeft || n == 0) {
        // Nothing follows the image here, because left with margin 0 is already the state the
        // other branches return to.
        before = command(cmd::Justification, printerkit::kBmpLeft) + command(cmd::LeftMargin, 0);
    } else {
        // For the text 100 the margin becomes 100 before the image and 0 after it, so later
        // printing is not indented.
        before = command(cmd::Justification, printerkit::kBmpLeft) + command(cmd::LeftMargin, n);
        after = command(cmd::LeftMargin, 0);
    }
    // The printer is selected first, so that the position and image commands after it go to the
    // receipt.
    out = rcmd.GetCommand(cmd::SelectPrinter, kReceipt) + before + image + after;
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
