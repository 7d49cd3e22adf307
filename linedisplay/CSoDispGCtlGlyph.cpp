// The line display's user glyphs: DefineGlyph into the table of the display's font (or the other
// size when the glyph is that one's and the graphic windows use the other font), and the downloads
// of every stored glyph and bitmap after the display's initialisation.
#include "linedisplay/CSoDispGCtl.h"

#include "platform/opos/OposConstants.h"

namespace linedisplay {

using namespace plat::opos;
using posshared::display::GlyphStore;

namespace {

constexpr LONG kEnabledDevice = 7;   // open, claimed, enabled
constexpr LONG kFirstArgument = 300001, kSecondArgument = 300002;

}   // namespace

LONG CSoDispGCtl::defineGlyphBody(LONG glyphCode, const std::string& glyph, LONG& ext)
{
    if (m_settings.capCustomGlyph == 0) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG refused = CheckState(kEnabledDevice)) return refused;
    GlyphStore* first = m_displayFont == CGraphicWindow::kFont8x16 ? m_glyphs8x16.get() : m_glyphs5x7.get();
    GlyphStore* second = first == m_glyphs8x16.get() ? m_glyphs5x7.get() : m_glyphs8x16.get();
    if (!first || !second) return OPOS_E_ILLEGAL;
    if (const LONG c = first->IsGlyphCodeAllowed(glyphCode); c != OPOS_SUCCESS) {
        ext = kFirstArgument;
        return c;
    }
    CoreBytes bytes;
    if (const LONG r = ConvertToBinary(glyph, bytes); r != OPOS_SUCCESS) {
        ext = kSecondArgument;
        return r;
    }
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const LONG length = static_cast<LONG>(bytes.size());
    GlyphStore* used = first;
    LONG rc = first->DefineGlyphData(glyphCode, data, length, ext);
    if (rc != OPOS_SUCCESS && ext == kSecondArgument && m_displayFont != m_graphicFont) {
        LONG secondExt = 0;
        if (second->DefineGlyphData(glyphCode, data, length, secondExt) == OPOS_SUCCESS) {
            used = second;
            rc = OPOS_SUCCESS;
            ext = 0;
        }
    }
    if (rc != OPOS_SUCCESS) return MapOffline(rc, ext);
    CStringEx command;
    used->BuildDefineLast(command);
    rc = m_output->Output(command.data(), static_cast<LONG>(command.size()), kDeviceOutputId, &ext, 0);
    return MapOffline(rc, ext);
}

void CSoDispGCtl::appendDownloads(CStringEx& out) const
{
    CStringEx part;
    for (const GlyphStore* table : {m_glyphs8x16.get(), m_glyphs5x7.get()})
        if (table && table->BuildDefineAll(part) == OPOS_SUCCESS) out.insert(out.end(), part.begin(), part.end());
    m_bitmapInfo.BuildDownloadCommand(part);
    out.insert(out.end(), part.begin(), part.end());
}

}   // namespace linedisplay
