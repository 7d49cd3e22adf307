#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/compact/common/CPtrPocketState.h"
#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"
#include "posprinter2/models/shared/MultiFontOutput.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "posshared/Refusal.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kReceipt = 0;

// Non-zero: the printer's paper-width setting is checked at enabling and written when not made.
// Options of the family table: DeviceID, OptionPaperIndex, OptionNearEndSensorInstallation,
// DistanceBetweenHeadCutter, OptionEnablePaperTab, OptionCutterCmdType.
constexpr LONG kOptionPaperIndex = 5;
// 0x4002A with and without the paper tab (bit 0).
constexpr LONG kSettingsWithTab = 17, kSettingsPlain = 16;
// The cutter command types by the option's bits 2, 1 and 0.
constexpr LONG kCutterByBit2 = 52, kCutterByBit1 = 34, kCutterByBit0 = 33;

// The paper widths the setting writes: 58 mm for an odd digit of value 112, else 80 mm.
constexpr LONG kNarrowPaperMm = 58, kWidePaperMm = 80;
// Value 112 and 113 as the standard printers answer them: "_", the value's character, NUL.
constexpr size_t kStandardReplySize = 3;
// Command 121's argument for UTF-8.
constexpr LONG kUtf8 = 1;

constexpr LONG kReplyInfo = 2;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
constexpr LONG kPortResume = 4;

constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kResetWriteRecord{-1, -2, 1, 520, -1, 0, 784, 0};
constexpr PTR_DATA_INFO kPrintDataRecord{0, -2, 1, 520, -1, 0, 801, 0};

constexpr LONG kSensorStatusCommand = 2100;

using posshared::fail;

mobile::PaperWidthSwitchForm switchForm(compact::PaperWidthRead read)
{
    return read == compact::PaperWidthRead::Wide ? mobile::PaperWidthSwitchForm::A
                                                 : mobile::PaperWidthSwitchForm::B;
}

}   // namespace

CPtrCompactFamilyCtl::CPtrCompactFamilyCtl(CSoBase* owner, CCommonProperty* baseProperty,
                                           ::COposEvent* events, const CompactControlForm& form)
    : CPtrCommonCtl(owner, baseProperty, events), m_form(form)
{}

// ---- the enabling's steps

LONG CPtrCompactFamilyCtl::ReadPrinterSettings(LONG* ext)
{
    // Value 113 and the setting first, the paper width after them.
    if (Standard()) return CPtrCommonCtl::ReadPrinterSettings(ext);
    *ext = 0;
    const bool readsWidth = m_form.paperWidth != compact::PaperWidthRead::NotRead;
    LONG index = m_paperWidthIndex, hasThai = m_hasThai, type = m_thaiType;
    // Non-zero when the printer restarted for the setting: the claim initialises it again.
    LONG restarted = 0;
    if (!m_deviceInfo.valid) {
        if (readsWidth)
            if (const LONG r = ReadMemorySwitch8(&index, ext); r != OPOS_SUCCESS) return r;
        LONG on = 0;
        if (const LONG r = ReadMemorySwitch1(&on, ext); r != OPOS_SUCCESS) return r;
        if (on == 0) {
            if (const LONG r = EnableMemorySwitch1(ext); r != OPOS_SUCCESS) return r;
            restarted = *ext;
        }
        if (const LONG r = ReadCustomValue7(&hasThai, &type, ext); r != OPOS_SUCCESS) return r;
    }
    if (readsWidth) ApplyPaperWidthIndex(index);
    ApplyThaiLanguage(hasThai, type);
    CopyThaiLanguageSetting();
    *ext = restarted;
    return OPOS_SUCCESS;
}

LONG CPtrCompactFamilyCtl::ReadMemorySwitch8(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (Standard()) {
        if (!(Property(stid::Paper, kReceipt) & 0x1)) return OPOS_SUCCESS;
        CStringEx reply;
        if (const LONG r = RequestPrinterInfo(cmd::MemorySwitch8Request, reply, ext); r != OPOS_SUCCESS)
            return r;
        *index = reply[1] == '1' ? 1 : 0;
        return OPOS_SUCCESS;
    }
    if (m_form.paperWidth == compact::PaperWidthRead::NotRead) return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    return mobile::ReadPaperWidthSwitch(setup, *m_io, switchForm(m_form.paperWidth),
                                        mobile::ShortPrinterIdReply::Refused, mobile::SwitchAsked::Always,
                                        index, ext);
}

