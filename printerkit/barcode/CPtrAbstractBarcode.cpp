// The frame of the barcode builders: property, command and option access, and the symbol-image
// service (one maker per library code, the module-size choice).
#include "printerkit/barcode/CPtrBaseBarcode.h"

#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

// With this option at 1, CalcImageScale may go one module size above the normal choice.
constexpr LONG kOptionLargerModule = 1058;

// Holds the named barcode mutex for one measurement; a failed creation runs without it.
class BarcodeLock {
public:
    // There are three outcomes. Without a handle the lock counts as held but not owned; a
    // successful wait gives both; a timed-out or failed wait gives neither, and the caller must
    // give up.
    BarcodeLock() : m_handle(CreateMutexW(nullptr, FALSE, CPtrAbstractBarcode::kMutexName))
    {
        if (!m_handle) {
            m_held = true;
            return;
        }
        const DWORD w = WaitForSingleObject(m_handle.get(), CPtrAbstractBarcode::kMutexWaitMs);
        // WAIT_ABANDONED means the last owner ended without releasing the mutex. Ownership still
        // passes to this thread, so it counts as a success and has to be released like one.
        m_owned = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED;
        m_held = m_owned;
    }
    ~BarcodeLock()
    {
        // Tests m_owned and not m_held, since a lock that runs without a mutex is held but has
        // nothing to release.
        if (m_owned) ReleaseMutex(m_handle.get());
    }
    BarcodeLock(const BarcodeLock&) = delete;
    BarcodeLock& operator=(const BarcodeLock&) = delete;
    bool held() const { return m_held; }

private:
    plat::UniqueHandle m_handle;
    bool m_owned = false;
    bool m_held = false;
};

// An adjusted result counts as success too; the makers go on with the size the library reports.
bool isSuccess(int32_t rc) { return rc == kBilOk || rc == kBilOkAdjusted; }

}   // namespace

CPtrBaseBarcode::~CPtrBaseBarcode() = default;

// Keeps the holders, not what they point at. P and Cmd look through them at each call, so a
// property store or command builder put in place later is picked up, but the holders themselves
// must outlive the builder.
CPtrAbstractBarcode::CPtrAbstractBarcode(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                         CPtrOptions* options)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options)
{}

// A missing store reads as 0. MakeLineAlignment then sees no layout flags and refuses every
// alignment that needs one.
LONG CPtrAbstractBarcode::P(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, station, 1) : 0;
}

// Without a command builder the result is an empty string, which callers can append without a
// check.
CStringEx CPtrAbstractBarcode::Cmd(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return rcmd ? rcmd->GetCommand(id, station, p1, p2, p3, p4) : CStringEx();
}

LONG CPtrAbstractBarcode::Option(LONG id) const
{
    LONG v = 0;
    if (m_options) m_options->GetOption(id, &v);
    return v;
}

// The library returns its image as a BSTR, so it has to go back through SysFreeString.
void CPtrAbstractBarcode::ReleaseImage(BSTR image)
{
    if (image) SysFreeString(image);
}

// Starts at the largest module size, p[19], and steps down to p[18] until the width fits p[5].
// With 100 modules, p[18] = 2, p[19] = 6 and p[5] = 400, 6 and 5 are too wide and 4 fits. The
// floor p[18] is returned even when it is still too wide, so a caller cannot take the result as
// proof of a fit.
int CPtrAbstractBarcode::CalcImageScale(const MakeBarcodeParam& param, LONG modulesWide, LONG modulesHigh,
                                        LONG checkHeight, LONG withText)
{
    const int32_t* p = param.word;
    int64_t s = p[19];
    while (p[18] < s && int64_t{modulesWide} * s > p[5]) --s;
    // The text height plus a gap of 2, the same sum the makers add to the height they report.
    const int64_t extra = withText ? int64_t{p[11]} + 2 : 0;
    // The larger module is measured against the wider limits p[7] and p[8], not p[5]. In the
    // example above, 5 needs 500: with p[7] = 512 it is taken if the height fits as well, with
    // p[7] = 480 the result stays 4. p[19] remains the ceiling, and this is the only place where
    // the height counts.
    if (Option(kOptionLargerModule) == 1) {
        const int64_t t = s + 1;
        const bool fits = t <= p[19] && int64_t{modulesWide} * t <= p[7] &&
            (!checkHeight || int64_t{modulesHigh} * t + extra <= p[8]);
        if (fits) return static_cast<int>(t);
    }
    return static_cast<int>(s);
}

