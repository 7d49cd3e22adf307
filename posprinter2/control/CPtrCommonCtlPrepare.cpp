// The claim road's device preparation: the printer synchronised, initialised, checked and set up
// in the claim (and again by the recovery and the resumption after a firmware operation), the
// offline-execution setting, the serial number and the device-information file, and the two
// buffer operations the output and the recovery use. What the enable road does alike are the
// steps of output/CPtrServicePreparationParts.h, called here with this road's differences.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/output/PtrCommandIds.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace pid = printerkit::pid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
using printerkit::PTR_DATA_INFO;

namespace {

// Station indexes as the command builder and the output records take them. The receipt is 0; -1
// stands in a record for no particular station, as in ClearPrinterBuffer.
constexpr LONG kDevice = -1, kReceipt = 0;

// Bits of the StatusRequests property. InitializeDevice waits for the printer to become active
// only with the first, and adds the GsParenB command only with the second.
constexpr LONG kStatusBack = 0x1, kStatusGsParenB = 0x1000;

// Reply exchanges of the port part.
constexpr LONG kReplyNone = 0, kReplyIdentity = 2, kReplyRealtime = 4, kReplyHeader = 6;

// Port properties: 2 the port's state (0 usable), 7 the buffer clear sent at once.
constexpr LONG kPortState = 2, kPortImmediate = 7;

// The four records differ only in their first and seventh fields, so a change to any other field
// probably belongs in all of them.
constexpr PTR_DATA_INFO kClaimCommandRecord{-1, -2, 1, 520, -1, 0, 80, 0};
constexpr PTR_DATA_INFO kClaimRequestRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kSetupRecord{-2, -2, 1, 520, -1, 0, 800, 0};
constexpr PTR_DATA_INFO kFlushRecord{-1, -2, 1, 520, -1, 0, 16, 0};

// Limits each wait for a reply, and also the wait for the active handle in InitializeDevice.
constexpr DWORD kReplyWaitMs = 5000;
// How long the answer to a zero block is looked for after the block was sent.
constexpr DWORD kClearedAnswerMs = 1000;
constexpr DWORD kClearPollMs = 20, kClearLimitMs = 5000, kClearSettleMs = 1000;
// One block of zero bytes: it completes whatever command the printer was receiving.
constexpr size_t kZeroBlock = 61440;
// The zeros in front of the initialisation, for a command the printer is still receiving.
constexpr size_t kInitialZeros = 64;
// The printer's answer to DLE DC4 8.
constexpr BYTE kClearedHeader[] = {'7', '%'};
// IOCtl gets this name by its size in bytes, terminator included: 17 characters and the NUL, two
// bytes each, make the 36 that the assertion holds.
constexpr char16_t kCustomValue12Name[] = u"QV.CustomValue.12";
static_assert(sizeof kCustomValue12Name == 36);
constexpr DWORD kStoreNumber = 0x6007000E;
// The setting-12 reply "7", 0x27, "1", "2", 0x1F, value: the value's index.
constexpr size_t kSetting12Value = 5;

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

bool contains(const CStringEx& bytes, const BYTE (&what)[2])
{
    // Written as i + 1 < size rather than i < size - 1, because the unsigned subtraction would
    // wrap on an empty reply. Replies of zero or one byte never match.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == what[0] && bytes[i + 1] == what[1]) return true;
    return false;
}

}   // namespace

printerkit::DeviceSetup CPtrCommonCtl::ClaimSetup() const
{
    // A new setup is built from the control's current members at each call, so a caller must not
    // keep one across a change to m_info, the message range or the device name.
    printerkit::DeviceSetupParts p =
        printerkit::CommonSetupParts(m_property, m_options, m_rcmd, m_io, m_state, m_statistics);
    p.info = m_info;
    // The steps drop the NV images the printer lost from the control's bookkeeping.
    p.images = const_cast<printerkit::BookkeptImages*>(&m_bookkeptImages);
    p.deviceKey = m_deviceName;
    p.groupId = m_group;
    p.pumpLow = m_peekLow;
    p.pumpHigh = m_peekHigh;
    p.dropInput = m_removeKey;
    p.ownerThread = m_appThread;
    p.imageIds = printerkit::kServiceBSetupImageIds;
    p.freeRequestIds = printerkit::kServiceBFreeRequestIds;
    return printerkit::DeviceSetup(std::move(p));
}

