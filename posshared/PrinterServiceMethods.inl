// The bodies of PrinterServiceMethods: include in the one source that instantiates them for its
// service (see PrinterServiceMethods.h).
#pragma once

#include "posshared/PrinterServiceMethods.h"
#include "platform/opos/OposConstants.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "posshared/COposRegistry.h"
#include "posshared/PrinterReasons.h"
#include "posshared/SettingReason.h"
#include "posshared/ServiceCall.h"

#include <cstdlib>
#include <mutex>

namespace posshared {

template <typename Self> BSTR PrinterServiceMethods<Self>::GetPropertyString(LONG index)
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    std::u16string text = u"[Error]";
    if (so.m_open && so.m_control) {
        text = so.m_control->GetPropertyString(index);
        if (so.tracing()) so.m_trace->TraceGetProp(Self::GetPropertyName(index), text);
    }
    return plat::com::allocBstr(text);
}

template <typename Self> void PrinterServiceMethods<Self>::SetPropertyNumber(LONG index, LONG value)
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    if (!so.m_open) {
        so.StoreResult(plat::opos::OPOS_E_CLOSED, 0);
        return;
    }
    if (index == plat::opos::PIDX_FreezeEvents) {
        so.Freeze(value);
        so.StoreResult(plat::opos::OPOS_SUCCESS, 0);
        return;
    }
    if (!so.m_control) {
        so.StoreResult(plat::opos::OPOS_E_ILLEGAL, 0);
        return;
    }
    so.m_control->SetPropertyNumber(index, value);
    if (so.tracing()) so.m_trace->TraceSetProp(Self::GetPropertyName(index), value);
}

template <typename Self>
void PrinterServiceMethods<Self>::SetPropertyString(LONG index, const std::string& value)
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    if (!so.m_open || !so.m_control) {
        so.StoreResult(plat::opos::OPOS_E_ILLEGAL, 0);
        return;
    }
    const std::u16string text = plat::decode(CP_ACP, value);
    so.m_control->SetPropertyString(index, text);
    if (so.tracing()) so.m_trace->TraceSetProp(Self::GetPropertyName(index), text);
}

template <typename Self> LONG PrinterServiceMethods<Self>::GetOpenResult()
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    const LONG value = so.m_openResult;
    if (so.tracing()) so.m_trace->TraceGetProp("GetOpenResult", value);
    return value;
}

template <typename Self> LONG PrinterServiceMethods<Self>::COFreezeEvents(LONG freeze)
{
    self().COFreeze(freeze);
    return plat::opos::OPOS_SUCCESS;
}

template <typename Self>
template <typename Op, typename... A>
LONG PrinterServiceMethods<Self>::wrapped(DISPID id, LONG flags, Op op, const A&... args)
{
    return ServiceCall::run(
        self(), rowOf(id), flags,
        [&](LONG& ext) { return op(&ext); }, args...);
}

template <typename Self> LONG PrinterServiceMethods<Self>::CheckCall(LONG flags)
{
    LONG rc = self().CheckState(flags);
    if (rc == plat::opos::OPOS_SUCCESS && !self().m_control)
        rc = self().m_open ? plat::opos::OPOS_E_ILLEGAL : plat::opos::OPOS_E_CLOSED;
    return rc;
}

template <typename Self> LONG PrinterServiceMethods<Self>::finish(LONG rc, LONG ext)
{
    return ServiceCall::finish(self(), rc, ext);
}

template <typename Self> LONG PrinterServiceMethods<Self>::number(LONG index) const
{
    auto* store = cself().m_property;
    if (!store) return 0;
    // Device core A's store names its numbers by property; the other bases' by number.
    if constexpr (requires { store->GetNumber(index); })
        return store->GetNumber(index);
    else
        return store->GetPropertyNumber(index);
}

template <typename Self> void PrinterServiceMethods<Self>::setNumber(LONG index, LONG value)
{
    auto* store = self().m_property;
    if (!store) return;
    if constexpr (requires { store->SetNumber(index, value); })
        store->SetNumber(index, value);
    else
        store->SetPropertyNumber(index, value);
}

template <typename Self> void PrinterServiceMethods<Self>::StoreResult(LONG rc, LONG ext)
{
    setNumber(plat::opos::PIDX_ResultCode, rc);
    setNumber(plat::opos::PIDX_ResultCodeExtended, ext);
}

