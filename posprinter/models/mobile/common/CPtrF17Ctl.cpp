/*
 * Runs a mobile receipt printer from opening to printing: it builds the parts, initialises and
 * checks the device at claim time, and then serves direct commands, paper layouts, mark feeds,
 * buzzer and battery requests. The claim steps build on each other, so the property store, command
 * builder and options must exist before any command is put together, and a switch write has to be
 * waited out before the next exchange. Values learnt on the way (cutter, code page, battery mode,
 * layout) go into the property store, where later calls read them. The last layout set is also
 * kept as a shared record, so that a new set-up can send it again. Leaves change the behaviour
 * through their part set, and the 42-column ones add one more command after initialisation.
 */
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/mobile/common/MobileLayout.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "posprinter/models/mobile/common/CPtrF17InstanceFactory.h"
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelInfo.h"
#include "posprinter/models/mobile/common/CPtrF17LabelOptions.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "posprinter/models/shared/MarkStatus.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"
#include "posprinter/models/mobile/common/CPtrF17Rotate.h"
#include "printerkit/mobile/BatteryExchange.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "posshared/COposRegistry.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace posprinter {

namespace f17parts {
// Constant initialisation makes these sets ready before any dynamic initialiser runs. The leaf
// template binds to them by reference, so each must stay one object for the whole program.
const F17Parts kF17{F17Parts::Store::Family, false};
const F17Parts kAnk{F17Parts::Store::Ank, false};
const F17Parts kMlt{F17Parts::Store::Mlt, false};
const F17Parts kMode42C{F17Parts::Store::Family, true};
const F17Parts kMode42CAnk{F17Parts::Store::Ank, true};
const F17Parts kMode42CMlt{F17Parts::Store::Mlt, true};
const F17Parts kLabelAnk{F17Parts::Store::Label, false};
}   // namespace f17parts

