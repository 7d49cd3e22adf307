#include "posprinter/models/standard/c46x/CPtrC46xCtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "posprinter/models/shared/C472SettingSteps.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "posprinter/models/standard/c46x/CPtrC46xDevicePreparationParts.h"
#include "posprinter/models/standard/c46x/CPtrC46xParts.h"
#include "posprinter/models/shared/CPtrC46xProperty.h"
#include "posprinter/models/standard/common/CPtrMultiBytePageMode.h"
#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"
#include "posprinter/models/standard/common/CPtrMultiByteText.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>
#include <vector>

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c46xparts {

namespace {

CPtrCommonInfo* info(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    if (!property || !*property || !rcmd || !*rcmd || !io) return nullptr;
    return new (std::nothrow) CPtrC462Info(property, rcmd, io);
}

CPtrBaseState* c463State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control)
{
    if (!property || !*property || !events || !control) return nullptr;
    return devcore::MakeC463State(property, events, control);
}

CPtrBitmapCreator* japaneseBitmaps(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    if (!property || !*property || !rcmd || !*rcmd || !options) return nullptr;
    return new (std::nothrow) CPtrC462R274JpnBitmapCreator(property, rcmd, options);
}

constexpr auto kR274Rcmd = &compactmake::rcmd<CPtrC462R274Rcmd>;
constexpr auto kCommonIO = &compactmake::io<CPtrIO>;

}   // namespace

// The C462 and C463 generations print through the common port part and initialise with the
// registered bitmaps; the C464 generation on the compact port part, without them.
const CompactFamily kC462Family{&compactmake::rcmd<CPtrC462Rcmd>, kCommonIO,
                                &compactmake::rotate<CPtrRotate, CPtrRotate>, true, 0};
const CompactFamily kC464Family{&compactmake::rcmd<CPtrC464Rcmd>, &compactmake::io<CPtrC464IO>,
                                &compactmake::rotate<CPtrRotate, CPtrRotate>, false,
                                plat::opos::OPOS_EX_WRONG_PRINTER};

const CompactPartClasses kC462{&property<CPtrC462Property>, &parts<CPtrC462DevicePreparationParts>,
                               CompactRotation::Normal, nullptr, nullptr, &info};
const CompactPartClasses kC462Mlt{&property<CPtrC462MltProperty>, &parts<CPtrC462DevicePreparationParts>,
                                  CompactRotation::Normal, nullptr, nullptr, &info};
const CompactPartClasses kC462R274Jpn{&property<CPtrC462R274JpnProperty>,
                                      &parts<CPtrC462DevicePreparationParts>,
                                      CompactRotation::Normal,
                                      kR274Rcmd,
                                      nullptr,
                                      &info,
                                      nullptr,
                                      &japaneseBitmaps};
const CompactPartClasses kC463{&property<CPtrC463Property>,
                               &parts<CPtrC463DevicePreparationParts>,
                               CompactRotation::Normal,
                               nullptr,
                               nullptr,
                               &info,
                               &c463State};
const CompactPartClasses kC463Mlt{&property<CPtrC463MltProperty>,
                                  &parts<CPtrC463MltDevicePreparationParts>,
                                  CompactRotation::Normal,
                                  nullptr,
                                  nullptr,
                                  &info,
                                  &c463State};
const CompactPartClasses kC463X{&property<CPtrC463XProperty>,
                                &parts<CPtrC463DevicePreparationParts>,
                                CompactRotation::Normal,
                                nullptr,
                                nullptr,
                                &info,
                                &c463State};
const CompactPartClasses kC463XMlt{&property<CPtrC463XMltProperty>,
                                   &parts<CPtrC463XMltDevicePreparationParts>,
                                   CompactRotation::Normal,
                                   nullptr,
                                   nullptr,
                                   &info,
                                   &c463State};
const CompactPartClasses kC463X274Jpn{&property<CPtrC463X274JpnProperty>,
                                      &parts<CPtrC463DevicePreparationParts>,
                                      CompactRotation::Normal,
                                      kR274Rcmd,
                                      nullptr,
                                      &info,
                                      &c463State,
                                      &japaneseBitmaps};
const CompactPartClasses kC464{&property<CPtrC464Property>, &parts<CPtrC464DevicePreparationParts>,
                               CompactRotation::Normal, nullptr, nullptr, &info};
const CompactPartClasses kC464Mlt{&property<CPtrC464MltProperty>,
                                  &parts<CPtrC464MltDevicePreparationParts>,
                                  CompactRotation::Normal,
                                  &compactmake::rcmd<CPtrC464MltRcmd>,
                                  &compactmake::io<CPtrC464MltIO>,
                                  &info};
