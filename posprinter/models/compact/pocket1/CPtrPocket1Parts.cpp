#include "posprinter/models/compact/pocket1/CPtrPocket1Parts.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/LineAdjustRows.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/RegistryOptions.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

// PrepareReply's kind for information replies ('_' ... NUL).
constexpr LONG kInformationReply = 2;
constexpr size_t kShortestSettingReply = 3;
constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};

constexpr LONG kPaperWidthSetting = 0x1;
constexpr LONG kOptionDefaultRecLineChars = 1034, kOptionDefaultCharacterSet = 1039;

// The model byte of the setting write's frames.
constexpr BYTE kSettingModelByte = 0x01;

constexpr LONG kInfoItem8 = 8, kInfoModelId = 1, kInfoModelName = 9, kInfoMaker = 10, kInfoFont = 13;
constexpr const char* kMakerText = "TALVO";

// What a printer's font name selects, compared exactly in this order (the code page 0: unchanged,
// gb18030 -1: unchanged).
struct FontRow {
    const char* name;
    LONG codePage, gb18030, singleByte;
};
constexpr FontRow kFonts[] = {
    {"KANJI JAPANESE", 932, -1, 0}, {"CHINA GB2312", 936, 0, 0}, {"CHINA GB18030", 936, 1, 0},
    {"TAIWAN BIG-5", 950, -1, 0},   {"THAI 3 PASS", 874, -1, 0}, {"THAI 1 PASS", 0, -1, 1},
};
constexpr FontRow kOtherFont{"", 932, -1, 0};

void trimRight(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
}

}   // namespace

// ---- the setting steps

LONG pocket1::Request(DeviceSetup& setup, LONG command, CStringEx& reply, LONG* ext)
{
    *ext = 0;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(command));
    const LONG r = setup.Query(request, kRequestRecord, kInformationReply, Exclusive::No,
                               DeviceSetup::Buffer::Counted, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    if (reply.size() < kShortestSettingReply) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG pocket1::ReadPaperWidth(DeviceSetup& setup, CPtrBaseProperty* property, CPtrIO* io, LONG* width,
                             LONG* ext)
{
    *width = -1;
    CStringEx reply;
    const LONG r = Request(setup, cmd::UserSettingRequest, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *width = reply[1] == '1' ? 1 : 0;
    auto* store = dynamic_cast<CPtrCommonProperty*>(property);
    if (store && store->SetStationNumber(stid::LineWidthMax, *width, 0) != OPOS_SUCCESS)
        plat::tracef(
            "Pocket1 paper width: paper record %ld refused by the receipt station; it keeps its paper",
            static_cast<long>(*width));
    else if (!store)
        setup.SetProperty(stid::LineWidthMax, *width, 0);
    const LONG lineChars = setup.Option(kOptionDefaultRecLineChars);
    if (lineChars != -1 && property) property->SetPropertyNumber(stid::LineChars, lineChars, 0, 0);
    if (io) {
        const char16_t value = static_cast<char16_t>(reply[1]);
        io->IOCtl(CSoPort::IoSetText, kPaperWidthKey, sizeof kPaperWidthKey, const_cast<char16_t*>(&value),
                  sizeof value, nullptr);
    }
    return OPOS_SUCCESS;
}

// ---- command builder

CPtrPocket1Rcmd::~CPtrPocket1Rcmd() = default;

void CPtrPocket1Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    printerkit::compact::Pocket1FontSelect(out, font, P(pid::MultiByteCommands, -1), P(pid::OnePassThai, -1));
}

void CPtrPocket1Rcmd::MakeUserSettingCommand(CStringEx& out, LONG) { printerkit::compact::UserSettingRequest(out); }

void CPtrPocket1Rcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG) { MakeSwitchInfoRequest(out); }

void CPtrPocket1Rcmd::MakeMemorySwitchSet2(CStringEx& out, LONG kind)
{
    const BYTE width = printerkit::compact::WidthCodeOfPaperCharacter(kind);
    if (P(pid::MemorySwitch, -1) == 0 || width == 0) return;
    printerkit::compact::ProtectedSettingWrite(out, kSettingModelByte, width);
}

void CPtrPocket1Rcmd::MakeLineStart(CStringEx& out, LONG, LONG) { out.assign({0x1B, 0x4A, 0x00}); }

// ---- options

CPtrPocket1Options::~CPtrPocket1Options() = default;

LONG CPtrPocket1Options::GetOption(LONG id, LONG* value)
{
    const printerkit::RegistryOption* option = printerkit::FindRegistryOption(printerkit::kCompactRegistryOptions, id);
    if (!option) return CPtrOptions::GetOption(id, value);
    *value = printerkit::ReadRegistryOption(plat::encode(CP_ACP, DeviceKey()), option->name,
                                            printerkit::NumberAsText::Yes);
    return OPOS_SUCCESS;
}

// ---- device-preparation parts

CPtrPocket1DevicePreparationParts::~CPtrPocket1DevicePreparationParts() = default;
CPtrPocket1MltDevicePreparationParts::~CPtrPocket1MltDevicePreparationParts() = default;

LONG CPtrPocket1DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG width = -1;
    return ReadPaperWidth(&width, ext);
}

