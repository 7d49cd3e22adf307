/*
 * Turns a Request into a zint symbol and reports its size in modules or its picture in dots. Both
 * measure and draw go through encode, which sets the options, rewrites GS1 data with gs1Text and
 * lets zint encode; measure stops there, while draw also renders the bitmap and copies it out. The
 * zint symbol lives only for the length of one call, and no state is kept between calls.
 */
#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace bil {

namespace {

// The symbol owns its bitmap as well, so every early return frees both through this deleter.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Relies on zint numbering its composite symbologies in one unbroken run from EANX_CC to
// DBAR_EXPSTK_CC.
bool isComposite(int s) { return s >= BARCODE_EANX_CC && s <= BARCODE_DBAR_EXPSTK_CC; }

SymbolPtr encode(const Request& r, std::string* error)
{
    SymbolPtr s(ZBarcode_Create());
    if (!s) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    s->symbology = r.symbology;
    s->option_1 = r.option1;
    s->option_2 = r.option2;
    s->option_3 = r.option3;
    // Without text, quiet zones or longer guard bars the size covers the symbol alone, so an
    // EAN-13 is 95 modules wide.
    s->show_hrt = 0;
    s->output_options = BARCODE_NO_QUIET_ZONES;
    s->guard_descent = 0;
    std::string data = r.data;
    if (r.gs1 || isComposite(r.symbology)) {
        bool parens = false;
        data = gs1Text(r.data, parens);
        // Checking is off because gs1Text brackets just two digits, which may be only the start of
        // a longer identifier: data beginning with 3102 becomes [31]02.
        s->input_mode = GS1_MODE | GS1NOCHECK_MODE | (parens ? GS1PARENS_MODE : 0);
        if (!r.primary.empty()) {
            bool p2 = false;
            std::string primary = r.primary;
            // The linear part of a GS1 DataBar or GS1-128 composite is GS1 data as well.
            if (r.symbology != BARCODE_EANX_CC && r.symbology != BARCODE_UPCA_CC &&
                r.symbology != BARCODE_UPCE_CC)
                primary = gs1Text(r.primary, p2);
            // Equality is refused too, since the closing zero needs the last place.
            if (primary.size() >= sizeof(s->primary)) {
                if (error) *error = "linear part too long";
                return nullptr;
            }
            std::copy(primary.begin(), primary.end(), s->primary);
            s->primary[primary.size()] = 0;
            if (p2) s->input_mode |= GS1PARENS_MODE;
        }
    } else if (!r.primary.empty()) {
        // MaxiCode modes 2 and 3: postal code, country code and class of service.
        if (r.primary.size() >= sizeof(s->primary)) {
            if (error) *error = "primary message too long";
            return nullptr;
        }
        std::copy(r.primary.begin(), r.primary.end(), s->primary);
        s->primary[r.primary.size()] = 0;
    }
    // zint takes the height in modules: 100 dots at 2 dots a module are 50. Without a bar height
    // zint chooses its own.
    if (r.barHeightDots > 0 && r.moduleDots > 0)
        s->height = static_cast<float>(r.barHeightDots) / static_cast<float>(r.moduleDots);
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    // Warnings rank below ZINT_ERROR and still leave a usable symbol, so they pass.
    if (rc >= ZINT_ERROR || s->width <= 0) {
        if (error) *error = s->errtxt;
        return nullptr;
    }
    return s;
}

}   // namespace

// Undelimited data such as 0112{110AB becomes [01]12[10]AB: the separator is dropped and the two
// characters after it open the next element.
std::string gs1Text(const std::string& data, bool& parentheses)
{
    parentheses = false;
    if (data.empty()) return data;
    if (data[0] == '(') {
        parentheses = true;
        return data;
    }
    if (data[0] == '[') return data;
    // Element strings without delimiters: each begins with a two-digit identifier and runs to
    // the next FNC1 ("{1") or GS byte.
    std::string out;
    size_t i = 0;
    while (i < data.size()) {
        // A single character left at the end is bracketed alone.
        const size_t take = std::min<size_t>(2, data.size() - i);
        out += '[';
        out.append(data, i, take);
        out += ']';
        i += take;
        while (i < data.size()) {
            if (data[i] == 0x1D) {
                ++i;
                break;
            }
            if (data[i] == '{' && i + 1 < data.size() && data[i + 1] == '1') {
                i += 2;
                break;
            }
            out += data[i++];
        }
    }
    return out;
}

bool measure(const Request& request, int& modules, int& rows, std::string* error)
{
    SymbolPtr s = encode(request, error);
    if (!s) return false;
    modules = s->width;
    rows = s->rows;
    return true;
}

bool draw(const Request& request, Picture& out, std::string* error)
{
    SymbolPtr s = encode(request, error);
    if (!s) return false;
    // At scale 1 zint draws two pixels a module.
    s->scale = static_cast<float>(std::max(1, request.moduleDots)) / 2.0f;
    if (ZBarcode_Buffer(s.get(), 0) >= ZINT_ERROR || !s->bitmap) {
        if (error) *error = s->errtxt;
        return false;
    }
    out.width = s->bitmap_width;
    out.height = s->bitmap_height;
    out.dots.assign(static_cast<size_t>(out.width) * out.height, 0);
    // The bitmap holds three bytes a pixel; the symbol is black and white, so the first of them
    // decides.
    for (size_t i = 0; i < out.dots.size(); ++i) out.dots[i] = s->bitmap[i * 3] < 128 ? 1 : 0;
    out.text = reinterpret_cast<const char*>(s->text);
    return true;
}

}   // namespace bil