template <typename Self>
std::optional<LONG> PrinterServiceMethods<Self>::beginOpen(const std::string& deviceClass,
                                                           const std::string& deviceName, IDispatch* control,
                                                           LONG version, std::string& printerName)
{
    using namespace plat::opos;
    Self& so = self();
    const plat::com::DispatchEntry& row =
        Self::dispatchMap()[static_cast<std::size_t>(idOf(kOpenServiceRow) - Self::kFirstRow)];
    setNumber(PIDX_ResultCodeExtended, 0);
    if (so.CheckState(kCheckOpen) == OPOS_SUCCESS) {
        ServiceCall::traceCall(so, row, deviceClass, deviceName, control);
        setNumber(PIDX_ResultCodeExtended, OPOS_E_ILLEGAL);
        setNumber(PIDX_ResultCode, OPOS_SUCCESS);
        return OPOS_SUCCESS;
    }
    setNumber(PIDX_ServiceObjectVersion, version);
    if (so.m_open || so.m_control) {
        so.m_openResult = OPOS_OR_ALREADYOPEN;
        return finish(OPOS_E_ILLEGAL, 0);
    }
    const LONG rc = so.OpenInit(deviceClass.c_str(), deviceName.c_str(), control, 30, 0);
    ServiceCall::traceCall(so, row, deviceClass, deviceName, control);
    if (rc != OPOS_SUCCESS) return finish(rc, 0);
    return readDeviceName(deviceName, printerName);
}

template <typename Self>
std::optional<LONG> PrinterServiceMethods<Self>::readDeviceName(const std::string& logicalName, std::string& name)
{
    using namespace plat::opos;
    COposRegistry reg;
    if (openPrinterDeviceKey(reg, logicalName) == OPOS_SUCCESS) {
        if (reg.QueryString("DeviceName", name) == kRegOk) return std::nullopt;
        traceMissingValue(reg, "DeviceName", ValueKind::Text);
    }
    name.clear();
    return openFailed(OPOS_OR_CONFIG, OPOS_E_NOEXIST, 0);
}

template <typename Self> LONG PrinterServiceMethods<Self>::openFailed(LONG openResult, LONG rc, LONG ext)
{
    self().OpenExit();
    self().m_openResult = openResult;
    return finish(rc, ext);
}

template <typename Self> LONG PrinterServiceMethods<Self>::creationOpenResult(LONG ext)
{
    using namespace plat::opos;
    return ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN;
}

template <typename Self> LONG PrinterServiceMethods<Self>::endOpen(const char16_t* description)
{
    using namespace plat::opos;
    Self& so = self();
    setNumber(PIDX_State, OPOS_S_IDLE);
    if (so.m_property) so.m_property->SetString(PIDX_ServiceObjectDescription, description);
    so.m_open = 1;
    so.m_openResult = 0;
    return finish(OPOS_SUCCESS, 0);
}

template <typename Self>
LONG PrinterServiceMethods<Self>::openService(const std::string& deviceClass, const std::string& deviceName,
                                              IDispatch* control, const char* versionText,
                                              const char16_t* description)
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    std::string printerName;
    if (std::optional<LONG> ended =
            beginOpen(deviceClass, deviceName, control, VersionFromText(versionText), printerName))
        return *ended;
    if (std::optional<LONG> failed = so.openControl(deviceClass, deviceName, control, printerName)) return *failed;
    return endOpen(description);
}

template <typename Self> void PrinterServiceMethods<Self>::closeForGood()
{
    Self& so = self();
    if (so.m_open) so.Close();
    so.DeleteControl();
}

template <typename Self> void PrinterServiceMethods<Self>::DeleteControl()
{
    Self& so = self();
    delete so.m_control;
    so.m_control = nullptr;
}

template <typename Self> LONG PrinterServiceMethods<Self>::VersionFromText(const char* text)
{
    return static_cast<LONG>(std::strtol(text, nullptr, 10));
}

template <typename Self>
std::optional<LONG> PrinterServiceMethods<Self>::beginClaim(DISPID id, LONG timeout, LONG& ext)
{
    using namespace plat::opos;
    Self& so = self();
    ServiceCall::traceCall(so, rowOf(id), timeout);
    LONG rc = CheckCall(kCheckOpen);
    if (rc != OPOS_SUCCESS) return ServiceCall::refuse(so, rc);
    if (number(PIDX_Claimed) != 0) return finish(OPOS_SUCCESS, 0);
    ext = 0;
    rc = so.m_control->Claim(timeout, &ext);
    if (rc != OPOS_SUCCESS) {
        countClaimFailure(rc, ext);
        return finish(rc, ext);
    }
    return std::nullopt;
}