const CompactPartClasses kC464Tackpad{&property<CPtrC464TackpadProperty>,
                                      &parts<CPtrC464TackpadDevicePreparationParts>, CompactRotation::Normal,
                                      &compactmake::rcmd<CPtrC464TackpadRcmd>, nullptr, &info};

}   // namespace c46xparts

namespace {

using namespace plat::opos;

constexpr PTR_DATA_INFO kSettingWriteInfo{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr LONG kKanjiSet = 11;
constexpr LONG kFontOption = 1001;
constexpr LONG kOptionDefaultRecFontIndex = 1038;
constexpr LONG kJapaneseFirmwareId = 73;
constexpr LONG kWidthSetting = 0x1;

std::string cutTrailingBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}   // namespace

// ---- C462

CPtrC462Ctl::~CPtrC462Ctl() = default;

LONG CPtrC462Ctl::ClearOutput(LONG* ext) { return CPtrCommonCtl::ClearOutput(ext); }
LONG CPtrC462Ctl::Release(LONG* ext) { return CPtrCommonCtl::Release(ext); }
LONG CPtrC462Ctl::CheckDeviceSettings(LONG* ext) { return CPtrCommonCtl::CheckDeviceSettings(ext); }
LONG CPtrC462Ctl::InitializeDevice(LONG* ext) { return CPtrCommonCtl::InitializeDevice(ext); }

LONG CPtrC462Ctl::WriteMemorySwitch(LONG* ext)
{
    return WriteSettingRecord(true, kC462RecordInfo, ext, NarrowReply::Byte1AnyLength);
}

LONG CPtrC462Ctl::ReadPaperWidth(LONG* width, LONG* ext)
{
    LONG invariable = -1;
    if (!m_options || m_options->GetOption(setupoption::PaperInvariable, &invariable) != 0) invariable = -1;
    if (invariable != -1 && (invariable & 0x1)) return CPtrCompactCtl::ReadPaperWidth(width, ext);
    *width = -1;
    *ext = 0;
    if (!(Property(stid::Paper, 0) & kWidthSetting)) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx reply;
    const LONG r = C472QueryPaperSetting(setup, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *width = reply[1] == '1' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrC462Ctl::CompareFirmware(bool quiet68)
{
    LONG firmware = 0;
    const LONG r = PrinterInfo()->GetInfoNumber(c46xid::InfoFirmware, &firmware);
    if (r != OPOS_SUCCESS) return r;
    const LONG supported = Property(pid::FirmwareVersion);
    const bool older = firmware < supported && !(quiet68 && firmware == kQuietFirmwareId);
    if ((firmware > supported || older) && !m_firmwareNoticeShown) {
        m_firmwareNoticeShown = true;
        if (firmware > supported)
            ShowFirmwareNewer();
        else
            ShowFirmwareOlder();
    }
    return r;
}

bool CPtrC462Ctl::PrinterFont(std::string& font, LONG* last)
{
    if (Property(pid::CapCharacterSet) != kKanjiSet) return false;
    *last = PrinterInfo()->GetInfoString(c46xid::InfoFont, font);
    if (*last != OPOS_SUCCESS) return false;
    font = cutTrailingBlanks(font);
    return true;
}

LONG CPtrC462Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    LONG r = CheckPrinterIdentity(Setup(), *info, MakerCheck::No, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string font;
    if (PrinterFont(font, &last)) {
        const LONG codePage = ChooseFontCodePage(FontNames::SingleByte, font).codePage;
        if (m_property) m_property->ReplaceMultiByteCodePage(codePage);
        if (codePage == 932) SetProperty(pid::FirmwareVersion, kJapaneseFirmwareId);
    }
    const std::u16string name = plat::toUpper(m_property ? m_property->GetPropertyString(
                                                                     pid::DeviceName, -1, 1)
                                                               : std::u16string());
    return CompareFirmware(name != u"QV-C46IIR" && name != u"QV-C46IIRM");
}

CPtrC462R274Ctl::~CPtrC462R274Ctl() = default;

LONG CPtrC462R274JpnCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    LONG r = CheckPrinterIdentity(Setup(), *info, MakerCheck::No, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    last = CompareFirmware(true);
    std::string font;
    if (PrinterFont(font, &last) && m_property)
        m_property->ReplaceMultiByteCodePage(ChooseFontCodePage(FontNames::SingleByte, font).codePage);
    return last;
}

LONG CPtrC462R274JpnCtl::WriteMemorySwitch(LONG* ext)
{
    return WriteSettingRecord(true, kSettingWriteInfo, ext, NarrowReply::OnlyOne);
}

// ---- C463

CPtrC463Ctl::~CPtrC463Ctl() = default;

LONG CPtrC463Ctl::WriteMemorySwitch(LONG* ext) { return CPtrCompactCtl::WriteMemorySwitch(ext); }

LONG CPtrC463Ctl::VerifyC463(bool characterSet, LONG* ext)
{
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckPrinterIdentity(Setup(), *info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    last = CompareFirmware(false);
    std::string font;
    if (PrinterFont(font, &last)) SelectMultilingualCodePage(font);
    if (characterSet) {
        if (Property(pid::ReapplyCharacterSet) != 0) {
            if (m_property) m_property->ApplyExtendedFontCharacterSet();
        } else {
            ApplyDefaultCharacterSet();
        }
    }
    return last;
}

LONG CPtrC463Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    return VerifyC463(true, ext);
}

void CPtrC463Ctl::OnOpenHook()
{
    if (Property(pid::MultilingualFont) != 1 || !m_options) return;
    std::u16string font;
    m_options->GetOptionString(kFontOption, font);
    SelectMultilingualCodePage(plat::encode(CP_ACP, font));
}

void CPtrC463Ctl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (m_property) m_property->ReplaceMultiByteCodePage(ChooseFontCodePage(FontNames::SingleByte, fontName).codePage);
}

void CPtrC463Ctl::SelectMultiByteCodePage(const std::string& fontName)
{
    const FontChoice choice = ChooseFontCodePage(FontNames::MultiByte, fontName);
    if (choice.gb18030 != -1) SetProperty(pid::Gb18030, choice.gb18030);
    if (m_property) m_property->ReplaceMultiByteCodePage(choice.codePage);
}

template <class Text, class Rotate, class PageMode> LONG CPtrC463Ctl::TakeMultiByteParts()
{
    // The rotation and page-mode parts reach the text part through m_text, so they follow it.
    if (m_text) {
        delete m_text;
        if (!(m_text = new (std::nothrow) Text(&m_property, &m_rcmd, m_registeredBitmaps, &m_options)))
            return OPOS_E_ILLEGAL;
    }
    if (m_rotate[0]) {
        delete m_rotate[0];
        if (!(m_rotate[0] = new (std::nothrow) Rotate(0, &m_property, &m_rcmd, &m_text))) return OPOS_E_ILLEGAL;
    }
    if (m_pageMode[0]) {
        delete m_pageMode[0];
        if (!(m_pageMode[0] = new (std::nothrow) PageMode(0, &m_property, &m_rcmd, &m_text)))
            return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrC463MltCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = CompactLeaf::InitClass(deviceKey, ext);
    const LONG parts = TakeMultiByteParts<CPtrC463Text, CPtrC463MltRotate, CPtrC463MltPageMode>();
    return parts != OPOS_SUCCESS ? parts : r;
}

void CPtrC463MltCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    SetProperty(pid::SingleByteMultilingual, 0);
    SelectMultiByteCodePage(fontName);
}

CPtrC463XCtl::~CPtrC463XCtl() = default;

LONG CPtrC463XMltCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    return VerifyC463(false, ext);
}

void CPtrC463XMltCtl::SelectMultilingualCodePage(const std::string& fontName) { SelectMultiByteCodePage(fontName); }

// ---- C464

CPtrC464Ctl::~CPtrC464Ctl() = default;

LONG CPtrC464Ctl::ClearOutput(LONG* ext) { return CPtrCompactCtl::ClearOutput(ext); }
LONG CPtrC464Ctl::Release(LONG* ext) { return CPtrCompactCtl::Release(ext); }

LONG CPtrC464Ctl::InitializeDevice(LONG* ext)
{
    return SendInitialisation(LeadingZeros::Yes, ResendImages::No, ext);
}

LONG CPtrC464Ctl::WriteMemorySwitch(LONG* ext) { return CPtrC462Ctl::WriteMemorySwitch(ext); }

LONG CPtrC464Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = CPtrC463Ctl::InitClass(deviceKey, ext);
    if (r == OPOS_SUCCESS) ApplyPaperType(ConfiguredPaperType());
    return r;
}