namespace {

using namespace plat::opos;

constexpr LONG kCutFormPartial = 34;
constexpr LONG kOptionFont = 1001;
constexpr LONG kInfoTypeCutter = 3, kInfoModelName = 9, kInfoFont = 13, kCapKanji = 11;
constexpr LONG kStateItemGoing[] = {4, 7, 8};
constexpr LONG kStateItemReady = 6, kStateItemBack = 5;
constexpr DWORD kReplyWaitMs = 5000, kPhaseOneCapMs = 5000, kPollMs = 500, kSettleMs = 50;
constexpr size_t kLeadingZeros = 64;

constexpr PTR_DATA_INFO kInitialRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
constexpr PTR_DATA_INFO kSwitchRecord{-1, -2, 1, f17id::LongOutputBit | 0x208, -1, 0, 0x310, 0};
constexpr PTR_DATA_INFO kMotionUnitsRecord{0, -2, 1, 0x208, -1, 0, 0x321, 0};

constexpr LONG kStateClaimedEnabled = 6, kBuzzerFirst = 48, kBuzzerLast = 58;
constexpr PTR_DATA_INFO kBuzzerRecord{-2, -2, 1, 0x08, -1, 0, 0x350, 0};

constexpr LONG kTakeUp = 1, kCutter = 2, kCurrentTop = 4, kNextTop = 8;
constexpr LONG kStateItemLabelWaiting = 42, kMarkStatusReply = 6, kLayoutReply = 6;
constexpr PTR_DATA_INFO kMarkFeedRecord{0, -2, 1, f17id::MarkFeedBit | 0x6, -1, 0, 0x321, 0};
constexpr PTR_DATA_INFO kMarkStatusRecord{0, -2, 1, 0x08, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kLayoutRecord{-2, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr PTR_DATA_INFO kLayoutRequestRecord{-2, -2, 1, 0x08, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kLayoutAgainRecord{-2, -2, 1, 0x208, -1, 0, 0x320, 0};
constexpr LONG kStatisticsPeelerValue = 273;

using posshared::fail;

// Looks up one text value under the device's registry key. The value is queried only after the key
// has opened, and *found is true only when both steps worked, so callers test it before they use
// the text.
std::string deviceString(const std::u16string& deviceKey, const char* name, bool* found)
{
    posshared::COposRegistry reg;
    std::string value;
    *found = reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString(name, value) == posshared::kRegOk;
    return value;
}

}   // namespace

CPtrF17Ctl::~CPtrF17Ctl() = default;
CPtrF17Mode42CCtl::~CPtrF17Mode42CCtl() = default;

// Gives null when memory runs out, which InitClass turns into OPOS_E_ILLEGAL. Parts() is virtual,
// so this must run after construction for a leaf to get its own set.
CPtrBaseInstanceFactory* CPtrF17Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrF17InstanceFactory(Parts()); }

// Folds a missing options store and a failed read into -1, so a caller has one value to test for
// "not configured".
LONG CPtrF17Ctl::Option(LONG id) const
{
    LONG value = -1;
    if (!m_options || m_options->GetOption(id, &value) != 0) value = -1;
    return value;
}

// The group name is compared with its letter case here. A device without a GroupID, or with one
// spelt "PTRS_W", gets the 10000 ms wait; the exact "Ptrs_W" gets 30000 ms.
DWORD CPtrF17Ctl::RestartWaitMs() const
{
    bool found = false;
    const std::string group = deviceString(m_deviceName, "GroupID", &found);
    return found && group == "Ptrs_W" ? kRestartWaitGroupWMs : kRestartWaitMs;
}

// ---- parts

LONG CPtrF17Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    // Callers may pass no ext; the dummy lets the rest of the method write through the pointer
    // without testing it.
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    *ext = 0;
    // Each part is made only when it is still absent, so a call repeated after a failure goes on
    // from the part that failed and keeps the earlier ones.
    if (!m_factory) m_factory = CreateInstanceFactory();
    if (!m_factory) return OPOS_E_ILLEGAL;
    if (!m_property) {
        if (!(m_property = m_factory->CreateProperty(m_propertyTemplate))) return OPOS_E_ILLEGAL;
        // The multilingual stores keep their Unicode function off.
        if (!Multilingual()) m_property->SetUnicodeFunction(m_unicodeMode);
        m_property->ReadRegistrySettings(deviceKey);
    }
    // The command builder and the options both receive the address of m_property, so the property
    // store has to be in place first.
    if (!m_rcmd && !(m_rcmd = m_factory->CreateRcmd(&m_property))) return OPOS_E_ILLEGAL;
    if (!m_options && !(m_options = m_factory->CreateOptions(deviceKey, &m_property))) return OPOS_E_ILLEGAL;
    // Must follow the creation of the options: before that Option() would give -1 and the
    // configured battery mode would be stored as 0.
    const LONG batteryMode = Option(f17id::OptionBatteryMode);
    SetProperty(pid::BatteryMode, batteryMode == -1 ? 0 : batteryMode, 0);
    return CPtrCommonCtl::InitClass(deviceKey, ext);
}

// ---- claim

LONG CPtrF17Ctl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    // The whole opening sequence is gathered in one buffer and sent once, so these commands reach
    // the printer in this order within a single output.
    DeviceSetup setup = Setup();
    CStringEx b(char(0), static_cast<int>(kLeadingZeros));
    b.Append(setup.Command(cmd::SelectPrinter));
    b.Append(setup.Command(cmd::Recover));
    // ESC @ goes in only when the state reports item 6 as exactly 1; with no state object, or any
    // other answer, the printer keeps its present settings.
    if (m_state && m_state->IsState(kStateItemReady, 0) == 1) b.Append(setup.Command(cmd::Initialise));
    if (Property(pid::StatusRequests) & 0x1000) b.Append(setup.Command(cmd::GsParenB));
    b.Append(setup.Command(cmd::AsbEnable));
    LONG r = setup.Send(b, kInitialRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    // Bit 0x1 of StatusRequests decides whether the claim waits for the automatic status just
    // enabled. Without that bit, or without a state object, the method goes straight on to the
    // battery.
    if ((Property(pid::StatusRequests) & 0x1) && m_state) {
        // Messages are pumped during the wait, so the owning thread is not frozen for up to 5000
        // ms.
        const DWORD w = CPtrMisc::WaitWithMessages(m_state->GetActiveHandle(), kReplyWaitMs,
                                                   static_cast<UINT>(m_pumpLow), static_cast<UINT>(m_pumpHigh),
                                                   m_dropInput, m_ownerThread, TRUE, m_dropInput);
        // A timeout, a failed wait and any result other than the signalled handle all end the
        // claim with the same no-reply code.
        if (w != WAIT_OBJECT_0) {
            *ext = OPOS_EX_NO_REPLY;
            return OPOS_E_ILLEGAL;
        }
    }
    // The battery: the state takes the "7E" reply while its handling asks for it.
    if ((r = mobile::ExchangeBattery(*m_io, m_state, mobile::BatteryHandling::Applied, nullptr, ext)) != OPOS_SUCCESS)
        return r;
    // Images come after the initialisation has been answered. The first failing step ends the
    // method with its own result, so the later ones are not tried on a printer that has just
    // refused one.
    if ((r = SyncNvImageList(ext)) != OPOS_SUCCESS) return r;
    if ((r = ResendDownloadImages(0, ext)) != OPOS_SUCCESS) return r;
    if ((r = ResendDownloadImages(1, ext)) != OPOS_SUCCESS) return r;
    PauseUnlessStopped(kSettleMs);
    return OPOS_SUCCESS;
}

// Reads each setting first and writes only on a difference, because a switch write costs a restart
// of the printer.
LONG CPtrF17Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG on = 0, changed = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        // The width calls below reuse *ext, so the restart mark is saved here. For example, a
        // switch write leaving 1 followed by a matching width leaving 0 still reports 1 at the
        // end.
        changed = *ext;
    }
    // The paper width the printer keeps, written when the configured one differs.
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperWidth(width, ext)) != OPOS_SUCCESS) return r;
    *ext = changed != 0 || *ext != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrF17Ctl::WriteMemorySwitch(LONG* ext)
{
    *ext = 0;
    // With the MemorySwitch property at 0 nothing is written and the call succeeds with ext 0, so
    // CheckDeviceSettings sees no restart from it.
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2));
    // Takes the port for this exchange. Both ways out below must give it back, the failed send as
    // well as the finished wait.
    m_io->PrepareReply(kExclusiveOn, 1);
    // The printer restarts as soon as it takes the write, often before the send is reported: its
    // going away then counts as sent, and the wait below sees it go and come back.
    LONG r = setup.SendRestarting(b, kSwitchRecord, ext);
    if (r != OPOS_SUCCESS) {
        m_io->PrepareReply(kExclusiveOff, 1);
        return r;
    }
    // The port is released only after the wait, whatever its result, so no other output falls into
    // the restart. The result is held in r for that reason.
    r = WaitForPrinterReady(RestartWaitMs(), ext);
    m_io->PrepareReply(kExclusiveOff, 1);
    return r;
}