LONG CPtrPocket1DevicePreparationParts::ReadPaperWidth(LONG* widthFlag, LONG* ext)
{
    *widthFlag = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    if (!(setup.Property(stid::Paper, 0) & kPaperWidthSetting)) return OPOS_SUCCESS;
    return pocket1::ReadPaperWidth(setup, m_property, m_io, widthFlag, ext);
}

LONG CPtrPocket1MltDevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG r = CPtrPocket1DevicePreparationParts::SetupDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    if ((r = ProbeThaiMode(ext)) != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrPocket1MltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    LONG r = m_info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG number = 0;
    std::string text;
    const auto wrongPrinter = [&] {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    };
    if (m_info->GetInfoNumber(kInfoItem8, &number) == OPOS_SUCCESS && number != 0) return wrongPrinter();
    if (setup.Property(pid::InfoKind) == 2 && m_info->GetInfoString(kInfoMaker, text) == OPOS_SUCCESS &&
        text != kMakerText)
        return wrongPrinter();
    if (m_info->GetInfoNumber(kInfoModelId, &number) == OPOS_SUCCESS &&
        number != setup.Property(pid::ModelId))
        return wrongPrinter();
    LONG last = m_info->GetInfoString(kInfoModelName, text);
    if (setup.Property(pid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS) {
            trimRight(font);
            const FontRow* row = &kOtherFont;
            for (const FontRow& f : kFonts)
                if (font == f.name) row = &f;
            if (row->gb18030 != -1) setup.SetProperty(pid::Gb18030, row->gb18030);
            setup.SetProperty(pid::SingleByteMultilingual, row->singleByte);
            if (row->codePage != 0) m_property->ReplaceMultiByteCodePage(row->codePage);
        }
    }
    if (setup.Property(pid::ReapplyCharacterSet) != 0) {
        m_property->ApplyExtendedFontCharacterSet();
    } else {
        const LONG set = setup.Option(kOptionDefaultCharacterSet);
        if (set != -1) m_property->SetPropertyNumber(pid::CharacterSet, set, 0, 0);
    }
    return last;
}

// ---- properties

LONG CPtrPocket1Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrPocket1StReceiptProperty>()) return 0;
    if (!InitFamilyValues(deviceName, kModelId)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::StationsReady, 1, -1, 1);
    return 1;
}

const char16_t* CPtrPocket1Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-q35 series";
}

LONG CPtrPocket1AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrPocket1Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrPocket1MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrPocket1Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelId);
    static constexpr LONG kThai[3][4] = {{36, 15, 24, 7}, {36, 15, 24, 7}, {28, 12, 17, 6}};
    for (int f = 0; f < 3; ++f)
        for (int w = 0; w < 4; ++w) m_thai[f][w] = kThai[f][w];
    return 1;
}

LONG CPtrPocket1MltProperty::GetLineAdjustValue(LONG id)
{
    return printerkit::LineAdjustValue(m_thai, GetPropertyNumber(stid::FontIndex, 0, 1), id);
}

// ---- factories

CPtrPocket1InstanceFactory::~CPtrPocket1InstanceFactory() = default;
CPtrPocket1AnkInstanceFactory::~CPtrPocket1AnkInstanceFactory() = default;
CPtrPocket1MltInstanceFactory::~CPtrPocket1MltInstanceFactory() = default;

CPtrBaseProperty* CPtrPocket1InstanceFactory::CreateProperty(CSoProperty* base)
{
    return base ? new (std::nothrow) CPtrPocket1Property(base) : nullptr;
}

CPtrCommonRcmd* CPtrPocket1InstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return property && *property ? new (std::nothrow) CPtrPocket1Rcmd(property) : nullptr;
}

CPtrOptions* CPtrPocket1InstanceFactory::CreateOptions(const std::u16string& deviceKey,
                                                       CPtrBaseProperty** property)
{
    if (deviceKey.empty() || !property || !*property) return nullptr;
    return new (std::nothrow) CPtrPocket1Options(deviceKey, property);
}

CPtrIO* CPtrPocket1InstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                             CPtrCommonRcmd** rcmd, CPtrOptions* options, COposEvent* events,
                                             IEJPtrStoreAccessPtr** store)
{
    if (!property || !*property || !state || !*state || !rcmd || !*rcmd || !options || !events || !store ||
        !*store)
        return nullptr;
    return new (std::nothrow) CPtrPocket1IO(property, state, rcmd, options, events, store);
}

CPtrDevicePreparationParts* CPtrPocket1InstanceFactory::CreateDevicePreparationParts()
{
    return new (std::nothrow) CPtrPocket1DevicePreparationParts;
}

CPtrBaseProperty* CPtrPocket1AnkInstanceFactory::CreateProperty(CSoProperty* base)
{
    return base ? new (std::nothrow) CPtrPocket1AnkProperty(base) : nullptr;
}

CPtrBaseProperty* CPtrPocket1MltInstanceFactory::CreateProperty(CSoProperty* base)
{
    return base ? new (std::nothrow) CPtrPocket1MltProperty(base) : nullptr;
}

CPtrDevicePreparationParts* CPtrPocket1MltInstanceFactory::CreateDevicePreparationParts()
{
    return new (std::nothrow) CPtrPocket1MltDevicePreparationParts;
}

}   // namespace posprinter
