// The control's core DirectIO handlers: raw data, error recovery, the switches for bitmaps,
// barcodes, fonts, the slip and page mode, the NV image deletion and the offline status.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "posshared/COposRegistry.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PortExclusive.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

// The station the builder makes device commands for (it builds nothing for "no station").
constexpr LONG kDeviceCommands = 0;
// These indexes select a station's properties and its entry in m_rotate, m_transaction and
// m_pageMode. They differ from the OPOS codes below: the slip is 1 here but 4 there, so a code
// must be mapped before it is used as an index.
constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;
// The OPOS station codes PageModeStation holds.
constexpr LONG kOposReceipt = 2, kOposSlip = 4;
constexpr LONG kOptionBmpDownload = 11, kOptionBmpRaster = 12, kOptionCode128Type = 23;
// The highest key a deletion accepts. Keys run from 0 to this value, and -1 is let through
// separately.
constexpr LONG kLastNvKey = 8836;
// Slip state items: waiting for insertion, ejecting; the offline item of a station.
constexpr LONG kSlipWaitingInsertion = 36, kSlipEjecting = 37, kOfflineItem = 9;
// Port property 1000: the flag DirectIO 301 sets on a network port.
constexpr LONG kPortNetworkFlag = 1000;
// Output records of raw data and of an NV deletion.
constexpr LONG kRawControl = 0x10000000, kRawOptions = 0x310;
constexpr LONG kNvDeleteControl = 0x208, kNvDeleteOptions = 0x350;

// A value of the device's key below "\ServiceOPOS".
bool deviceString(const std::u16string& deviceKey, const char* name, std::string& value)
{
    posshared::COposRegistry reg;
    // The device name is converted to the ANSI code page because the registry class takes narrow
    // strings. If the key does not open, the query is not made and value keeps what it held.
    return reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString(name, value) == posshared::kRegOk;
}

using posshared::fail;

// A null pointer reads as 0, so handlers that accept 0 treat a missing argument as 0, while
// SetDirectIO2000Value, which accepts 1 or 2, refuses it.
LONG value(const LONG* data) { return data ? *data : 0; }

}   // namespace