// Works in two phases on one clock: first it watches for the printer to go away, then it polls
// until it is back. Without the first phase the state from before the restart could be taken for
// the return.
LONG CPtrF17Ctl::WaitForPrinterReady(DWORD timeoutMs, LONG* ext)
{
    *ext = 0;
    if (!m_state) return OPOS_E_ILLEGAL;
    // Item 5 is enough for a device without a group and for "Ptrs_W". A device in another group
    // with MemorySwitch set must reach item 6, the ready state.
    LONG target = kStateItemBack;
    bool found = false;
    const std::string group = deviceString(m_deviceName, "GroupID", &found);
    if (found && group != "Ptrs_W")
        target = Property(pid::MemorySwitch) != 0 ? kStateItemReady : kStateItemBack;
    const std::uint64_t start = plat::clock().nowMs();
    const auto elapsed = [&] { return plat::clock().nowMs() - start; };
    // Half the timeout, capped at 5000 ms: a wait of 10000 or 30000 gives 5000, a wait of 6000
    // gives 3000. This leaves at least half of the total for the return.
    const DWORD phaseOne = std::min<std::uint64_t>(timeoutMs / 2, kPhaseOneCapMs);
    // Any one of the items 4, 7 and 8 counts as the printer having gone, so phase one ends at the
    // first of them.
    const auto going = [&] {
        for (LONG item : kStateItemGoing)
            if (m_state->IsState(item, 0) == 1) return true;
        return false;
    };
    while (elapsed() < phaseOne && !going()) PauseUnlessStopped(kPollMs);
    // Reached also when no going item was seen, since a short restart can fall between two polls
    // 500 ms apart. The elapsed time still runs from the start of phase one.
    for (;;) {
        if (elapsed() >= timeoutMs) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        // When item 5 is the target, item 6 is accepted too, so a printer that is already ready at
        // the poll does not run into the timeout.
        if (m_state->IsState(target, 0) == 1 ||
            (target == kStateItemBack && m_state->IsState(kStateItemReady, 0) == 1))
            break;
        PauseUnlessStopped(kPollMs);
    }
    *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrF17Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    if (Multilingual()) return VerifyMultilingual(model, ext);
    const LONG r = CPtrCommonCtl::VerifyDevice(model, ext);
    if (r != OPOS_SUCCESS) return r;
    // Runs only after a successful verification; the multilingual branch above makes the same call
    // itself.
    ApplyAutoCutter();
    return OPOS_SUCCESS;
}