// Every maker goes through here. width and height go in as the maker's starting values and come
// back as the measured size. The component is copied from the parameters here, so makers need not
// set it; a missing library is reported as 0, like a failed call.
int CPtrAbstractBarcode::CallLibrary(int32_t code, MakeBarcodeOptions& options, const MakeBarcodeParam& p,
                                     int32_t& width, int32_t& height, BSTR* image)
{
    MakeBarcodeFn fn = barcodelib::Entry();
    if (!fn) return 0;
    int32_t further = 0;
    options.component = p.component;
    const int32_t rc = fn(code, &width, &height, 0, 0, &options, p.word[2], p.data, image, &further);
    return isSuccess(rc) ? 1 : 0;
}

// Returns 1 on success and 0 on failure, and holds the lock until the chosen maker has returned.
int CPtrAbstractBarcode::MakeBarcodeImage(MakeBarcodeParam param, BarcodeImageResult* result)
{
    if (!result) return 0;
    BarcodeLock lock;
    // Another build kept the lock for the whole wait: this one fails as a failed measurement.
    if (!lock.held()) return 0;
    // Asked before the dispatch so that a missing library fails every symbology, including those
    // the default case would accept.
    if (!barcodelib::Entry()) return 0;
    const int32_t s = param.word[0];
    // Must come before the switch: with a component, word[0] may be a composite code, which only
    // MakeLinear reduces to its linear part.
    if (param.component) return MakeLinear(param, result);
    switch (s) {
    case PTR_BCS_EAN128: return MakeGs1128(param, result);
    case PTR_BCS_GS1DATABAR:
    case PTR_BCS_GS1DATABAR_E:
    case PTR_BCS_GS1DATABAR_T:
    case PTR_BCS_GS1DATABAR_L: return MakeDataBar(param, result);
    case PTR_BCS_GS1DATABAR_S:
    case PTR_BCS_GS1DATABAR_E_S:
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST: return MakeStackedDataBar(param, result);
    case PTR_BCS_PDF417: return MakePdf417(param, result);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_OTHER:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6: return MakeMaxiCode(param, result);
    case PTR_BCS_DATAMATRIX: return MakeDataMatrix(param, result);
    case PTR_BCS_QRCODE:
    case PTR_BCS_UQRCODE:
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return MakeQrCode(param, result);
    case PTR_BCS_AZTEC: return MakeAztec(param, result);
    // Symbologies that need no image succeed with the result untouched, so the caller has to
    // initialise it.
    default: return 1;
    }
}