// Returns 1 once the printer has answered and 0 if the port is unusable or the printer stays
// silent. A short status probe comes first; only when it goes unanswered are the large zero blocks
// sent.
LONG CPtrCommonCtl::SynchronizePrinter()
{
    if (!m_io || !m_rcmd) return 0;
    // Starts at a value other than 0, so a property call that writes nothing still counts as a
    // port that is not usable.
    LONG portState = 2000;
    if (m_io->GetPortProperty(kPortState, &portState) != OPOS_SUCCESS || portState != 0) return 0;
    CStringEx probe = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    probe.Append(m_rcmd->GetCommand(cmd::RealtimeStatus, kReceipt, 0));
    // The reply is announced before the request is sent, so that an answer arriving at once finds
    // the exchange open.
    m_io->PrepareReply(kReplyRealtime, 1);
    LONG ext = 0;
    // A failed send skips the wait, which could only run out its five seconds.
    bool answered = m_io->OutputCommand(probe, kClaimCommandRecord, &ext) == OPOS_SUCCESS &&
        m_io->WaitForReply(kReplyWaitMs) == 0;
    CStringEx counted, header, realtime;
    m_io->GetReplies(counted, header, realtime);
    m_io->PrepareReply(kReplyNone, 0);
    if (answered && !realtime.empty()) return 1;

    // One block made once and sent as often as needed: the zeros, then ESC = 1 and DLE DC4 8.
    CStringEx block;
    block.resize(kZeroBlock, 0);
    block.Append(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt));
    block.Append(m_rcmd->GetCommand(cmd::ClearBuffers, kReceipt, 0));
    // The limit is in bytes sent. With a limit of 100000 the first block, a little over 61440
    // bytes, stays below it and a second goes out; the two together pass 122880, so without an
    // answer the loop ends with 0. Even a limit of 0 lets one block go.
    const long long limit = m_displayImageLimit;
    const auto cleared = [&] {
        m_io->GetReplies(counted, header, realtime);
        return contains(header, kClearedHeader);
    };
    for (long long sent = 1;; ++sent) {
        // The result of the send is not looked at: only the printer's answer decides. A failed
        // send still counts towards the limit, so the loop ends on a dead port too.
        m_io->OutputCommand(block, kClaimCommandRecord, &ext);
        // The answer comes after the send's report: it is looked for a bounded time.
        const std::uint64_t start = plat::clock().nowMs();
        while (!cleared() && plat::clock().nowMs() - start < kClearedAnswerMs) Pause(kClearPollMs);
        // Looked at once more, because the polling loop can also end by time, with the answer
        // arriving just then.
        if (cleared()) return 1;
        if (static_cast<long long>(block.size()) * sent > limit) return 0;
    }
}

// Sends the whole start sequence as one block, waits for the printer to report itself if status is
// in use, then restores what the control knows about it: NV images, stored device information and
// registered bitmaps. The first failing step ends the method with its code, except the serial
// number, whose absence is tolerated.
LONG CPtrCommonCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    // Comes before the block is built, because the choice between the two ASB commands below asks
    // the state about offline execution.
    if (const LONG r = PrepareOfflineExecution(ext); r != OPOS_SUCCESS) return r;
    const LONG status = Property(pid::StatusRequests);
    CStringEx b;
    b.resize(kInitialZeros, 0);
    b.Append(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::Recover, kReceipt));
    if (m_state->IsState(6, 0) == 1) b.Append(m_rcmd->GetCommand(cmd::Initialise, kReceipt));
    b.Append(InitialisationAddition());
    if (status & kStatusGsParenB) b.Append(m_rcmd->GetCommand(cmd::GsParenB, kReceipt));
    // GS a 255 and FS ( e as 0x10002 asks; the builder leaves out what the printer does not take.
    b.Append(
        m_rcmd->GetCommand(m_state->IsOfflineExecution() ? cmd::AsbEnableAll : cmd::AsbEnable, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::PaperSensorsStop, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::PaperSensorsEnd, kReceipt));
    if (const LONG r = m_io->OutputCommand(b, kClaimCommandRecord, ext); r != OPOS_SUCCESS) return r;
    // A timeout and a failed wait both count as no reply. The wait must follow the output, since
    // the block carries the command that turns the status reports on.
    if ((status & kStatusBack) && WaitForSingleObject(m_state->GetActiveHandle(), kReplyWaitMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG r = SyncNVImageList(ext); r != OPOS_SUCCESS) return r;
    std::string serial;
    // Without a serial number no file is looked up, and m_deviceInfo goes on as it stands; if it
    // is not valid, VerifyDevice asks the printer instead.
    if (ReadSerialNumber(&serial) == 1) LoadDeviceInfoFile(serial);
    ApplyDeviceInfo(m_deviceInfo);
    return SendRegisteredBitmaps(kReceipt, ext);
}