// Clears a recoverable error of the printer and waits, at most 5 s, for it to go; a port claimed
// only for this is given back.
LONG CPtrCommonCtl::RecoverFromError(LONG*, BSTR*, LONG* ext)
{
    if (Property(pid::StatusRequests) == 0) return NotSupported(ext);
    // Remembers whether the port was already claimed, so that giveBack undoes only a claim made
    // here.
    const bool claimed = Property(PIDX_Claimed, -2) != 0;
    if (!claimed && m_io->Claim(1000) != 0) return fail(ext, OPOS_E_ILLEGAL, 0);
    // Every exit after the claim must call this. It does nothing when the port was claimed before
    // the call; otherwise it removes output while the port is still held and then releases it.
    auto giveBack = [&] {
        if (claimed) return;
        m_io->RemoveOutput(1, -1);
        m_io->Release();
    };
    // Looks at state item 0 of stations 0 and 1. Only the value 1 counts as an error, so any other
    // answer reads as no error.
    auto errorShown = [&] { return m_state->IsState(0, 0) == 1 || m_state->IsState(1, 0) == 1; };
    // With no error showing there is nothing to clear, so the call succeeds without sending
    // anything.
    if (!errorShown()) {
        giveBack();
        return 0;
    }
    CStringEx bytes = m_rcmd->GetCommand(49, kDeviceCommands);
    // Both commands share one buffer and go out in a single output call. The second is 109 when
    // ClearBufferOnError is 1, otherwise 96.
    bytes.Append(m_rcmd->GetCommand(Property(pid::ClearBufferOnError) == 1 ? 109 : 96, kDeviceCommands));
    CPtrBaseSetting* setting = m_io->GetSetting();
    LONG station = setting ? setting->GetSelectedStation() : -2;
    // Both a missing setting object and a selected station of -2 end up as -1 in the record.
    if (station == -2) station = -1;
    LONG both = 0;
    // The longer option value needs a successful read and a value of 1. If the property cannot be
    // read, 0x10 is used.
    const LONG options = m_io->GetPortProperty(7, &both) == 0 && both == 1 ? 0x1010 : 0x10;
    PTR_DATA_INFO r;
    r.Station = station;
    r.SecondStation = -2;
    r.Rotation = 1;
    r.Control = 6;
    r.OutputId = -1;
    r.Options = options;
    // This test comes after the claim, so the refusal has to give the port back too.
    if (m_state->IsRecovering() || !m_state->IsInitialized()) {
        giveBack();
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    if (const LONG rc = m_io->OutputCommand(bytes, r, ext); rc != 0) {
        giveBack();
        return rc;
    }
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
    // a current value of 0x10 give 0x20, or 32 ms.
    while (GetTickCount() - start < 5000) {
        PauseUnlessStopped(20);
        if (!errorShown()) {
            // The port is kept for a further pause once the error has gone, and only then given
            // back. This pause is not part of the 5000 ms limit.
            PauseUnlessStopped(1000);
            giveBack();
            return 0;
        }
    }
    giveBack();
    return fail(ext, OPOS_E_FAILURE, 0);
}

LONG CPtrCommonCtl::ShowSetupSheet(LONG* data, BSTR*, LONG*)
{
    if (!data) return 0;
    // Works in two calls: 0 is answered by writing 1 into data, and a call with 1 opens the
    // dialog. Other values and a null pointer succeed without effect.
    if (*data == 0)
        *data = 1;
    else if (*data == 1 && m_options)
        m_options->ShowSetupDialog();
    return 0;
}

LONG CPtrCommonCtl::SetBitmapMethod(LONG* data, BSTR*, LONG* ext)
{
    if (Property(stid::CapBitmap, 0) == 0 && Property(pid::CapSlpBitmap, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    const LONG flags = value(data);
    if (flags < 0 || flags > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // The stations' bits are combined, so support on either one is enough. With bits of 0x08, a
    // value of 1 passes and 2 is not supported.
    const LONG bits = Property(stid::Bitmap, 0) | Property(stid::Bitmap, 1);
    if (((flags & 0x01) && !(bits & 0x08)) || ((flags & 0x02) && !(bits & 0x02))) return NotSupported(ext);
    if (m_options) {
        // Both options are written each time, so choosing one method turns the other off: 1 gives
        // download on and raster off, 2 the reverse, and 0 turns both off.
        m_options->SetOption(kOptionBmpDownload, flags & 0x01, 0);
        m_options->SetOption(kOptionBmpRaster, (flags & 0x02) ? 1 : 0, 0);
    }
    return 0;
}

LONG CPtrCommonCtl::SetCode128Type(LONG* data, BSTR*, LONG* ext)
{
    // Refused only when neither station can print barcodes; one capable station is enough.
    if (Property(stid::CapBarCode, 0) == 0 && Property(stid::CapBarCode, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    const LONG n = value(data);
    if (n < 0 || n > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_options) m_options->SetOption(kOptionCode128Type, n, 0);
    return 0;
}

LONG CPtrCommonCtl::RejectSlipCommand(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // This handler never succeeds. State and argument errors are reported first; a valid request
    // then fails with a code that depends on whether the slip station is present.
    return fail(ext, OPOS_E_ILLEGAL, Property(pid::CapSlpPresent, 1) ? OPOS_EX_NO_CAPABILITY : 100002);
}

LONG CPtrCommonCtl::SetDirectIO1600Value(LONG* data, BSTR*, LONG* ext)
{
    const LONG f = Property(pid::MultiTone);
    if (f == 0) return NotSupported(ext);
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // Only switching on needs bit 0x01. With MultiTone at 0x02, 0 is accepted and 1 is not
    // supported.
    if (n == 1 && !(f & 0x01)) return NotSupported(ext);
    SetProperty(pid::MultiToneOutput, n);
    return 0;
}

LONG CPtrCommonCtl::SetDirectIO2000Value(LONG* data, BSTR*, LONG* ext)
{
    if (Property(pid::CapSlpPresent, 1) == 0) return fail(ext, OPOS_E_ILLEGAL, 100002);
    if (Property(printerkit::pid::SlipPaperOption) == 0) return NotSupported(ext);
    // Tested before the argument, so while item 21 of station 1 is set even an invalid value is
    // answered with the wrong mode code.
    if (m_state && m_state->IsState(21, 1) == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG n = value(data);
    if (n != 1 && n != 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    SetProperty(printerkit::pid::SlipPaperType, n);
    return 0;
}

LONG CPtrCommonCtl::SendRawData(LONG*, BSTR* text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    CStringEx bytes;
    if (ConvertDirectIoText(text, bytes) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Empty data succeeds here, before the tests for recovery, readiness and a busy control, so it
    // can succeed even when the printer is not ready.
    if (bytes.empty()) return 0;
    if (m_state && m_state->IsRecovering()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckPrinterReady(-2, ext); rc != 0) return rc;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    RefreshSharedSettings();
    const PTR_DATA_INFO info = OutputRecord(-2, kRawControl, kRawOptions);
    // The mark is set before the output call and taken back here only if that call fails.
    m_io->MarkDirectIO();
    if (const LONG rc = m_io->OutputCommand(bytes, info, ext); rc != 0) {
        m_io->ClearDirectIO();
        return rc;
    }
    // The journal copy is made only after the output call has succeeded, and only if the current
    // station is the receipt. It carries empty statistics.
    if (JournalSharing() && GetCurrentStation() == kReceipt)
        m_io->StoreJournal(bytes, info, PTR_STATS_INFO{});
    return 0;
}

LONG CPtrCommonCtl::SetSlipFullMode(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG features = Property(stid::Paper, kSlip);
    // Needs bit 0x20 together with at least one of 0x40 and 0x80: 0x60 passes, while 0x20 or 0xC0
    // alone does not.
    if (!(features & 0x20) || !(features & 0xC0)) return NotSupported(ext);
    // The mode may not change while a slip is awaited or ejected, or during sideways printing, a
    // transaction or page mode. A helper object that does not exist counts as not busy.
    const bool busy = (m_state &&
                       (m_state->IsState(kSlipWaitingInsertion, kSlip) == 1 ||
                        m_state->IsState(kSlipEjecting, kSlip) == 1)) ||
        (m_rotate[kSlip] && m_rotate[kSlip]->IsSideways()) ||
        (m_transaction[kSlip] && m_transaction[kSlip]->IsInTransaction()) ||
        (m_pageMode[kSlip] && m_pageMode[kSlip]->IsPageMode());
    if (busy) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    // The property is the inverse of the argument: 0 sets it to 1, and 1 sets it to 0. After a
    // call with 1, SetDirectIO180Value refuses the slip as not supported.
    SetProperty(stid::CapSlpFullslip, n == 0 ? 1 : 0, kSlip);
    return 0;
}

LONG CPtrCommonCtl::SetDirectIO180Value(LONG* data, BSTR*, LONG* ext)
{
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    LONG i = 0;
    // Maps the OPOS code to a station index, 2 to 0 and 4 to 1. Any other value means no usable
    // page mode station and is refused.
    switch (Property(pid::PageModeStation)) {
    case kOposReceipt: i = kReceipt; break;
    case kOposSlip:
        if (Property(stid::CapSlpFullslip, kSlip) == 0) return NotSupported(ext);
        i = kSlip;
        break;
    default: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    }
    if (Property(stid::PageAreaSelectable, i) == 0) return NotSupported(ext);
    // The area index may change only outside page mode on the chosen station.
    if (m_pageMode[i] && m_pageMode[i]->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    SetProperty(stid::PageAreaIndex, n, i);
    return 0;
}

LONG CPtrCommonCtl::SetDirectIO1700Value(LONG* data, BSTR*, LONG* ext)
{
    if (Property(pid::CapSlpPresent, kSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (Property(stid::SlipRotateFont, kSlip) == 0) return NotSupported(ext);
    // The font index stays fixed while the slip is printing sideways, and this is tested before
    // the argument.
    if (m_rotate[kSlip] && m_rotate[kSlip]->IsSideways())
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    SetProperty(stid::RotateFontIndex, n, kSlip);
    return 0;
}

LONG CPtrCommonCtl::SetMultilingualFontMode(LONG* data, BSTR*, LONG* ext)
{
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    // Both properties must be non-zero, even for switching the mode off.
    if (Property(pid::ThaiAllowed) == 0 || Property(pid::ThaiOnePass) == 0) return NotSupported(ext);
    SetProperty(pid::OnePassThai, n);
    // The next output sends every station's character settings again, in the new font mode.
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    return 0;
}

// 0 neither station offline, 1 the receipt, 2 the slip, 3 both; 4 a mechanical or cutter error;
// 5 not known.
LONG CPtrCommonCtl::GetOfflineStatus(LONG* data, BSTR*, LONG* ext)
{
    // Here data receives the result, so a null pointer is refused instead of being read as 0.
    if (!data) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (m_state->IsOfflineExecution() != 1) return NotSupported(ext);
    LONG errorExt = 0;
    const LONG error = m_state->CheckError(&errorExt);
    if (error == OPOS_SUCCESS) {
        // The stations' offline items are known only when the printer answers its real-time
        // status request while offline.
        const CStringEx request = m_rcmd->GetCommand(cmd::RealtimeStatus, kDeviceCommands, 0);
        // The request is built only to ask whether the printer would answer it offline; this
        // handler does not send it. Without that answer the result is 5.
        if (m_state->IsOfflineExecutionCommand(CoreBytes(request.begin(), request.end())) == 1) {
            const bool receipt = m_state->IsState(kOfflineItem, kReceipt) == 1;
            // The stations add up as bits: the slip alone gives 2, and both give 3. A state other
            // than 1 counts as not offline.
            const bool slip = m_state->IsState(kOfflineItem, kSlip) == 1;
            *data = (receipt ? 1 : 0) | (slip ? 2 : 0);
        } else {
            *data = 5;
        }
    } else {
        // The result is 4 only for these two codes, and not when the error is OPOS_E_NOHARDWARE,
        // which gives 5 whatever the extended code. The handler itself still returns success.
        const bool machine = errorExt == OPOS_EX_CUTTER || errorExt == OPOS_EX_MECHANICAL;
        *data = error != OPOS_E_NOHARDWARE && machine ? 4 : 5;
    }
    return 0;
}

LONG CPtrCommonCtl::SetNetworkPortFlag(LONG*, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    std::string port;
    bool readable = deviceString(m_deviceName, "Port", port);
    // For such a name the real port is read from PhysicalPort, and if that value is missing the
    // call ends as not supported.
    if (readable && port.compare(0, 6, "QVPORT") == 0)
        readable = deviceString(m_deviceName, "PhysicalPort", port);
    // The text may stand anywhere in the name but its case must match: "ETHERNET" passes, "COM1"
    // does not.
    if (!readable || (port.find("NET") == std::string::npos && port.find("WIR") == std::string::npos))
        return NotSupported(ext);
    return m_io->SetPortProperty(kPortNetworkFlag, 1) == 0 ? 0 : fail(ext, OPOS_E_FAILURE, 0);
}

LONG CPtrCommonCtl::DeleteNvImage(LONG* data, BSTR*, LONG* ext)
{
    const LONG i = NvStation();
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!(Property(stid::Bitmap, i) & 0x10)) return NotSupported(ext);
    const LONG key = value(data);
    // The control's own image lists are changed only after the deletion has gone out successfully,
    // so a failed call leaves them as they were.
    const LONG rc = DeleteNvGraphics(i, key, ext);
    if (rc != 0) return rc;
    if (m_nvInfo) m_nvInfo->RemoveImages(key);
    if (m_registeredBitmaps) m_registeredBitmaps->RemoveNVBitmaps(key);
    return 0;
}

LONG CPtrCommonCtl::DeleteNvGraphics(LONG i, LONG key, LONG* ext)
{
    // Accepts -1 and 0 to 8836; -2 and 8837 are refused before the printer is touched.
    if (key != -1 && (key < 0 || key > kLastNvKey)) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_state && m_state->IsRecovering()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckPrinterReady(i, ext); rc != 0) return rc;
    return SendNvDeletion(i, key, OutputRecord(-2, kNvDeleteControl, kNvDeleteOptions), ext);
}

// As DeleteNvGraphics, for the set-up steps: no recovery or readiness test, and no station
// settings in front.
LONG CPtrCommonCtl::DeleteNvGraphicsDirect(LONG i, LONG key, LONG* ext)
{
    if (key != -1 && (key < 0 || key > kLastNvKey)) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    PTR_DATA_INFO info = OutputRecord(-2, kNvDeleteControl, kNvDeleteOptions);
    // The record is otherwise the one an ordinary deletion uses; only the station is replaced.
    info.Station = -1;
    return SendNvDeletion(i, key, info, ext);
}

LONG CPtrCommonCtl::SendNvDeletion(LONG i, LONG key, const PTR_DATA_INFO& info, LONG* ext)
{
    // The select command goes in front of the deletion in the same buffer, so both are sent in one
    // output call.
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(cmd::DeleteNvGraphics, i, key));
    m_io->PrepareReply(kExclusiveOn, 0);
    const LONG rc = m_io->OutputCommand(bytes, info, ext);
    // The result is held in rc so that exclusive use ends after a failed output as well.
    m_io->PrepareReply(kExclusiveOff, 0);
    // Adds one per successful call, whatever the key.
    if (rc == 0) CountStatistics(statid::NVRAMWriteCount, 1);
    return rc;
}

LONG CPtrCommonCtl::DeleteDownloadImages(LONG i, LONG* ext)
{
    // The last argument is 1 for the receipt and 2 for any other station. No state or readiness is
    // tested here, so that is left to the caller.
    const CStringEx bytes = m_rcmd->GetCommand(cmd::DeleteDownloadGraphics, i, i == kReceipt ? 1 : 2);
    m_io->PrepareReply(kExclusiveOn, 0);
    const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-2, 6, 0x321), ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    return rc;
}

LONG CPtrCommonCtl::NvStation()
{
    const LONG i = GetCurrentStation();
    // A current station is used as it is. Only for -1 does the search run, receipt first and then
    // slip; the journal is the fallback and is not tested for presence.
    if (i != -1) return i;
    if (Property(stid::CapPresent, kReceipt)) return kReceipt;
    if (Property(pid::CapSlpPresent, kSlip)) return kSlip;
    return kJournal;
}

}   // namespace posprinter