int CPtrAbstractBarcode::MakeGs1128(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    MakeBarcodeOptions o{};
    // With this setting the makers take the reported size as two units per module, so w / 2 is the
    // number of modules. A width of 290 means 145 modules, or 435 dots at scale 3.
    o.word[3] = 2;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(kBilGs1128, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    // Only the width is fitted, and the result's height is left as the caller set it.
    const int scale = CalcImageScale(p, w / 2, 0, 0, 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    return 1;
}

// The height comes from a fixed row count per variant, not from the library. 33 rows at scale 3
// with a text height of 24 give 99 + 24 + 2 = 125.
int CPtrAbstractBarcode::MakeDataBar(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    int32_t code = kBilDataBar, rows = 33;
    switch (p.word[0]) {
    case PTR_BCS_GS1DATABAR_E: code = kBilDataBarExpanded, rows = 34; break;
    case PTR_BCS_GS1DATABAR_T: code = kBilDataBarTruncated, rows = 13; break;
    case PTR_BCS_GS1DATABAR_L: code = kBilDataBarLimited, rows = 10; break;
    default: break;
    }
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(code, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    const bool text = p.word[11] > 0;
    const int scale = CalcImageScale(p, w / 2, rows, 1, text ? 1 : 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    r->height = scale * rows + p.word[11] + (text ? 2 : 0);
    if (text) {
        // The HRI text must fit under the bars: with characters wider than the room, the width
        // grows by what the narrower pitch leaves over. All values 16-bit, as the printer counts.
        const uint16_t textWidth = static_cast<uint16_t>(p.word[2] * p.word[10]);
        const uint16_t room = static_cast<uint16_t>(r->width - 10 * scale);
        const int32_t n = p.word[2] - 1;
        // One character has no gap to narrow, and n = 0 would divide by zero below.
        if (textWidth > room && n != 0) {
            const uint16_t width16 = static_cast<uint16_t>(r->width);
            const int32_t diff = static_cast<int32_t>(textWidth) - width16;
            // Example: 14 characters of 12 under a width of 96 at scale 1. The text needs 168 and
            // the room is 86; diff is 72, and 72 / 13 rounds up to q = 6. The pitch sum is 6 * 13
            // = 78, and (96 - 78 - 12) / 2 = 3 makes the width 99.
            uint16_t q = static_cast<uint16_t>(diff / n);
            if (diff % n > 0) ++q;
            const int32_t pitch = (p.word[10] - q) * n;
            r->width = r->width + static_cast<uint16_t>((width16 - pitch - p.word[10]) / 2);
        }
    }
    return 1;
}

// Values other than the four tested keep the plain stacked code. No text line is added to the
// height.
int CPtrAbstractBarcode::MakeStackedDataBar(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    int32_t code = kBilDataBarStacked;
    if (p.word[0] == 133 || p.word[0] == 509) code = kBilDataBarStackedOmni;
    if (p.word[0] == 134 || p.word[0] == 510) code = kBilDataBarExpandedStacked;
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    // The expanded stacked form takes the available width as its limit, but never less than 106.
    if (code == kBilDataBarExpandedStacked) o.word[11] = p.word[5] >= 106 ? p.word[5] : 106;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(code, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    const int scale = CalcImageScale(p, w / 2, h / 2, 1, 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    r->height = scale * (h / 2);
    return 1;
}

// Measures the linear part that goes with a component. A linear symbology outside the list returns
// 0 before the library is called.
int CPtrAbstractBarcode::MakeLinear(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    int32_t code = -1;
    // A composite code carries the linear symbology in its low 16 bits.
    switch (p.word[0] & 0xFFFF) {
    case PTR_BCS_UPCA: code = kBilUpcA; break;
    case PTR_BCS_UPCE: code = kBilUpcE; break;
    case PTR_BCS_EAN13: code = kBilEan13; break;
    case PTR_BCS_EAN8: code = kBilEan8; break;
    case PTR_BCS_EAN128: code = kBilGs1128; break;
    case PTR_BCS_GS1DATABAR: code = kBilDataBar; break;
    case PTR_BCS_GS1DATABAR_T: code = kBilDataBarTruncated; break;
    case PTR_BCS_GS1DATABAR_E: code = kBilDataBarExpanded; break;
    case PTR_BCS_GS1DATABAR_L: code = kBilDataBarLimited; break;
    case PTR_BCS_GS1DATABAR_ST: code = kBilDataBarStacked; break;
    case PTR_BCS_GS1DATABAR_SO: code = kBilDataBarStackedOmni; break;
    case PTR_BCS_GS1DATABAR_E_ST: code = kBilDataBarExpandedStacked; break;
    default: return 0;
    }
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    o.word[12] = 4;
    o.word[13] = p.word[4];
    if (code == kBilDataBarExpandedStacked) o.word[11] = p.word[5] >= 106 ? p.word[5] : 106;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(code, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    const bool stacked =
        code == kBilDataBarStacked || code == kBilDataBarStackedOmni || code == kBilDataBarExpandedStacked;
    // The stacked forms carry no text line, so a text height in word[11] is ignored for them, both
    // in the fit and in the height.
    const bool text = !stacked && p.word[11] > 0;
    const int scale = CalcImageScale(p, w / 2, h / 2, 1, text ? 1 : 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    r->height = scale * (h / 2) + (text ? p.word[11] + 2 : 0);
    return 1;
}

int CPtrAbstractBarcode::MakeQrCode(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    o.word[7] = p.word[14];
    o.word[8] = p.word[13];
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(kBilQrCode, o, p, w, h, &image)) return 0;
    // The symbol is square, so the width serves for both directions.
    const int scale = CalcImageScale(p, w / 2, w / 2, 1, 0);
    r->scale = scale;
    r->width = r->height = scale * (w / 2);
    // Unlike the other makers, this one hands the image on. The caller owns it from here and must
    // free it with ReleaseImage.
    r->image = image;
    return 1;
}

int CPtrAbstractBarcode::MakeMaxiCode(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    MakeBarcodeOptions o{};
    o.word[9] = p.word[12];
    o.word[10] = p.word[13];
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(kBilMaxiCode, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    // The reported size is used as it is, with no module count and no scale; r->scale keeps the
    // caller's value.
    r->width = w;
    r->height = h;
    return 1;
}

// The module size is given in word[17] and not searched for, so CalcImageScale plays no part; the
// available width goes in through w.
int CPtrAbstractBarcode::MakePdf417(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    MakeBarcodeOptions o{};
    o.word[1] = p.word[15];
    o.word[2] = p.word[14];
    o.word[3] = p.word[17];
    o.word[4] = p.word[16];
    int32_t w = p.word[5], h = 1;
    // Module size 1 is measured at 2 with twice the width, then halved. For word[5] = 300 the
    // library is given 600, and a reported 412 by 80 becomes 206 by 40.
    const bool halve = p.word[17] == 1;
    if (halve) {
        o.word[3] = 2;
        w = 2 * p.word[5];
    }
    BSTR image = nullptr;
    if (!CallLibrary(kBilPdf417, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    r->scale = p.word[17];
    r->width = halve ? w / 2 : w;
    r->height = halve ? h / 2 : h;
    return 1;
}

int CPtrAbstractBarcode::MakeAztec(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    o.word[7] = p.word[14];
    // Any value of word[13] other than 1 becomes 0.
    o.word[10] = p.word[13] == 1 ? 1 : 0;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    if (!CallLibrary(kBilAztec, o, p, w, h, &image)) return 0;
    ReleaseImage(image);
    const int scale = CalcImageScale(p, w / 2, h / 2, 1, 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    r->height = scale * (h / 2);
    return 1;
}

// When word[5] is greater than word[6], the sizes 25, 28 and 31 are tried in turn and the first
// that succeeds is used. Otherwise a single call leaves the size option at 0.
int CPtrAbstractBarcode::MakeDataMatrix(const MakeBarcodeParam& p, BarcodeImageResult* r)
{
    int32_t w = 1, h = 1;
    bool ok = false;
    if (p.word[5] > p.word[6]) {
        for (int32_t size : {25, 28, 31}) {
            MakeBarcodeOptions o{};
            o.word[3] = 2;
            o.word[10] = 1;
            o.word[18] = size;
            // A failed attempt may have changed both, so each one starts again from 1.
            w = h = 1;
            BSTR image = nullptr;
            ok = CallLibrary(kBilDataMatrix, o, p, w, h, &image) != 0;
            if (ok) {
                ReleaseImage(image);
                break;
            }
        }
    } else {
        MakeBarcodeOptions o{};
        o.word[3] = 2;
        BSTR image = nullptr;
        ok = CallLibrary(kBilDataMatrix, o, p, w, h, &image) != 0;
        if (ok) ReleaseImage(image);
    }
    if (!ok) return 0;
    const int scale = CalcImageScale(p, w / 2, h / 2, 1, 0);
    r->scale = scale;
    r->width = scale * (w / 2);
    r->height = scale * (h / 2);
    return 1;
}

// Three values are mapped and the rest pass through. None of the results is itself mapped, so a
// second call changes nothing.
LONG RenumberSymbology(LONG symbology)
{
    switch (symbology) {
    case plat::opos::PTR_BCS_GS1DATABAR_S: return plat::opos::PTR_BCS_GS1DATABAR_SO;
    case plat::opos::PTR_BCS_GS1DATABAR_E_S: return plat::opos::PTR_BCS_GS1DATABAR_E_ST;
    case plat::opos::PTR_BCS_QRCODE: return plat::opos::PTR_BCS_QRCODE_MODEL2;
    default: return symbology;
    }
}

// A positive alignment is a left margin in dots, -2 and -3 select a justification, and anything
// else leaves both strings empty and returns 0. ext is written only on a refusal.
LONG CPtrAbstractBarcode::MakeLineAlignment(LONG station, LONG alignment, CStringEx& before, CStringEx& after,
                                            LONG width, LONG rotation, LONG* ext) const
{
    before.clear();
    after.clear();
    if (PtrRotation::isSideways(rotation)) return 0;
    const LONG layout = P(stid::FunctionFlags, station);
    const auto refuse = [ext] {
        *ext = plat::opos::OPOS_EX_NOT_SUPPORTED;
        return plat::opos::OPOS_E_ILLEGAL;
    };
    if (alignment > 0) {
        if (!(layout & 0x1)) return refuse();
        // With a line of 576 and a width of 400, a margin of 200 overruns and one of 176 just
        // fits. An overrun is refused if the rules say so; otherwise it falls back to
        // justification -3, or to no commands at all where the station lacks flag 0x2.
        if (P(stid::LineWidth, station) < alignment + width) {
            if (m_rules->overrunRefused) {
                *ext = kBadAlignment;
                return plat::opos::OPOS_E_ILLEGAL;
            }
            if (layout & 0x2) {
                before = Cmd(m_ids->justification, station, -3);
                after = Cmd(m_ids->justification, station, -1);
            }
        } else {
            before = Cmd(m_ids->leftMargin, station, alignment);
            after = Cmd(m_ids->leftMargin, station, 0);
        }
    } else if (alignment == -2 || alignment == -3) {
        if (!(layout & 0x2)) return refuse();
        before = Cmd(m_ids->justification, station, alignment);
        after = Cmd(m_ids->justification, station, -1);
    }
    // The reset has to reach the right station, so its selection is put in front: after becomes
    // the station command followed by the reset.
    if (!before.empty()) {
        CStringEx framed = Cmd(m_ids->selectStation, station);
        framed.insert(framed.end(), after.begin(), after.end());
        after = framed;
    }
    return 0;
}

}   // namespace printerkit