// Does nothing and reports success unless the device's registry key holds a nonzero
// OfflineExecutionDevice. Otherwise it asks the printer for setting 12, enables offline execution
// if the value is '1', and hands the value on through IOCtl.
LONG CPtrCommonCtl::PrepareOfflineExecution(LONG* ext)
{
    *ext = 0;
    posshared::COposRegistry reg;
    DWORD offline = 0;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceName).c_str(), 0) != posshared::kRegOk ||
        reg.QueryDword("OfflineExecutionDevice", &offline) != posshared::kRegOk || offline == 0)
        return OPOS_SUCCESS;
    // Checked only after the registry, so a device without the setting is not refused here for a
    // lacking part.
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    request.Append(m_rcmd->GetCommand(cmd::CustomValue12Request, kReceipt, 0));
    // The port is held from the request to the reply, so no other object sharing it sends between.
    m_io->PrepareReply(kExclusiveOn, 0);
    m_io->PrepareReply(kReplyHeader, 1);
    // Both failure exits close the reply exchange and then give the port back. An exit that
    // skipped the second step would leave the port held against the other objects sharing it.
    if (const LONG r = m_io->OutputCommand(request, kClaimCommandRecord, ext); r != OPOS_SUCCESS) {
        m_io->PrepareReply(kReplyNone, 0);
        m_io->PrepareReply(kExclusiveOff, 0);
        return r;
    }
    if (m_io->WaitForReply(kReplyWaitMs) != 0) {
        m_io->PrepareReply(kReplyNone, 0);
        m_io->PrepareReply(kExclusiveOff, 0);
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    m_io->PrepareReply(kExclusiveOff, 0);
    CStringEx counted, reply, realtime;
    m_io->GetReplies(counted, reply, realtime);
    // A reply that ends before the value carries no setting: nothing is enabled or handed on.
    if (reply.size() <= kSetting12Value) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // The value is a character, not a number. For the reply 7, 0x27, 1, 2, 0x1F, 1 the byte at
    // index 5 is '1', so the setting is enabled and the number stored is 49.
    const BYTE value = reply[kSetting12Value];
    if (value == '1') m_state->EnableOfflineExecutionSetting();
    LONG stored = value;
    DWORD returned = 0;
    return m_io->IOCtl(kStoreNumber, kCustomValue12Name, sizeof kCustomValue12Name, &stored, sizeof stored,
                       &returned);
}

LONG CPtrCommonCtl::ReadSerialNumber(std::string* serial)
{
    // Cleared first, so every return of 0 leaves an empty string and never an earlier serial
    // number.
    serial->clear();
    if (!m_io || !m_rcmd) return 0;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    request.Append(m_rcmd->GetCommand(cmd::PrinterIdRequest, kReceipt, 6));
    m_io->PrepareReply(kReplyIdentity, 1);
    LONG ext = 0;
    if (m_io->OutputCommand(request, kClaimRequestRecord, &ext) != OPOS_SUCCESS ||
        m_io->WaitForReply(kReplyWaitMs) != 0) {
        m_io->PrepareReply(kReplyNone, 0);
        return 0;
    }
    CStringEx identity, header, realtime;
    m_io->GetReplies(identity, header, realtime);
    m_io->PrepareReply(kReplyNone, 0);
    // "_", the serial number, NUL.
    if (identity.size() <= 2) return 0;
    // Drops the leading "_" and the closing NUL: the five bytes "_", "A", "B", "C", NUL give
    // "ABC". A reply of two bytes holds no serial number and was refused above.
    serial->assign(identity.begin() + 1, identity.end() - 1);
    return 1;
}

void CPtrCommonCtl::LoadDeviceInfoFile(const std::string& serial) { steps::LoadDeviceInfoFile(serial, m_deviceInfo); }