LONG CPtrF17Ctl::VerifyMultilingual(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    // With InfoKind 0 no information is read at all, so the code page, the character set and the
    // cutter properties stay as they were.
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    // Item 8, the maker text and the model id; no firmware comparison.
    const LONG r = CheckPrinterIdentity(Setup(), *info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string text;
    // The name itself is not used further; the read counts for its result, which the font read
    // below replaces when it takes place.
    last = info->GetInfoString(kInfoModelName, text);
    if (Property(pid::CapCharacterSet) == kCapKanji) {
        std::string font;
        // A failed font read leaves the code page alone but does not stop the method: the
        // character set and the cutter are still applied, and the failure is returned at the end.
        last = info->GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS) SelectMultilingualCodePage(font);
    }
    if (Property(pid::ReapplyCharacterSet) != 0) {
        if (m_property) m_property->ApplyExtendedFontCharacterSet();
    } else {
        ApplyDefaultCharacterSet();
    }
    ApplyAutoCutter();
    return last;
}

// A missing information object or a failed read counts as no cutter. In that case only the
// capability is cleared, and the cut form keeps its earlier value.
void CPtrF17Ctl::ApplyAutoCutter()
{
    LONG cutter = 0;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info || info->GetInfoNumber(kInfoTypeCutter, &cutter) != OPOS_SUCCESS) cutter = 0;
    if (cutter != 0) {
        SetProperty(stid::CapRecPapercut, 1, 0);
        SetProperty(stid::Cutter, kCutFormPartial, 0);
    } else {
        SetProperty(stid::CapRecPapercut, 0, 0);
    }
}

void CPtrF17Ctl::InitDefaultOptions()
{
    CPtrCommonCtl::InitDefaultOptions();
    // Must follow the common defaults, which would otherwise have the last word. An option that is
    // absent reads as -1 and so gives 0; the verification later replaces this value by what the
    // printer reports.
    SetProperty(stid::CapRecPapercut, Option(f17id::OptionAutoCutter) == 1 ? 1 : 0, 0);
}

void CPtrF17Ctl::ApplyGroupSharing()
{
    // Upper-cases a copy, ASCII letters only, so "Ptrs_B" and "ptrs_b" both match and m_groupId
    // keeps its spelling.
    std::u16string group = m_groupId;
    for (auto& c : group)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (group == u"PTRS_B") SetProperty(pid::ClearBufferOnError, 0);
}

// ---- DirectIO

LONG CPtrF17Ctl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    *ext = 0;
    // A null data pointer becomes pattern 0, which lies outside 48 to 58 and is refused by the
    // range check there instead of being dereferenced.
    if (command == 1000) return SoundBuzzerPattern(data ? *data : 0, ext);
    if (command == 1100) {
        // The battery bits are written through data, so unlike the buzzer this command cannot do
        // without the pointer.
        if (!data) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
        return GetBatteryStatus(data, ext);
    }
    if (command == 700) return SetPaperLayout(text, ext);
    if (command == 701) return GetPaperLayout(text, ext);
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

// Corrects the common answer by keeping its lowest bit alone for 2 and 3: 2 becomes 0 and 3
// becomes 1, while 4 and 5 pass unchanged.
LONG CPtrF17Ctl::GetOfflineStatus(LONG* data, BSTR* text, LONG* ext)
{
    const LONG r = CPtrCommonCtl::GetOfflineStatus(data, text, ext);
    // The printers have no slip: its offline item says nothing here.
    if (r == OPOS_SUCCESS && (*data == 2 || *data == 3)) *data &= 1;
    return r;
}

// ---- the paper layout