template <typename Self> LONG PrinterServiceMethods<Self>::claimBody(DISPID id, LONG timeout)
{
    using namespace plat::opos;
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    LONG ext = 0;
    if (std::optional<LONG> ended = beginClaim(id, timeout, ext)) return *ended;
    if (!so.claimSetupRuns()) {
        setNumber(PIDX_Claimed, 1);
        return finish(OPOS_SUCCESS, 0);
    }
    return so.claimSetup(timeout, ext);
}

template <typename Self> void PrinterServiceMethods<Self>::countClaimFailure(LONG rc, LONG ext)
{
    using namespace plat::opos;
    if (!(rc == OPOS_E_TIMEOUT || (rc == OPOS_E_ILLEGAL && ext == badArgument(1))))
        self().countCommunicationError();
}

template <typename Self> void PrinterServiceMethods<Self>::dropClaim()
{
    Self& so = self();
    if (!so.m_control) return;
    LONG ignored = 0;
    so.m_control->Release(&ignored);
    so.countCommunicationError();
    so.leaveClaimSetup();
}

template <typename Self> LONG PrinterServiceMethods<Self>::giveUpClaim(LONG rc, LONG ext)
{
    // A step that reported the printer's condition (its cover open) names it, whatever code the
    // claim answers with it.
    if (!printerCondition(ext).empty()) explainClaimStep("the printer's set-up at the claim", rc, ext);
    dropClaim();
    return finish(rc, ext);
}

template <typename Self> LONG PrinterServiceMethods<Self>::realtimeReason(LONG ext)
{
    using namespace plat::opos;
    LONG status = 0;
    if (self().m_control->GetRealtimeStatus(&status) != 0 && status != OPOS_EX_OUTPUT_INCOMPLETE &&
        status != OPOS_EX_NOT_READY)
        return status;
    return ext;
}

template <typename Self> LONG PrinterServiceMethods<Self>::giveUpInitialisation(LONG ext)
{
    ext = realtimeReason(ext);
    const LONG rc = setupFailureCode(ext);
    explainClaimStep("the printer's initialisation", rc, ext);
    return giveUpClaim(rc, ext);
}

template <typename Self> LONG PrinterServiceMethods<Self>::giveUpSettings(LONG rc, LONG ext)
{
    explainClaimStep("the check of the printer's settings", rc, ext);
    return giveUpClaim(plat::opos::OPOS_E_ILLEGAL, plat::opos::OPOS_EX_NOT_READY);
}

template <typename Self> LONG PrinterServiceMethods<Self>::setupFailureCode(LONG ext) const
{
    using namespace plat::opos;
    const bool realtimeError =
        ext == OPOS_EX_UNRECOVERABLE || ext == OPOS_EX_MECHANICAL || ext == OPOS_EX_AUTO_RECOVERABLE;
    return cself().firstSetupClaim() && realtimeError ? OPOS_E_FAILURE : OPOS_E_ILLEGAL;
}