// The parameter is taken by value, because InitializeDevice passes m_deviceInfo itself: the copy
// keeps the move assignment from having its own target as its source.
void CPtrCommonCtl::ApplyDeviceInfo(DEVICE_INFO info)
{
    m_deviceInfo = std::move(info);
    // A record that is not valid is still stored, but the paper width, the Thai settings and the
    // information part keep their values.
    if (!m_deviceInfo.valid) return;
    m_paperWidthIndex = m_deviceInfo.paperWidthIndex;
    m_thaiType = m_deviceInfo.thaiLangType;
    m_hasThai = m_deviceInfo.hasThaiLang;
    auto* info2 = dynamic_cast<CPtrCommonInfo*>(m_info);
    if (!info2) return;
    const DEVICE_INFO& d = m_deviceInfo;
    const std::pair<LONG, LONG> numbers[] = {{1, d.deviceId}, {13, d.typeId}, {4, d.firmId}};
    // The first refused value ends the method before MarkRead, so the information part is marked
    // as read only when all three numbers and all five texts were taken.
    for (const auto& [id, value] : numbers)
        if (info2->SetInfoNumber(id, value) != OPOS_SUCCESS) return;
    const std::pair<LONG, const std::string*> texts[] = {{6, &d.firmVersion},
                                                         {7, &d.manufactureName},
                                                         {8, &d.deviceName},
                                                         {9, &d.serialNumber},
                                                         {10, &d.multiLingualFont}};
    for (const auto& [id, text] : texts)
        if (info2->SetInfoString(id, *text) != OPOS_SUCCESS) return;
    info2->MarkRead();
}

// Checks the printer's identity, from the stored information if InitializeDevice found some and
// otherwise by asking, then applies the character set. With an InfoKind of 0 both are skipped.
// otherModel, which may be null, is set to kSameModel on every path; a failed check shows in the
// return value.
LONG CPtrCommonCtl::VerifyDevice(LONG* otherModel, LONG* ext)
{
    *ext = 0;
    if (otherModel) *otherModel = kSameModel;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    printerkit::DeviceSetup setup = ClaimSetup();
    const steps::IdentityRead read = m_deviceInfo.valid ? steps::IdentityRead::Cached : steps::IdentityRead::Ask;
    if (const LONG r = steps::CheckIdentity(setup, m_info, m_property, read, ext); r != OPOS_SUCCESS) return r;
    if (Property(pid::ReapplyCharacterSet) != 0) {
        if (m_property) m_property->ApplyExtendedFontCharacterSet();
    } else {
        ApplyDefaultCharacterSet();
    }
    return OPOS_SUCCESS;
}

// Last step of the preparation. It relies on the m_deviceInfo that InitializeDevice left and
// empties it at the end, so it must run after VerifyDevice, which reads the same record.
LONG CPtrCommonCtl::SetupDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    const CStringEx b = InitialSettingBytes(ClaimSetup());
    if (const LONG r = m_io->OutputCommand(b, kSetupRecord, ext); r != OPOS_SUCCESS) return r;
    // Statistics that cannot start do not fail the setup: the two capabilities are withdrawn
    // instead, and the separate ext keeps that error from the caller.
    LONG statisticsExt = 0;
    if (StartStatistics(&statisticsExt) != 0) {
        SetProperty(PIDX_CapStatisticsReporting, 0);
        SetProperty(PIDX_CapUpdateStatistics, 0);
    }
    m_state->SetState(5, 0);
    // Set only after the settings went out. Until then ClearPrinterBuffer refuses with
    // OPOS_EX_NOT_READY when the printer is in error.
    m_state->EnableInitialized();
    // Valid information came with the record already, so the file is written only when there was
    // none. This test must stand before the reset on the next line.
    if (!m_deviceInfo.valid) SaveDeviceInfoFile();
    m_deviceInfo = DEVICE_INFO{};
    return OPOS_SUCCESS;
}

CStringEx CPtrCommonCtl::InitialSettingBytes(const printerkit::DeviceSetup& setup)
{
    return steps::InitialSettings(setup);
}

LONG CPtrCommonCtl::StartStatistics(LONG* ext)
{
    *ext = 0;
    return steps::StartStatistics(m_statistics, m_info);
}