LONG CPtrF17Ctl::CheckLayoutState() { return CheckState(kStateClaimedEnabled); }

void CPtrF17Ctl::OnPaperLayoutSet(const PaperLayoutRef& layout)
{
    // The cast gives null for absent parts or parts of another class, and the layout then stays
    // with the control alone.
    if (auto* parts = dynamic_cast<CPtrF17DevicePreparationParts*>(m_preparationParts)) parts->SetPaperLayout(layout);
}

LONG CPtrF17Ctl::LayoutToTenths(LONG value, LONG mapMode, LONG dpi) const
{
    return mobile::UnitsToTenths(value, mapMode, dpi);
}

LONG CPtrF17Ctl::ValidatePaperLayout(const PaperLayoutInfo* layout)
{
    return mobile::ValidateReceiptPaperLayout(layout, mobile::kF17ReceiptLayoutRules, false);
}

// Both arguments are ignored: the width follows from the part set, so a narrower paper does not
// change it here.
LONG CPtrF17Ctl::GetPrintWidthForPaper(LONG, LONG) { return Parts().mode42c ? 546 : 576; }

// Everything that can be refused is checked before the printer is sent anything, and properties
// and the remembered layout change only after the send succeeded. A failed call therefore leaves
// the previous layout in force.
LONG CPtrF17Ctl::SetPaperLayout(BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckLayoutState(); r != OPOS_SUCCESS) return r;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    // A null or empty text becomes an empty list, which the count check below refuses.
    const std::string list = text && *text ? plat::encode(CP_ACP, std::u16string(*text)) : std::string();
    LONG v[8] = {};
    if (mobile::SplitNumberList(list, ',', v, 8) != 8) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    const LONG mapMode = Property(pid::MapMode), dpi = Property(stid::DpiX, 0);
    // Index 0 is the layout kind, a code and not a length, so the conversion starts at 1. It must
    // come before the validation, which gets its lengths in tenths of a millimetre.
    for (int i = 1; i < 7; ++i) v[i] = LayoutToTenths(v[i], mapMode, dpi);
    auto layout = std::make_shared<PaperLayoutInfo>();
    layout->layoutType = v[0];
    layout->distance1 = v[1];
    layout->distance2 = v[2];
    layout->distance3 = v[3];
    layout->distance4 = v[4];
    layout->distance5 = v[5];
    layout->paperWidth = v[6];
    if (const LONG r = ValidatePaperLayout(layout.get()); r != OPOS_SUCCESS) return fail(ext, r, badArgument(3));
    if (m_pageMode[0] && m_pageMode[0]->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    layout->printWidth = GetPrintWidthForPaper(layout->layoutType, layout->paperWidth);
    CStringEx bytes;
    if (auto* builder = dynamic_cast<CPtrF17Rcmd*>(m_rcmd)) builder->MakePaperLayout(bytes, layout.get());
    if (const LONG r = m_io->OutputCommand(bytes, kLayoutRecord, ext); r != OPOS_SUCCESS) return r;
    const LONG flags = Property(stid::PaperMode, 0);
    // Bit 0 of the paper mode is clear for kind 48 and set for any other, the other bits being
    // kept. With flags 3, kind 48 gives 2 and kind 49 gives 3.
    SetProperty(stid::PaperMode, layout->layoutType == 48 ? flags & ~1 : flags | 1, 0);
    SetProperty(stid::PaperLayoutCode, layout->layoutType, 0);
    SetProperty(f17id::PaperWidthTenths, layout->paperWidth, 0);
    // The move empties layout, so the properties above have to be set first. From here the control
    // and the preparation's parts share one record, which must not be altered in place.
    PaperLayoutRef kept = std::move(layout);
    OnPaperLayoutSet(kept);
    m_paperLayout = std::move(kept);
    return OPOS_SUCCESS;
}

