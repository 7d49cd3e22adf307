#include "posprinter/models/impact/n576/CPtrN576Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/models/impact/n576/CPtrN576Barcodes.h"
#include "posprinter/models/impact/n576/CPtrN576DevicePreparationParts.h"
#include "posprinter/models/impact/n576/CPtrN576Parts.h"
#include "posprinter/models/impact/n576/CPtrN576Property.h"
#include "posprinter/models/impact/n576/N576Identity.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

namespace {

using namespace plat::opos;
using Variant = N576Kind::Variant;

constexpr LONG kPortFlag = 7;

template <class P> CPtrBaseProperty* make(CSoProperty* base) { return new (std::nothrow) P(base); }

bool empty(CPtrBaseProperty** p) { return !p || !*p; }
bool multilingual(Variant v) { return v != Variant::B && v != Variant::BAnk && v != Variant::D; }
bool blackMark(Variant v) { return v == Variant::BMltBM || v == Variant::DMltBM; }

// The family's part factory: the model's property class, the N576 builder (the Ank one on the Ank
// models), bitmap creator, port and information parts, the multilingual text part and the
// preparation parts; the common parts else.
class CPtrN576InstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrN576InstanceFactory(N576Kind kind) : m_kind(kind) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        switch (m_kind.variant) {
        case Variant::B: return make<CPtrN576BProperty>(base);
        case Variant::BAnk: return make<CPtrN576BAnkProperty>(base);
        case Variant::D: return make<CPtrN576DProperty>(base);
        case Variant::BMlt: return make<CPtrN576BMltProperty>(base);
        case Variant::DMlt: return make<CPtrN576DMltProperty>(base);
        case Variant::BMltBM: return make<CPtrN576BMltBMProperty>(base);
        case Variant::DMltBM: return make<CPtrN576DMltBMProperty>(base);
        }
        return nullptr;
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        if (empty(property)) return nullptr;
        if (m_kind.variant == Variant::BAnk) return new (std::nothrow) CPtrN576AnkRcmd(property);
        return new (std::nothrow) CPtrN576Rcmd(property);
    }
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                           CPtrOptions* options) override
    {
        if (empty(property) || !rcmd || !*rcmd) return nullptr;
        return new (std::nothrow) CPtrN576BitmapCreator(property, rcmd, options);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                     COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        if (empty(property) || !state || !*state || !rcmd || !*rcmd) return nullptr;
        return new (std::nothrow) CPtrN576IO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (empty(property) || !rcmd || !*rcmd || !io) return nullptr;
        return new (std::nothrow) CPtrN576MltInfo(property, rcmd, io);
    }
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override
    {
        const bool ank = m_kind.variant == Variant::BAnk;
        if ((!multilingual(m_kind.variant) && !ank) || empty(property) || !rcmd || !*rcmd || !bitmaps ||
            !options || !*options)
            return CPtrCommonInstanceFactory::CreateText(property, rcmd, bitmaps, options);
        if (ank) return new (std::nothrow) CPtrN576AnkText(property, rcmd, bitmaps, options);
        return new (std::nothrow) CPtrN576Text(property, rcmd, bitmaps, options);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if (blackMark(m_kind.variant)) return new (std::nothrow) CPtrN576BMltBMDevicePreparationParts;
        if (multilingual(m_kind.variant)) return new (std::nothrow) CPtrN576BMltDevicePreparationParts;
        return new (std::nothrow) CPtrN576BDevicePreparationParts;
    }

private:
    N576Kind m_kind;
};

}   // namespace

// ---- root

CPtrN576BCtl::~CPtrN576BCtl() = default;

CPtrBaseInstanceFactory* CPtrN576BCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrN576InstanceFactory(Family());
}

std::unique_ptr<CPtrBaseBarcode> CPtrN576BCtl::MakeBarcodeBuilder(LONG symbology, LONG i)
{
    if (symbology == PTR_BCS_UQRCODE || symbology == PTR_BCS_QRCODE_MODEL1 || symbology == PTR_BCS_QRCODE_MODEL2) {
        if (Family().variant == Variant::BAnk)
            return std::make_unique<CPtrN576BAnkBarcodeQR>(&m_property, &m_rcmd, m_options);
        return std::make_unique<CPtrN576BBarcodeQR>(&m_property, &m_rcmd, m_options);
    }
    std::unique_ptr<CPtrBaseBarcode> common = CPtrCommonCtl::MakeBarcodeBuilder(symbology, i);
    const LONG dpi = Property(stid::DpiX, i);
    // The one-dimensional symbols of a 180 to 359 dpi station: the family's builder.
    if (common && dpi >= 180 && dpi < 360 && dynamic_cast<CPtrBarcode*>(common.get()) &&
        !dynamic_cast<CPtrSymbolBarcode*>(common.get()))
        return std::make_unique<CPtrN576BBarcode>(&m_property, &m_rcmd, m_options);
    return common;
}

LONG CPtrN576BCtl::RouteBarcode(LONG i, const CStringEx& bytes, const PTR_DATA_INFO& info, const PTR_STATS_INFO& stats,
                                LONG* ext)
{
    CPtrTransaction* transaction = TransactionPart(i);
    const bool inTransaction = transaction && transaction->IsInTransaction();
    // A queued job that also carries the shared journal's copy goes as it is.
    if (!inTransaction && Property(pid::AsyncMode) && JournalSharing())
        return CPtrCommonCtl::RouteBarcode(i, bytes, info, stats, ext);
    const LONG saved = GetPropertyNumber(stid::LetterQuality);
    SetPropertyNumber(stid::LetterQuality, 1);
    const LONG r = CPtrCommonCtl::RouteBarcode(i, bytes, info, stats, ext);
    SetPropertyNumber(stid::LetterQuality, saved);
    return r;
}

