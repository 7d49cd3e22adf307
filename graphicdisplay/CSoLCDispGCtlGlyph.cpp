// DefineGlyph and the bitmap methods (refused: the display draws pictures through DirectIO).
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Checks a caller's glyph, stores it and sends it to the display within one call, while both
// bitmap methods share a single capability test. DefineGlyph gives the wrapper no state flags and
// runs the state test itself, so a missing capability is reported first. After that come glyph
// code, text conversion, storing and sending, and a failure at any step ends the call before the
// later ones.
LONG CSoLCDispGCtl::DefineGlyph(LONG glyphCode, const char* glyph)
{
    // A null pointer becomes an empty string, which also serves as the wrapper's argument below.
    const std::string text = glyph ? glyph : "";
    // Without custom glyphs the call is refused before any state test.
    return ServiceCall::run(
        *this, row(kDefineGlyphRow), 0,
        [&](LONG& ext) {
            if (!m_settings.capCustomGlyph) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
            if (m_glyphStore->IsGlyphCodeAllowed(glyphCode) != OPOS_SUCCESS)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            CoreBytes data;
            if (LONG r = ConvertToBinary(text, data)) return failWith(ext, r, badArgument(2));
            // The store fills ext itself, so its result is returned unchanged.
            if (LONG r = m_glyphStore->DefineGlyphData(glyphCode, reinterpret_cast<const BYTE*>(data.data()),
                                                       static_cast<LONG>(data.size()), ext))
                return r;
            CStringEx command;
            // Builds the command from the glyph stored last, so it must follow a successful
            // DefineGlyphData.
            m_glyphStore->BuildDefineLast(command);
            return sendDevice(command, false, ext);
        },
        glyphCode, text);
}
LONG CSoLCDispGCtl::DisplayBitmap(const char* fileName, LONG width, LONG alignmentX, LONG alignmentY)
{
    // The name is only passed to the wrapper; the refusal does not look at it.
    const std::string name = fileName ? fileName : "";
    return ServiceCall::run(
        *this, row(kDisplayBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) { return bitmapRefusal(ext); }, name, width, alignmentX, alignmentY);
}

LONG CSoLCDispGCtl::SetBitmap(LONG bitmapNumber, const char* fileName, LONG width, LONG alignmentX, LONG alignmentY)
{
    const std::string name = fileName ? fileName : "";
    // The wrapper tests the state first here, so an unclaimed device is reported before the
    // missing capability.
    return ServiceCall::run(
        *this, row(kSetBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) { return bitmapRefusal(ext); }, bitmapNumber, name, width, alignmentX, alignmentY);
}

LONG CSoLCDispGCtl::bitmapRefusal(LONG& ext)
{
    // The display draws pictures through DirectIO 16 to 19 only: CapBitmap is 0.
    if (GetPropertyNumber(PropCapBitmap) == 0) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return static_cast<LONG>(OPOS_SUCCESS);
}

}   // namespace graphicdisplay
