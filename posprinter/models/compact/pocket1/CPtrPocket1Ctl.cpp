#include "posprinter/models/compact/pocket1/CPtrPocket1Ctl.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1Parts.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr PTR_DATA_INFO kSettingWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupEMs = 30000;

constexpr LONG kOptionMultilingualFont = 1001;
constexpr LONG kInfoModelId = 1, kInfoItem8 = 8, kInfoModelName = 9, kInfoMaker = 10, kInfoFont = 13;
constexpr LONG kCapKanji = 11;

// The receipt's paper settings that the registry's paper-tab option sets at open.
constexpr LONG kPaperWithTab = 17, kPaperWithoutTab = 16;

struct FontRow {
    const char* name;
    LONG codePage, gb18030;
};
// Compared exactly, in this order; any other name selects 932.
constexpr FontRow kFonts[] = {
    {"KANJI JAPANESE", 932, -1}, {"CHINA GB2312", 936, 0}, {"CHINA GB18030", 936, 1},
    {"TAIWAN BIG-5", 950, -1},   {"THAI 3 PASS", 874, -1},
};

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}   // namespace

CPtrPocket1Ctl::~CPtrPocket1Ctl() = default;
CPtrPocket1AnkCtl::~CPtrPocket1AnkCtl() = default;
CPtrPocket1MltCtl::~CPtrPocket1MltCtl() = default;

CPtrBaseInstanceFactory* CPtrPocket1Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrPocket1InstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrPocket1AnkInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrPocket1MltInstanceFactory;
}

// ---- open

void CPtrPocket1Ctl::InitDefaultOptions()
{
    CPtrCommonCtl::InitDefaultOptions();
    if (!m_options || !m_property) return;
    LONG deviceId = 0, paperIndex = 0, nearEnd = 0, distance = 0, paperTab = 0;
    m_options->GetOption(pid::ModelId, &deviceId);
    m_options->GetOption(stid::LineWidthMax, &paperIndex);
    m_options->GetOption(stid::CapNearEndSensor, &nearEnd);
    m_options->GetOption(stid::HeadToCutter, &distance);
    m_options->GetOption(stid::PaperLayoutSelectable, &paperTab);
    if (deviceId == 0)
        plat::tracef("Pocket1 %s: no DeviceID in the device's registry values; a claim fails with 10003",
                     plat::toUtf8(m_deviceName).c_str());
    SetProperty(pid::ModelId, deviceId);
    SetProperty(stid::CapNearEndSensor, nearEnd != 0 ? 1 : 0, 0);
    // Without a distance the table's keeps the last lines in front of the cutter.
    if (distance != 0) SetProperty(stid::HeadToCutter, distance, 0);
    SetProperty(stid::LineWidthMax, paperIndex, 0);
    SetProperty(stid::Paper, paperTab != 0 ? kPaperWithTab : kPaperWithoutTab, 0);
}

// ---- claim

LONG CPtrPocket1Ctl::InitializeDevice(LONG* ext)
{
    return SendInitialisation(LeadingZeros::No, ResendImages::Yes, ext);
}