LONG CPtrC464Ctl::ConfiguredPaperType()
{
    LONG option = -1;
    if (!m_options || m_options->GetOption(setupoption::PaperType, &option) != 0) option = -1;
    return option;
}

LONG CPtrC464Ctl::ReadPaperType(LONG* type, LONG* ext)
{
    const LONG r = CheckCustomValue116(type, ext);
    if (r != OPOS_SUCCESS && *ext == OPOS_EX_NO_REPLY) *ext = OPOS_EX_WRONG_PRINTER;
    return r;
}

LONG CPtrC464Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG changed = 0, on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        changed |= *ext;
    }
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperWidth(width, ext)) != OPOS_SUCCESS) return r;
    changed |= *ext;
    LONG type = -1;
    if ((r = ReadPaperType(&type, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperType(type, ext)) != OPOS_SUCCESS) return r;
    changed |= *ext;
    ApplyPaperType(m_paperTypeFixed ? 0 : ConfiguredPaperType());
    // Every rewrite restarts the printer: the claim initialises it again after any of them.
    *ext = changed != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

template class CompactMultilingual<CPtrC464Ctl, MultilingualPulse::Common>;

LONG CPtrC464MultilingualCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG width = -1;
    LONG r = ReadPaperWidth(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG type = -1;
    if ((r = ReadPaperType(&type, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperType(type, ext)) != OPOS_SUCCESS) return r;
    const LONG changed = *ext;
    ApplyPaperType(m_paperTypeFixed ? 0 : ConfiguredPaperType());
    LONG value = 0, valueExt = 0;
    if ((r = ReadCustomValue7(&value, &valueExt)) != OPOS_SUCCESS) {
        *ext = valueExt;
        return r;
    }
    ApplyCustomValue();
    *ext = changed != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

void CPtrC464MultilingualCtl::SetPropertyNumber(LONG index, LONG value)
{
    if (index != pid::CharacterSet) return CompactMultilingual::SetPropertyNumber(index, value);
    const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled);
    if (r != OPOS_SUCCESS) {
        if (m_property) {
            m_property->SetPropertyNumber(PIDX_ResultCodeExtended, 0, -1, 1);
            m_property->SetPropertyNumber(PIDX_ResultCode, r, -1, 1);
        }
        return;
    }
    if (!m_property) return;
    // An application write: the store refuses a character set its list does not hold.
    m_property->SetPropertyNumber(pid::CharacterSet, value, 0, 0);
    if (Property(pid::ThaiOnePass) == 1 && m_io) {
        if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    }
}

LONG CPtrC464MultilingualCtl::ReadPaperWidth(LONG* width, LONG* ext)
{
    return CPtrCompactCtl::ReadPaperWidth(width, ext);
}

LONG CPtrC464MltCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = CompactLeaf::InitClass(deviceKey, ext);
    if (r != OPOS_SUCCESS) return r;
    return TakeMultiByteParts<CPtrC464MltText, CPtrC464MltRotate, CPtrC464MltPageMode>();
}

LONG CPtrC464MultilingualCtl::VerifyDevice(LONG* model, LONG* ext)
{
    const LONG r = CompactMultilingual::VerifyDevice(model, ext);
    if (r == OPOS_SUCCESS && Property(pid::InfoKind) != 0) CompareFirmware(false);
    return r;
}

// ---- C464 Tackpad

LONG CPtrC464TackpadCtl::ReadPaperWidth(LONG* width, LONG* ext) { return CPtrCompactCtl::ReadPaperWidth(width, ext); }

LONG CPtrC464TackpadCtl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG r = CPtrC464Ctl::Open(deviceClass, deviceName, control);
    if (r != OPOS_SUCCESS) return r;
    // Until the first claim the paper is liner-free unless the options say otherwise.
    const LONG type = ConfiguredPaperType();
    ApplyLinerFreePaper(type == -1 ? c46xid::PaperLinerFree : type);
    return OPOS_SUCCESS;
}