void CPtrCommonCtl::SaveDeviceInfoFile() { steps::SaveDeviceInfoFile(m_info, m_paperWidthIndex, m_thaiType, m_hasThai); }

LONG CPtrCommonCtl::ReadCustomValue7(LONG* hasThai, LONG* type, LONG* ext)
{
    *hasThai = 0;
    *type = 0;
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    return steps::ReadCustomValue7(setup, *m_io, IsThai1PassDevice() != 0, hasThai, type, ext);
}

// The setup is a temporary, but it works on the control's own image bookkeeping through a pointer,
// so what it drops stays dropped.
LONG CPtrCommonCtl::SyncNVImageList(LONG* ext) { return ClaimSetup().SyncNvImageList(ext); }

LONG CPtrCommonCtl::SendRegisteredBitmaps(LONG stationIndex, LONG* ext)
{
    return ClaimSetup().ResendDownloadImages(stationIndex, ext);
}

// Makes up the bytes the port part still counts as owed, so that the printer can finish a command
// cut short, and then clears its buffer. With 300 owed, 300 zeros go out ahead of the clear
// command.
LONG CPtrCommonCtl::FlushPrinterInput(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const LONG owed = m_io->GetDummySize();
    // Also keeps a negative count from becoming a huge size in the cast below.
    if (owed <= 0) return OPOS_SUCCESS;
    CStringEx b;
    b.resize(static_cast<size_t>(owed), 0);
    b.Append(m_rcmd->GetCommand(cmd::ClearBuffers, kReceipt, 0));
    if (const LONG r = m_io->OutputCommand(b, kFlushRecord, ext); r != OPOS_SUCCESS) return r;
    // Reset only after a successful send; after a failure the debt stands and the next call pays
    // it.
    m_io->SetDummySize(0);
    return OPOS_SUCCESS;
}

// Clears the printer only while it is in an error state, then waits for the error to go. It also
// works unclaimed, by claiming the port for the length of the call.
LONG CPtrCommonCtl::ClearPrinterBuffer(LONG* ext)
{
    *ext = 0;
    if (Property(pid::StatusRequests) == 0) return NotSupported(ext);
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    const bool temporary = Property(PIDX_Claimed) == 0;
    if (temporary && m_io->Claim(1000) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
    // Every exit after the claim has to call this. It does nothing when the control held the claim
    // already; otherwise pending output is removed before the port is released.
    const auto giveBack = [&] {
        if (!temporary) return;
        m_io->RemoveOutput(1, -1);
        m_io->Release();
    };
    const auto inError = [&] { return m_state->IsState(0, 0) == 1 || m_state->IsState(1, 0) == 1; };
    if (!inError()) {
        giveBack();
        return OPOS_SUCCESS;
    }
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    b.Append(Property(pid::ClearBufferOnError) == 1 ? m_rcmd->GetCommand(cmd::ClearBuffers, kReceipt, 0)
                                                    : m_rcmd->GetCommand(cmd::Recover, kReceipt));
    if (m_state->IsRecovering() == 1 || m_state->IsInitialized() == 0) {
        giveBack();
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // The current station may be -2, which the record for this command does not use; it becomes
    // -1.
    LONG station = GetCurrentStation();
    if (station == -2) station = kDevice;
    LONG immediate = 0;
    m_io->GetPortProperty(kPortImmediate, &immediate);
    // The seventh field is 16, or 4112 (16 with 4096 added) when the port reports the immediate
    // clear. If the property cannot be read, immediate stays 0 and 16 is used.
    const PTR_DATA_INFO record{station, -2, 1, 6, -1, 0, immediate == 1 ? 4112 : 16, 0};
    if (const LONG r = m_io->OutputCommand(b, record, ext); r != OPOS_SUCCESS) {
        giveBack();
        return r;
    }
    const std::uint64_t start = plat::clock().nowMs();
    while (plat::clock().nowMs() - start < kClearLimitMs) {
        if (!inError()) {
            // The error state is gone, but the port is kept one more second before it is given
            // back.
            Pause(kClearSettleMs);
            giveBack();
            return OPOS_SUCCESS;
        }
        Pause(kClearPollMs);
    }
    giveBack();
    // The error outlasted the five seconds. The command itself was sent, so ext stays as the
    // output left it.
    return OPOS_E_FAILURE;
}

}   // namespace posprinter2