LONG CPtrPocket1Ctl::AdjustSettings(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1, on = 0;
    LONG r = ReadPaperWidth(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    if ((r = CheckMemorySwitch(&on, ext)) != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        *changed = *ext;
    }
    return OPOS_SUCCESS;
}

LONG CPtrPocket1Ctl::CheckDeviceSettings(LONG* ext)
{
    LONG changed = 0;
    const LONG r = AdjustSettings(&changed, ext);
    if (r != OPOS_SUCCESS) return r;
    *ext = changed;
    return OPOS_SUCCESS;
}

LONG CPtrPocket1Ctl::ReadPaperWidth(LONG* width, LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    return pocket1::ReadPaperWidth(setup, m_property, m_io, width, ext);
}

LONG CPtrPocket1Ctl::CheckMemorySwitch(LONG* on, LONG* ext)
{
    *on = 0;
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx reply;
    const LONG r = pocket1::Request(setup, cmd::MemorySwitchRequest, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *on = reply[1] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrPocket1Ctl::WriteMemorySwitch(LONG* ext)
{
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx reply;
    LONG r = pocket1::Request(setup, cmd::UserSettingRequest, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    const LONG kind = (reply[1] & 0x01) ? CPtrPocket1Rcmd::kRecord58mm : CPtrPocket1Rcmd::kRecord80mm;
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2, 0, kind));
    m_io->PrepareReply(kExclusiveOn, 0);
    r = setup.SendRestarting(b, kSettingWriteRecord, ext);
    if (r == OPOS_SUCCESS) {
        LONG ready = 0;
        r = setup.WaitForPrinterReady(setup.IsGroup(u"Ptrs_E") ? kRestartWaitGroupEMs : kRestartWaitMs,
                                      SetupRoad::Claim, &ready, ext);
    }
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrPocket1Ctl::VerifyIdentity(LONG* last, LONG* ext)
{
    *ext = 0;
    *last = OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG r = info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    const std::string name = plat::toUtf8(m_deviceName);
    LONG number = 0;
    if (info->GetInfoNumber(kInfoItem8, &number) == OPOS_SUCCESS && number != 0) {
        plat::traceFailure("Pocket1 %s: the printer reports information item 8 as %ld, not 0", name.c_str(),
                           static_cast<long>(number));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string maker;
    if (Property(pid::InfoKind) == 2 && info->GetInfoString(kInfoMaker, maker) == OPOS_SUCCESS &&
        maker != kMakerText) {
        plat::traceFailure("Pocket1 %s: the printer reports the maker \"%s\", not \"%s\"", name.c_str(),
                           maker.c_str(), kMakerText);
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    *last = info->GetInfoNumber(kInfoModelId, &number);
    const LONG expected = Property(pid::ModelId);
    if (*last == OPOS_SUCCESS && number != expected) {
        if (expected == 0)
            plat::traceFailure(
                "Pocket1 %s: the logical device has no DeviceID; the printer reports model id %ld",
                name.c_str(), static_cast<long>(number));
        else
            plat::traceFailure(
                "Pocket1 %s: the printer reports model id %ld, the logical device's DeviceID is %ld",
                name.c_str(), static_cast<long>(number), static_cast<long>(expected));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrPocket1Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = VerifyIdentity(&last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (Property(pid::CapCharacterSet) == kCapKanji) {
        std::string font;
        last = PrinterInfo()->GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS) SelectMultilingualCodePage(trimRight(font));
    }
    return last;
}

void CPtrPocket1Ctl::SelectMultilingualCodePage(const std::string&) {}

// ---- the multilingual leaf

LONG CPtrPocket1MltCtl::CheckDeviceSettings(LONG* ext)
{
    LONG changed = 0;
    LONG r = AdjustSettings(&changed, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG value = 0;
    if ((r = ReadCustomValue7(&value, ext)) != OPOS_SUCCESS) return r;
    ApplyCustomValue();
    *ext = changed;
    return OPOS_SUCCESS;
}

LONG CPtrPocket1MltCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = VerifyIdentity(&last, ext);
    if (r != OPOS_SUCCESS) return r;
    CPtrBaseInfo& info = *PrinterInfo();
    std::string text;
    last = info.GetInfoString(kInfoModelName, text);
    if (Property(pid::CapCharacterSet) == kCapKanji) {
        last = info.GetInfoString(kInfoFont, text);
        if (last == OPOS_SUCCESS) SelectMultilingualCodePage(trimRight(text));
    }
    if (Property(pid::ReapplyCharacterSet) != 0) {
        if (m_property) m_property->ApplyExtendedFontCharacterSet();
    } else {
        ApplyDefaultCharacterSet();
    }
    return last;
}

void CPtrPocket1MltCtl::OnOpenHook()
{
    if (Property(pid::MultilingualFont) != 1) return;
    std::u16string option;
    if (m_options) m_options->GetOptionString(kOptionMultilingualFont, option);
    const std::string font = plat::encode(CP_ACP, option);
    if (font == "THAI 3 PASS" || font == "VIETNAMESE" || font == "THAI 1 PASS") {
        SetProperty(pid::ThaiOnePass, font == "THAI 1 PASS" ? 1 : 0);
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(font);
}

void CPtrPocket1MltCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (fontName == "THAI 1 PASS") {
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    LONG codePage = 932;
    for (const FontRow& f : kFonts)
        if (fontName == f.name) {
            codePage = f.codePage;
            if (f.gb18030 != -1) SetProperty(pid::Gb18030, f.gb18030);
            break;
        }
    SetProperty(pid::SingleByteMultilingual, 0);
    if (m_property) m_property->ReplaceMultiByteCodePage(codePage);
}

}   // namespace posprinter