LONG CPtrF17Ctl::GetPaperLayout(BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckLayoutState(); r != OPOS_SUCCESS) return r;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, 0, 0);
    request.Append(m_rcmd->GetCommand(LayoutRequestId(), 0, 0));
    CStringEx reply;
    if (const LONG r = AskPrinter(request, kLayoutReply, kLayoutRequestRecord, kReplyWaitMs, &reply, ext);
        r != OPOS_SUCCESS)
        return r;
    PaperLayoutInfo layout;
    bool inDots = false;
    // A reply that is not a whole layout reply answers nothing rather than defaults.
    if (!mobile::ParsePaperLayoutReply(reply, Property(pid::MapMode), Property(stid::DpiX, 0), &layout,
                                       &inDots, LayoutReplyMetricShortcut()))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    // With a null text pointer the printer is still asked and its reply checked, but nothing is
    // handed back.
    if (text) {
        const std::string formatted = mobile::FormatPaperLayout(layout);
        const std::u16string value(formatted.begin(), formatted.end());
        // The caller's old string is freed just before its replacement, after every check has
        // passed, so a failing call leaves it valid. The new string belongs to the caller.
        SysFreeString(*text);
        *text = SysAllocString(value.c_str());
    }
    return OPOS_SUCCESS;
}

LONG CPtrF17Ctl::SetupDevice(LONG* ext)
{
    LONG r = CPtrCommonCtl::SetupDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    // The local copy of the reference keeps the record alive through the send, even if another
    // layout is set meanwhile. Before the first layout it is null and nothing is sent.
    if (const PaperLayoutRef layout = m_paperLayout; layout && m_io) {
        CStringEx bytes;
        if (auto* builder = dynamic_cast<CPtrF17Rcmd*>(m_rcmd)) builder->MakePaperLayout(bytes, layout.get());
        if ((r = m_io->OutputCommand(bytes, kLayoutAgainRecord, ext)) != OPOS_SUCCESS) return r;
    }
    if (Property(f17id::PeelerPresent) != 0 && m_statistics) {
        m_statistics->SetAttribute(statid::PaperCutCount, kStatisticsPeelerValue);
        m_statistics->SetAttribute(statid::FailedPaperCutCount, kStatisticsPeelerValue);
    }
    return OPOS_SUCCESS;
}

// ---- MarkFeed

LONG CPtrF17Ctl::CheckMarkStatus(LONG type, LONG* ext)
{
    // Uses m_rcmd without a test; MarkFeed has already refused a missing one before it calls this.
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, 0, 0);
    request.Append(m_rcmd->GetCommand(MarkStatusRequestId(), 0, 0));
    CStringEx reply;
    if (const LONG r = AskPrinter(request, kMarkStatusReply, kMarkStatusRecord, kReplyWaitMs, &reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // True only when the state answers exactly 0. A missing state object or an unknown answer
    // counts as a label possibly waiting.
    const bool noLabelWaits = m_state && m_state->IsState(kStateItemLabelWaiting, 0) == 0;
    return MarkFeedRefused(reply, type, noLabelWaits) ? fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE) : OPOS_SUCCESS;
}

LONG CPtrF17Ctl::MarkFeed(LONG type, LONG* ext)
{
    *ext = 0;
    // Exactly one feed type is allowed per call: a combination such as 3 (take-up and cutter) is
    // refused, although the values are single bits.
    if (type != kTakeUp && type != kCutter && type != kCurrentTop && type != kNextTop)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // The capability uses the same bits as the types. A value of 5 permits types 1 and 4 and
    // refuses 2 and 8.
    if ((Property(stid::CapRecMarkFeed, 0) & type) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const bool peelMode = Property(f17id::PeelMode) == 1;
    if (peelMode && type == kTakeUp && m_rotate[0] && m_rotate[0]->IsSideways())
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const CStringEx bytes = m_rcmd->GetCommand(cmd::MarkFeed, 0, type);
    // Collecting and queueing both return before the mark-status request and the idle check,
    // because nothing goes to the printer at this moment. Those checks concern only the direct
    // send at the end.
    if (m_transaction[0] && m_transaction[0]->IsInTransaction()) {
        // Once a take-up feed for the peeler is in the transaction, any further feed of whatever
        // type is refused, and the collected data stays as it is.
        if (m_peelPending) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        m_transaction[0]->AddData(bytes, kMarkFeedRecord);
        if (Property(f17id::PeelerPresent) == 1 && peelMode && type == kTakeUp) m_peelPending = true;
        return OPOS_SUCCESS;
    }
    if (Property(pid::AsyncMode)) {
        if (m_async) m_async->AddJob(bytes, kMarkFeedRecord);
        return OPOS_SUCCESS;
    }
    if (type == kCurrentTop || type == kNextTop || peelMode)
        if (const LONG r = CheckMarkStatus(type, ext); r != OPOS_SUCCESS) return r;
    // An output still in progress gives OPOS_E_BUSY here, so a direct feed does not overtake it.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(bytes, kMarkFeedRecord, ext);
}

LONG CPtrF17Ctl::SoundBuzzerPattern(LONG pattern, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kStateClaimedEnabled); r != OPOS_SUCCESS) return r;
    if (pattern < kBuzzerFirst || pattern > kBuzzerLast) return fail(ext, OPOS_E_EXTENDED, badArgument(2));
    // ESC ( A carries its parameter length low byte first: 04 00 stands for the four bytes after
    // it. Pattern 50 is sent as 0x32, and the range check above guarantees that it fits one byte.
    // A change to the parameters needs the length changed too.
    const char bytes[] = {0x1B, 0x28, 0x41, 0x04, 0x00, 0x30, static_cast<char>(pattern & 0xFF), 0x01, 0x0A};
    return m_io->OutputCommand(CStringEx(bytes, static_cast<int>(sizeof bytes)), kBuzzerRecord, ext);
}