LONG CPtrCompactFamilyCtl::RequestPrinterInfo(LONG commandId, CStringEx& reply, LONG* ext)
{
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    CStringEx asked = setup.Command(commandId);
    // The standard builders ask value 112 only while the paper is read at enabling (0x4002A bit
    // 0); the setting still needs the printer's paper, and a request the printer cannot answer
    // would fail every enabling: it is asked whatever the bit says.
    if (asked.empty() && commandId == cmd::MemorySwitch8Request)
        printerkit::compact::UserSettingRequest(asked);
    request.Append(asked);
    // A failed send disarms the reply kind as a time-out does.
    if (const LONG r = setup.Query(request, kRequestRecord, kReplyInfo, printerkit::Exclusive::No,
                                   printerkit::DeviceSetup::Buffer::Counted, reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // "_", the value's character, NUL.
    if (Standard() ? reply.size() != kStandardReplySize : reply.size() <= 2)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    return OPOS_SUCCESS;
}

DWORD CPtrCompactFamilyCtl::SettingRestartWait() const
{
    if (!Standard()) return kSettingRestartWaitMs;
    std::string group;
    return DeviceString("GroupID", group) && group == "Ptrs_E" ? kStandardRestartWaitGroupEMs
                                                                : kStandardRestartWaitMs;
}

LONG CPtrCompactFamilyCtl::ReadMemorySwitch1(LONG* on, LONG* ext)
{
    *on = 0;
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    if (const LONG r = RequestPrinterInfo(cmd::MemorySwitchRequest, reply, ext); r != OPOS_SUCCESS) return r;
    *on = reply[1] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrCompactFamilyCtl::EnableMemorySwitch1(LONG* ext)
{
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    if (const LONG r = RequestPrinterInfo(cmd::MemorySwitch8Request, reply, ext); r != OPOS_SUCCESS) return r;
    const bool narrow = Standard() ? reply[1] == '1' : (reply[1] & 0x01) != 0;
    const LONG width = narrow ? kNarrowPaperMm : kWidePaperMm;
    printerkit::DeviceSetup setup = ClaimSetup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2, kReceipt, width));
    m_io->PrepareReply(kExclusiveOn, 1);
    // The printer restarts as soon as it takes the setting, often before the send is reported.
    LONG r = setup.SendRestarting(b, kResetWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitPrinterRestart(SettingRestartWait(), ext);
    // The connection went with the restart: the port holds its output until it is resumed.
    if (r == OPOS_SUCCESS) m_io->SetPortProperty(kPortResume, 0);
    m_io->PrepareReply(kExclusiveOff, 1);
    return r;
}

void CPtrCompactFamilyCtl::ApplyPaperWidthIndex(LONG index)
{
    if (Standard()) {
        CPtrCommonCtl::ApplyPaperWidthIndex(index);
        return;
    }
    SetProperty(stid::LineWidthMax, index, kReceipt);
    ApplyDefaultRecLineChars();
    m_paperWidthIndex = index;
}

LONG CPtrCompactFamilyCtl::InitializeDevice(LONG* ext)
{
    if (const LONG r = CPtrCommonCtl::InitializeDevice(ext); r != OPOS_SUCCESS) return r;
    switch (m_form.motionUnitsSent) {
    case compact::MotionUnitsSent::Never: return OPOS_SUCCESS;
    case compact::MotionUnitsSent::ByPaperIndex:
        return m_motionUnitsPending ? SendMotionUnits(ext) : OPOS_SUCCESS;
    case compact::MotionUnitsSent::AfterInitialize: return SendMotionUnits(ext);
    }
    return OPOS_SUCCESS;
}

CStringEx CPtrCompactFamilyCtl::InitialisationAddition()
{
    if (!m_form.utf8Encoding || !m_rcmd) return {};
    return m_rcmd->GetCommand(cmd::CharacterEncoding, kReceipt, kUtf8);
}

LONG CPtrCompactFamilyCtl::SendMotionUnits(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    printerkit::compact::AppendMotionUnits(b, m_form.motionUnits);
    return m_io->OutputCommand(b, kPrintDataRecord, ext);
}

// ---- the options at open

void CPtrCompactFamilyCtl::ApplyExFontBranch()
{
    auto* store = dynamic_cast<printerkit::CPtrCommonProperty*>(m_property);
    if (store && store->QueryStationExtendedFonts(kReceipt) != 0) {
        ApplyDefaultCharacterSet();
        return;
    }
    ApplyDefaultRecLineChars();
    ApplyDefaultRecLineSpacing();
}

LONG CPtrCompactFamilyCtl::ApplyDefaultOptions()
{
    switch (m_form.defaultOptions) {
    case compact::DefaultOptions::Common: CPtrCommonCtl::ApplyDefaultOptions(); break;
    case compact::DefaultOptions::ExFontBranch: ApplyExFontBranch(); break;
    case compact::DefaultOptions::Compact: ApplyCompactOptions(); break;
    }
    if (m_form.defaultCharacterSet) ApplyDefaultCharacterSetOption(m_options, m_property);
    if (m_form.cutterOption) ApplyCutterOption();
    return OPOS_SUCCESS;
}

LONG CPtrCompactFamilyCtl::OptionOr(LONG id, LONG start) const
{
    LONG value = start;
    if (!m_options || m_options->GetOption(id, &value) != OPOS_SUCCESS) return start;
    return value;
}

void CPtrCompactFamilyCtl::ApplyCompactOptions()
{
    CPtrCommonCtl::ApplyDefaultOptions();
    const LONG paperIndex = OptionOr(kOptionPaperIndex, -1);
    SetProperty(pid::ModelId, OptionOr(pid::ModelId, 0));
    SetProperty(PIDXPtr_CapRecNearEndSensor, OptionOr(PIDXPtr_CapRecNearEndSensor, 0) != 0 ? 1 : 0, kReceipt);
    // Without a distance the station's own stays: a head-to-cutter distance of 0 would cut
    // through the last printed lines.
    if (const LONG distance = OptionOr(stid::HeadToCutter, 0); distance != 0)
        SetProperty(stid::HeadToCutter, distance, kReceipt);
    // An index the station refuses (the option absent: -1) leaves the paper as it is.
    SetProperty(stid::LineWidthMax, paperIndex, kReceipt);
    if (m_form.motionUnitsSent == compact::MotionUnitsSent::ByPaperIndex)
        m_motionUnitsPending = paperIndex == 1 || paperIndex == 3;
    SetProperty(stid::Paper,
                OptionOr(stid::PaperLayoutSelectable, 0) != 0 ? kSettingsWithTab : kSettingsPlain, kReceipt);
}

void CPtrCompactFamilyCtl::ApplyCutterOption()
{
    const LONG bits = OptionOr(stid::Cutter, 0);
    const LONG type = (bits & 0x4) ? kCutterByBit2
        : (bits & 0x2)             ? kCutterByBit1
        : (bits & 0x1)             ? kCutterByBit0
                                   : 0;
    SetProperty(stid::Cutter, type, kReceipt);
}

// ---- print data

void CPtrCompactFamilyCtl::FilterPrintData(CStringEx& data)
{
    if (m_form.strikeThrough) RemoveStrikeThroughEscapes(data);
}

// ---- DirectIO

LONG CPtrCompactFamilyCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    if (m_form.sensorStatus && command == kSensorStatusCommand) {
        *ext = 0;
        if (!data) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
        return GetSensorStatus(data, ext);
    }
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

LONG CPtrCompactFamilyCtl::GetSensorStatus(LONG* data, LONG* ext)
{
    *data = 0;
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_state) return OPOS_E_ILLEGAL;
    if (const LONG rc = m_state->CheckCondition(0, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
    LONG bit2 = 0, bit3 = 0;
    if (!ReadPocket98Sensors(m_state, &bit2, &bit3)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (bit3)
        *data = -1;
    else if (bit2)
        *data = 1;
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