LONG CPtrN576BCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    if (command != 1000) return CPtrN613BCtl::DirectIO(command, data, text, ext);
    *ext = 0;
    return SoundRealtimeBuzzer(data ? *data : -1, ext);
}

LONG CPtrN576BCtl::SoundRealtimeBuzzer(LONG data, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(2 | 4); rc != OPOS_SUCCESS) {
        *ext = Property(PIDX_ResultCodeExtended);
        return rc;
    }
    struct Pattern {
        LONG data;
        BYTE b[3];
    };
    static constexpr Pattern kPatterns[] = {
        {'0', {0x00, 0x01, 0x00}}, {';', {0x01, 0x08, 0x01}}, {'<', {0x01, 0x02, 0x01}},
        {'=', {0x02, 0x02, 0x02}}, {'>', {0x01, 0x05, 0x01}}, {'?', {0x03, 0x02, 0x02}},
    };
    const Pattern* pattern = nullptr;
    for (const Pattern& p : kPatterns)
        if (p.data == data) pattern = &p;
    if (!pattern) {
        *ext = badArgument(2);
        return OPOS_E_EXTENDED;
    }
    if (!m_io) return OPOS_E_ILLEGAL;
    const char raw[8] = {0x10, 0x14, 0x03, 0x00, 0x00, static_cast<char>(pattern->b[0]),
                         static_cast<char>(pattern->b[1]), static_cast<char>(pattern->b[2])};
    const CStringEx b(raw, sizeof raw);
    LONG port = 0;
    if (m_io->GetPortProperty(kPortFlag, &port) != 0) port = 0;
    const PTR_DATA_INFO record{-2, -2, 1, 8, -1, 0, port == 1 ? 0x1050 : 0x50, 0};
    return m_io->OutputCommand(b, record, ext);
}

LONG CPtrN576BCtl::CheckDeviceSettings(LONG* ext) { return CPtrCommonCtl::CheckDeviceSettings(ext); }

LONG CPtrN576BCtl::ReadPaperWidth(LONG* width, LONG* ext)
{
    const LONG r = CPtrN613BCtl::ReadPaperWidth(width, ext);
    if (r == OPOS_SUCCESS && (Property(stid::Paper, 0) & 0x1)) SetProperty(stid::LineWidthMax, *width, 0);
    return r;
}

LONG CPtrN576BCtl::WritePaperWidth(LONG, LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrN576BCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!PrinterInfo() || !m_property) return OPOS_E_ILLEGAL;
    std::string font;
    bool fontRead = false;
    LONG last = 0;
    if (const LONG r = VerifyN576Printer(SetupParts(), VerifiesMaker(), &font, &fontRead, &last, ext); r != 0)
        return r;
    if (fontRead) SelectMultilingualCodePage(font);
    if (AppliesCharacterSetDefault()) {
        if (Property(pid::ReapplyCharacterSet) != 0)
            m_property->ApplyExtendedFontCharacterSet();
        else
            ApplyDefaultCharacterSet();
    }
    return last;
}

void CPtrN576BCtl::InitDefaultOptions() { CPtrCommonCtl::InitDefaultOptions(); }
void CPtrN576BCtl::ApplyDefaultRecLineChars() { CPtrCommonCtl::ApplyDefaultRecLineChars(); }
void CPtrN576BCtl::ApplyDefaultRecLineSpacing() { CPtrCommonCtl::ApplyDefaultRecLineSpacing(); }
LONG CPtrN576BCtl::FlushPrinterBuffer(LONG* ext) { return CPtrCommonCtl::FlushPrinterBuffer(ext); }

CPtrN576BAnkCtl::~CPtrN576BAnkCtl() = default;
CPtrN576DCtl::~CPtrN576DCtl() = default;

// ---- multilingual

CPtrN576BMltCtl::~CPtrN576BMltCtl() = default;

LONG CPtrN576BMltCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    bool restarted = false;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        restarted = *ext != 0;
    }
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    if ((r = ReadMultilingualFontType(ext)) != OPOS_SUCCESS) return r;
    // A restart by the switch-on is reported, so that the printer is initialised again.
    *ext = restarted ? 1 : 0;
    return OPOS_SUCCESS;
}

void CPtrN576BMltCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (!m_property) return;
    if (fontName == "SOUTH ASIA") {
        m_property->SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        return;
    }
    LONG codePage = 932;
    if (fontName == "CHINA GB2312" || fontName == "CHINA GB18030") {
        m_property->SetPropertyNumber(pid::Gb18030, fontName == "CHINA GB18030" ? 1 : 0, -1, 1);
        codePage = 936;
    }
    if (fontName == "TAIWAN BIG-5") codePage = 950;
    if (fontName == "THAI 3 PASS") codePage = 874;
    m_property->SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    m_property->ReplaceMultiByteCodePage(codePage);
}

LONG CPtrN576BMltCtl::ReadMultilingualFontType(LONG* ext) { return ReadN576FontType(SetupParts(), ext); }

CPtrN576DMltCtl::~CPtrN576DMltCtl() = default;

// ---- black mark

CPtrN576BMltBMCtl::~CPtrN576BMltBMCtl() = default;

void CPtrN576BMltBMCtl::OnOpenHook()
{
    if (!m_property) return;
    m_property->SetPropertyNumber(pid::Gb18030, 1, -1, 1);
    m_property->ReplaceMultiByteCodePage(936);
}

void CPtrN576BMltBMCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    CPtrN613BCtl::SelectMultilingualCodePage(fontName);
}

CPtrN576DMltBMCtl::~CPtrN576DMltBMCtl() = default;

}   // namespace posprinter