LONG CPtrF17Ctl::GetBatteryStatus(LONG* bits, LONG* ext)
{
    *bits = 0;
    *ext = 0;
    if (const LONG r = CheckState(kStateClaimedEnabled); r != OPOS_SUCCESS) return r;
    CStringEx reply;
    // Asks with AskedOnly and takes the reply back for decoding, while the claim asks with Applied
    // and passes no buffer for it.
    if (const LONG r = mobile::ExchangeBattery(*m_io, m_state, mobile::BatteryHandling::AskedOnly, &reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // The battery mode stored by InitClass selects how the reply is read; any value other than 1
    // counts as the ordinary mode.
    if (!mobile::BatteryStatusBits(reply, Property(pid::BatteryMode) == 1, bits))
        return fail(ext, OPOS_E_ILLEGAL, 0);
    return OPOS_SUCCESS;
}

// ---- the multilingual leaves

void ApplyF17MultilingualFont(CPtrBaseProperty& property, const std::string& fontName)
{
    // Works on the property store alone, without a control object, so any owner of one can apply
    // the same font rules.
    const FontChoice choice = ChooseFontCodePage(FontNames::Multilingual, fontName);
    if (choice.keepsCodePage) {
        property.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        return;
    }
    // A value of -1 means the font says nothing about GB18030, and the flag keeps its present
    // value.
    if (choice.gb18030 != -1) property.SetPropertyNumber(pid::Gb18030, choice.gb18030, -1, 1);
    property.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    property.ReplaceMultiByteCodePage(choice.codePage);
}

void CPtrF17Ctl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (!Multilingual() || !m_property) return;
    ApplyF17MultilingualFont(*m_property, fontName);
}

void CPtrF17Ctl::OnOpenHook()
{
    // Needs the options made by InitClass; without them, or with MultilingualFont at 0, the code
    // page waits for the font name read at verification.
    if (!Multilingual() || Property(pid::MultilingualFont) == 0 || !m_options) return;
    std::u16string option;
    m_options->GetOptionString(kOptionFont, option);
    const std::string font = plat::encode(CP_ACP, option);
    // These three names turn the single-byte mode on and leave the code page alone, and only "THAI
    // 1 PASS" sets the one-pass flag. Any other name goes through the font table, which may
    // replace the code page.
    if (font == "THAI 3 PASS" || font == "VIETNAMESE" || font == "THAI 1 PASS") {
        SetProperty(pid::ThaiOnePass, font == "THAI 1 PASS" ? 1 : 0);
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(font);
}

// ---- the 42-column leaves

LONG CPtrF17Mode42CCtl::InitializeDevice(LONG* ext)
{
    // The base must finish first: the ESC @ it may send resets the motion units, so units sent
    // earlier would be lost.
    const LONG r = CPtrF17Ctl::InitializeDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    return SendMotionUnits(ext);
}

LONG CPtrF17Mode42CCtl::SendMotionUnits(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    // Sets both the horizontal and the vertical unit to 1/203 inch, so a distance of 203 units in
    // a later command is one inch.
    printerkit::compact::AppendMotionUnits(b, 203);
    return setup.Send(b, kMotionUnitsRecord, ext);
}

}   // namespace posprinter