template <typename Self>
template <typename Control>
std::optional<LONG> PrinterServiceMethods<Self>::claimReplacement(Control* old, LONG timeout, LONG& ext)
{
    using namespace plat::opos;
    Self& so = self();
    so.m_control->CopyProperties(old->GetProperty());
    delete old;
    const LONG rc = so.m_control->Claim(timeout, &ext);
    if (rc != OPOS_SUCCESS) {
        countClaimFailure(rc, ext);
        so.leaveClaimSetup();
        return finish(rc, ext);
    }
    if (so.m_control->InitializeDevice(&ext) != OPOS_SUCCESS) {
        so.m_control->GetRealtimeStatus(&ext);   // the new control's status is the reason, whatever it is
        explainClaimStep("the printer's initialisation", setupFailureCode(ext), ext);
        return giveUpClaim(setupFailureCode(ext), ext);
    }
    LONG model = -1;
    if (so.m_control->VerifyDevice(&model, &ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    return std::nullopt;
}

template <typename Self> std::optional<LONG> PrinterServiceMethods<Self>::beginRelease(DISPID id)
{
    using namespace plat::opos;
    ServiceCall::traceCall(self(), rowOf(id));
    const LONG rc = CheckCall(kCheckOpen | kCheckClaimed);
    if (rc == OPOS_E_NOTCLAIMED) return finish(OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
    if (rc != OPOS_SUCCESS) return finish(rc, 0);
    return std::nullopt;
}

template <typename Self> LONG PrinterServiceMethods<Self>::releaseBody(DISPID id)
{
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    if (std::optional<LONG> ended = beginRelease(id)) return *ended;
    return so.releaseClaim();
}

template <typename Self> LONG PrinterServiceMethods<Self>::closeBody(DISPID id)
{
    using namespace plat::opos;
    Self& so = self();
    std::lock_guard guard(so.m_lock);
    ServiceCall::traceCall(so, rowOf(id));
    if (!so.m_open) return finish(OPOS_E_CLOSED, 0);
    if (so.m_control) so.m_control->Close();
    so.OpenExit();
    so.m_open = 0;
    so.DeleteControl();
    if (tracing()) so.m_trace->TraceResult(0, 0);
    return OPOS_SUCCESS;
}

template <typename Self> LONG PrinterServiceMethods<Self>::Close() { return closeBody(idOf(kCloseRow)); }
template <typename Self> LONG PrinterServiceMethods<Self>::CloseService()
{
    return closeBody(idOf(PrinterRow::CloseService));
}
template <typename Self> LONG PrinterServiceMethods<Self>::Claim(LONG timeout)
{
    return claimBody(idOf(kClaimRow), timeout);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ClaimDevice(LONG timeout)
{
    return claimBody(idOf(PrinterRow::ClaimDevice), timeout);
}
template <typename Self> LONG PrinterServiceMethods<Self>::OposRelease() { return releaseBody(idOf(kReleaseRow)); }
template <typename Self> LONG PrinterServiceMethods<Self>::ReleaseDevice()
{
    return releaseBody(idOf(PrinterRow::ReleaseDevice));
}

template <typename Self> LONG PrinterServiceMethods<Self>::checkServiceState(LONG flags)
{
    using namespace plat::opos;
    Self& so = self();
    if ((flags & kCheckOpen) && !so.m_open) return OPOS_E_CLOSED;
    if (so.m_control) return so.m_control->CheckState(flags);
    if ((flags & kCheckClaimed) && number(PIDX_Claimed) == 0) return OPOS_E_NOTCLAIMED;
    if ((flags & kCheckEnabled) && number(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

template <typename Self> LONG PrinterServiceMethods<Self>::CheckHealth(LONG level)
{
    return wrapped(
        idOf(kCheckHealthRow), kReady, [&](LONG* e) { return self().m_control->CheckHealth(level, e); },
        level);
}
template <typename Self> LONG PrinterServiceMethods<Self>::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return wrapped(
        idOf(kDirectIORow), kOpen,
        [&](LONG* e) { return self().m_control->DirectIO(command, data, text, e); }, command, data, text);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ClearOutput()
{
    return wrapped(idOf(PrinterRow::ClearOutput), kOpen | kClaimed,
                   [&](LONG* e) { return self().m_control->ClearOutput(e); });
}
template <typename Self> LONG PrinterServiceMethods<Self>::PrintNormal(LONG station, const std::string& data)
{
    return wrapped(
        idOf(PrinterRow::PrintNormal), kReady,
        [&](LONG* e) { return self().m_control->PrintNormal(station, data, e); }, station, data);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::PrintTwoNormal(LONG stations, const std::string& data1,
                                                 const std::string& data2)
{
    return wrapped(
        idOf(PrinterRow::PrintTwoNormal), kReady,
        [&](LONG* e) { return self().m_control->PrintTwoNormal(stations, data1, data2, e); }, stations, data1,
        data2);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::PrintImmediate(LONG station, const std::string& data)
{
    return wrapped(
        idOf(PrinterRow::PrintImmediate), kReady,
        [&](LONG* e) { return self().m_control->PrintImmediate(station, data, e); }, station, data);
}
template <typename Self> LONG PrinterServiceMethods<Self>::BeginInsertion(LONG timeout)
{
    return wrapped(
        idOf(PrinterRow::BeginInsertion), kReady,
        [&](LONG* e) { return self().m_control->BeginInsertion(timeout, e); }, timeout);
}
template <typename Self> LONG PrinterServiceMethods<Self>::EndInsertion()
{
    return wrapped(idOf(PrinterRow::EndInsertion), kReady, [&](LONG* e) {
        const LONG rc = self().m_control->EndInsertion(e);
        if (rc == plat::opos::OPOS_SUCCESS) self().counted(PrinterRow::EndInsertion);
        return rc;
    });
}
template <typename Self> LONG PrinterServiceMethods<Self>::BeginRemoval(LONG timeout)
{
    return wrapped(
        idOf(PrinterRow::BeginRemoval), kReady,
        [&](LONG* e) { return self().m_control->BeginRemoval(timeout, e); }, timeout);
}
template <typename Self> LONG PrinterServiceMethods<Self>::EndRemoval()
{
    return wrapped(idOf(PrinterRow::EndRemoval), kReady,
                   [&](LONG* e) { return self().m_control->EndRemoval(e); });
}
template <typename Self> LONG PrinterServiceMethods<Self>::CutPaper(LONG percentage)
{
    return wrapped(
        idOf(PrinterRow::CutPaper), kReady,
        [&](LONG* e) {
            const LONG rc = self().m_control->CutPaper(percentage, e);
            if (rc == plat::opos::OPOS_SUCCESS) self().counted(PrinterRow::CutPaper);
            return rc;
        },
        percentage);
}
template <typename Self> LONG PrinterServiceMethods<Self>::RotatePrint(LONG station, LONG rotation)
{
    return wrapped(
        idOf(PrinterRow::RotatePrint), kReady,
        [&](LONG* e) { return self().m_control->RotatePrint(station, rotation, e); }, station, rotation);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::PrintBarCode(LONG station, const std::string& data, LONG symbology,
                                               LONG height, LONG width, LONG alignment, LONG textPosition)
{
    return wrapped(
        idOf(PrinterRow::PrintBarCode), kReady,
        [&](LONG* e) {
            return self().m_control->PrintBarCode(station, data, symbology, height, width, alignment,
                                                  textPosition, e);
        },
        station, data, symbology, height, width, alignment, textPosition);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::PrintBitmap(LONG station, const std::string& fileName, LONG width,
                                              LONG alignment)
{
    return wrapped(
        idOf(PrinterRow::PrintBitmap), kReady,
        [&](LONG* e) { return self().m_control->PrintBitmap(station, fileName, width, alignment, e); },
        station, fileName, width, alignment);
}
template <typename Self> LONG PrinterServiceMethods<Self>::TransactionPrint(LONG station, LONG control)
{
    return wrapped(
        idOf(PrinterRow::TransactionPrint), kReady,
        [&](LONG* e) { return self().m_control->TransactionPrint(station, control, e); }, station, control);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ValidateData(LONG station, const std::string& data)
{
    return wrapped(
        idOf(PrinterRow::ValidateData), kReady,
        [&](LONG* e) { return self().m_control->ValidateData(station, data, e); }, station, data);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::SetBitmap(LONG number, LONG station, const std::string& fileName,
                                            LONG width, LONG alignment)
{
    return wrapped(
        idOf(PrinterRow::SetBitmap), kReady,
        [&](LONG* e) { return self().m_control->SetBitmap(number, station, fileName, width, alignment, e); },
        number, station, fileName, width, alignment);
}
template <typename Self> LONG PrinterServiceMethods<Self>::SetLogo(LONG location, const std::string& data)
{
    return wrapped(
        idOf(PrinterRow::SetLogo), kReady,
        [&](LONG* e) { return self().m_control->SetLogo(location, data, e); }, location, data);
}
template <typename Self> LONG PrinterServiceMethods<Self>::MarkFeed(LONG type)
{
    return wrapped(
        idOf(PrinterRow::MarkFeed), kReady, [&](LONG* e) { return self().m_control->MarkFeed(type, e); },
        type);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ChangePrintSide(LONG side)
{
    return wrapped(
        idOf(PrinterRow::ChangePrintSide), kReady,
        [&](LONG* e) { return self().m_control->ChangePrintSide(side, e); }, side);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ResetStatistics(const std::string& names)
{
    return wrapped(
        idOf(PrinterRow::Statistics) + StatisticsRow::ResetStatistics, kReady,
        [&](LONG* e) { return self().m_control->ResetStatistics(names, e); }, names);
}
template <typename Self> LONG PrinterServiceMethods<Self>::RetrieveStatistics(BSTR* buffer)
{
    return wrapped(
        idOf(PrinterRow::Statistics) + StatisticsRow::RetrieveStatistics, kReady,
        [&](LONG* e) { return self().m_control->RetrieveStatistics(buffer, e); }, buffer);
}
template <typename Self> LONG PrinterServiceMethods<Self>::UpdateStatistics(const std::string& settings)
{
    return wrapped(
        idOf(PrinterRow::Statistics) + StatisticsRow::UpdateStatistics, kReady,
        [&](LONG* e) { return self().m_control->UpdateStatistics(settings, e); }, settings);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::CompareFirmwareVersion(const std::string& fileName, LONG* result)
{
    return wrapped(
        idOf(PrinterRow::Statistics) + StatisticsRow::CompareFirmwareVersion, kReady,
        [&](LONG* e) { return self().m_control->CompareFirmwareVersion(fileName, result, e); }, fileName,
        result);
}
template <typename Self> LONG PrinterServiceMethods<Self>::UpdateFirmware(const std::string& fileName)
{
    return wrapped(
        idOf(PrinterRow::Statistics) + StatisticsRow::UpdateFirmware, kReady,
        [&](LONG* e) { return self().m_control->UpdateFirmware(fileName, e); }, fileName);
}
template <typename Self> LONG PrinterServiceMethods<Self>::ClearPrintArea()
{
    return wrapped(idOf(PrinterRow::ClearPrintArea), kReady,
                   [&](LONG* e) { return self().m_control->ClearPrintArea(e); });
}
template <typename Self> LONG PrinterServiceMethods<Self>::PageModePrint(LONG control)
{
    return wrapped(
        idOf(PrinterRow::PageModePrint), kReady,
        [&](LONG* e) { return self().m_control->PageModePrint(control, e); }, control);
}
template <typename Self>
LONG PrinterServiceMethods<Self>::PrintMemoryBitmap(LONG station, const std::string& data, LONG type,
                                                    LONG width, LONG alignment)
{
    // The trace shows the data's size and at most its first 128 bytes, made only while tracing.
    const std::string traced = self().tracing() ? Self::FormatTraceData(data) : std::string();
    return wrapped(
        idOf(PrinterRow::PrintMemoryBitmap), kReady,
        [&](LONG* e) {
            return self().m_control->PrintMemoryBitmap(station, data, type, width, alignment, e);
        },
        station, traced, type, width, alignment);
}

template <typename Self>
LONG PrinterServiceExtensions<Self>::DrawRuledLine(LONG station, const std::string& positions, LONG direction,
                                                   LONG lineWidth, LONG lineStyle, LONG lineColour)
{
    return this->wrapped(
        printerRowId(PrinterRow::DrawRuledLine, Self::kFirstRow),
        kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG* e) {
            return self().m_control->DrawRuledLine(station, positions, direction, lineWidth, lineStyle,
                                                   lineColour, e);
        },
        station, positions, direction, lineWidth, lineStyle, lineColour);
}

template <typename Self> LONG PrinterServiceExtensions<Self>::CheckTALVOUnicodeFunction()
{
    auto* control = self().m_control;
    return control ? control->CheckUnicodeFunction() : 0;
}

template <typename Self> LONG PrinterServiceExtensions<Self>::IsUnicodeInvalidated()
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, self().m_deviceKey).c_str(), 0) != kRegOk)
        return plat::opos::OPOS_E_ILLEGAL;
    DWORD v = 0;
    if (reg.QueryDword("InvalidateUnicode", &v) != kRegOk) return 0;
    return v == 1 ? 1 : 0;
}

template <typename Self>
LONG PrinterServiceExtensions<Self>::fireError(LONG resultCode, LONG extended, LONG locus)
{
    using namespace plat::opos;
    Self& so = self();
    if (this->number(PIDX_DeviceEnabled) == 0 || !so.m_control) return OPOS_E_ILLEGAL;
    LONG response = OPOS_ER_RETRY;
    so.m_control->PrepareErrorEvent(resultCode, extended, locus);
    const LONG r = so.SOError(resultCode, extended, OPOS_EL_OUTPUT, &response);
    so.m_control->SetErrorResponse(response);
    return r;
}

template <typename Self> LONG PrinterServiceExtensions<Self>::fireStatusUpdate(LONG status)
{
    using namespace plat::opos;
    Self& so = self();
    if (this->number(PIDX_DeviceEnabled) == 0) return OPOS_E_ILLEGAL;
    if (status == PTR_SUE_IDLE && so.m_control) so.m_control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 0);
    return so.SOStatusUpdate(status);
}

}   // namespace posshared