LONG CPtrC464TackpadCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG changed = 0, on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        changed = *ext;
    }
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    // The printer's information bits tell liner-free paper (0xC00); an unanswered read is 10003.
    LONG bits = 0;
    if ((r = QueryPrinterInfo(&bits, ext)) != OPOS_SUCCESS) {
        if (*ext == OPOS_EX_NO_REPLY) *ext = OPOS_EX_WRONG_PRINTER;
        return r;
    }
    ApplyLinerFreePaper((bits & 0xC00) == 0xC00 ? c46xid::PaperLinerFree : 0);
    m_paperTypeFixed = 0;
    *ext = changed != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

void CPtrC464TackpadCtl::ApplyPaperType(LONG) {}

void CPtrC464TackpadCtl::ApplyLinerFreePaper(LONG paperType)
{
    const LONG linerFree = paperType == c46xid::PaperLinerFree ? 1 : 0;
    SetProperty(stid::LinerFreePaper, linerFree, 0);
    SetProperty(stid::CapNearEndSensor, linerFree ? 0 : 1, 0);
}

void CPtrC464TackpadCtl::ApplyDefaultRecLineChars()
{
    LONG index = -1;
    if (!m_options || m_options->GetOption(kOptionDefaultRecFontIndex, &index) != 0 || index == -1 || !m_property)
        return CPtrC464Ctl::ApplyDefaultRecLineChars();
    const std::string list =
        plat::encode(CP_ACP, m_property->GetPropertyString(stid::RecLineCharsList, 0, 1));
    std::vector<LONG> entries;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) entries.push_back(std::atol(item.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (entries.empty()) return;
    const size_t at = index >= 0 && static_cast<size_t>(index) < entries.size() ? static_cast<size_t>(index) : 0;
    SetProperty(stid::LineChars, entries[at], 0);
}

}   // namespace posprinter
