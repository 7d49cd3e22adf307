// The printer methods the three printer service objects share: their dispatch rows and their
// bodies, each a pass through the service's call wrapper to its printer control.
//
//   class CReDovCtl : public CSoBase, public posshared::PrinterServiceMethods<CReDovCtl> { ... };
//   extern template class posshared::PrinterServiceMethods<CReDovCtl>;   // in the header
//   #include "posshared/PrinterServiceMethods.inl"                      // in the .cpp
//   template class posshared::PrinterServiceMethods<CReDovCtl>;
//
// The service (Self, on its service base) declares its members with POSSHARED_PRINTER_SERVICE_MEMBERS
// and POSSHARED_PRINTER_SERVICE_HOOKS and defines the common ones with
// POSSHARED_PRINTER_SERVICE_DEFINITIONS (below). It gives, to the methods as their friend: kFirstRow
// (the dispatch id of OpenService, 1 or 0), dispatchMap(), openControl (OpenService's own step),
// CheckState, m_control, m_lock,
// GetPropertyName and FormatTraceData(data) (the kit's PrinterTraceNames), counted(row): what a
// call of EndInsertion or CutPaper that went through counts, and the claim's steps:
// claimSetupRuns() (whether Claim prepares the device after the control's claim),
// claimSetup(timeout, ext) (that preparation, ending the call), firstSetupClaim() (whether a failed
// preparation may be a failure rather than illegal), countCommunicationError(), leaveClaimSetup()
// (what a claim given up ends with) and releaseClaim() (Release after its state check, ending the
// call). The call wrapper's hooks (posshared::ServiceCall) are the methods' own; a service whose
// trace differs hides callTracer with its own (and befriends ServiceCall), and its CheckState
// override is checkServiceState's. PrinterServiceExtensions adds the ruled line, the Unicode check
// and the event hooks of the services whose base fires events through FireError and
// FireStatusUpdate.
#pragma once

#include "posshared/CheckFlags.h"
#include "posshared/DispatchRows.h"
#include "posshared/ServiceCall.h"
#include "platform/com/Automation.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace posshared {

// The printer's rows after the common ones, by their offset from the first (ClearOutput).
enum class PrinterRow : DISPID {
    ClearOutput,
    PrintNormal,
    PrintTwoNormal,
    PrintImmediate,
    BeginInsertion,
    EndInsertion,
    BeginRemoval,
    EndRemoval,
    CutPaper,
    RotatePrint,
    PrintBarCode,
    PrintBitmap,
    TransactionPrint,
    ValidateData,
    SetBitmap,
    SetLogo,
    GetOpenResult,
    MarkFeed,
    ChangePrintSide,
    ReleaseDevice,
    ClaimDevice,
    CloseService,
    Statistics,
    ClearPrintArea = Statistics + kStatisticsDispatchRows,
    PageModePrint,
    PrintMemoryBitmap,
    // Rows of the services that have them.
    DrawRuledLine,
    CheckUnicode,
};
// The rows every printer service has: ClearOutput to PrintMemoryBitmap.
inline constexpr std::size_t kPrinterDispatchRows =
    static_cast<std::size_t>(PrinterRow::PrintMemoryBitmap) + 1;

// The dispatch id of a row in a table whose OpenService has id first.
constexpr DISPID printerRowId(PrinterRow row, DISPID first = kOpenServiceRow)
{
    return first + static_cast<DISPID>(kCommonDispatchRows) + static_cast<DISPID>(row);
}
constexpr DISPID commonRowId(CommonRow row, DISPID first = kOpenServiceRow)
{
    return row - kOpenServiceRow + first;
}

// C's rows ClearOutput to PrintMemoryBitmap, for a table whose OpenService has id first.
template <typename C>
constexpr std::array<plat::com::DispatchEntry, kPrinterDispatchRows> printerDispatchRows(DISPID first)
{
    const auto id = [first](PrinterRow row) { return printerRowId(row, first); };
    std::array<plat::com::DispatchEntry, kPrinterDispatchRows> rows{
        POS_DISP_FUNCTION(C, ClearOutput, id(PrinterRow::ClearOutput)),
        POS_DISP_FUNCTION(C, PrintNormal, id(PrinterRow::PrintNormal)),
        POS_DISP_FUNCTION(C, PrintTwoNormal, id(PrinterRow::PrintTwoNormal)),
        POS_DISP_FUNCTION(C, PrintImmediate, id(PrinterRow::PrintImmediate)),
        POS_DISP_FUNCTION(C, BeginInsertion, id(PrinterRow::BeginInsertion)),
        POS_DISP_FUNCTION(C, EndInsertion, id(PrinterRow::EndInsertion)),
        POS_DISP_FUNCTION(C, BeginRemoval, id(PrinterRow::BeginRemoval)),
        POS_DISP_FUNCTION(C, EndRemoval, id(PrinterRow::EndRemoval)),
        POS_DISP_FUNCTION(C, CutPaper, id(PrinterRow::CutPaper)),
        POS_DISP_FUNCTION(C, RotatePrint, id(PrinterRow::RotatePrint)),
        POS_DISP_FUNCTION(C, PrintBarCode, id(PrinterRow::PrintBarCode)),
        POS_DISP_FUNCTION(C, PrintBitmap, id(PrinterRow::PrintBitmap)),
        POS_DISP_FUNCTION(C, TransactionPrint, id(PrinterRow::TransactionPrint)),
        POS_DISP_FUNCTION(C, ValidateData, id(PrinterRow::ValidateData)),
        POS_DISP_FUNCTION(C, SetBitmap, id(PrinterRow::SetBitmap)),
        POS_DISP_FUNCTION(C, SetLogo, id(PrinterRow::SetLogo)),
        POS_DISP_FUNCTION(C, GetOpenResult, id(PrinterRow::GetOpenResult)),
        POS_DISP_FUNCTION(C, MarkFeed, id(PrinterRow::MarkFeed)),
        POS_DISP_FUNCTION(C, ChangePrintSide, id(PrinterRow::ChangePrintSide)),
        POS_DISP_FUNCTION(C, ReleaseDevice, id(PrinterRow::ReleaseDevice)),
        POS_DISP_FUNCTION(C, ClaimDevice, id(PrinterRow::ClaimDevice)),
        POS_DISP_FUNCTION(C, CloseService, id(PrinterRow::CloseService)),
    };
    const auto statistics = statisticsDispatchRows<C>(id(PrinterRow::Statistics));
    std::size_t at = static_cast<std::size_t>(PrinterRow::Statistics);
    for (const plat::com::DispatchEntry& row : statistics) rows[at++] = row;
    rows[at++] = POS_DISP_FUNCTION(C, ClearPrintArea, id(PrinterRow::ClearPrintArea));
    rows[at++] = POS_DISP_FUNCTION(C, PageModePrint, id(PrinterRow::PageModePrint));
    rows[at++] = POS_DISP_FUNCTION(C, PrintMemoryBitmap, id(PrinterRow::PrintMemoryBitmap));
    return rows;
}

// The methods of those rows (and CheckHealth, DirectIO). Defined in PrinterServiceMethods.inl,
// instantiated once in the service's own source.
template <typename Self> class PrinterServiceMethods {
public:
    // The frame's calls: "[Error]" while closed; the property sets (closed: ResultCode 101 for a
    // number, 106 for a text, and 106 for both while open without a control; FreezeEvents is the
    // frame's own); the open result; the control object's freeze.
    BSTR GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG value);
    void SetPropertyString(LONG index, const std::string& value);
    LONG GetOpenResult();
    LONG COFreezeEvents(LONG freeze);

    // Close and CloseService, Claim and ClaimDevice, Release and ReleaseDevice: one body each,
    // traced under the row called.
    LONG Close();
    LONG CloseService();
    LONG Claim(LONG timeout);
    LONG ClaimDevice(LONG timeout);
    // Exposed as "Release"; the C++ name Release is IUnknown's.
    LONG OposRelease();
    LONG ReleaseDevice();

    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG* data, BSTR* text);
    LONG ClearOutput();
    LONG PrintNormal(LONG station, const std::string& data);
    LONG PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2);
    LONG PrintImmediate(LONG station, const std::string& data);
    LONG BeginInsertion(LONG timeout);
    LONG EndInsertion();
    LONG BeginRemoval(LONG timeout);
    LONG EndRemoval();
    LONG CutPaper(LONG percentage);
    LONG RotatePrint(LONG station, LONG rotation);
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition);
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment);
    LONG TransactionPrint(LONG station, LONG control);
    LONG ValidateData(LONG station, const std::string& data);
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment);
    LONG SetLogo(LONG location, const std::string& data);
    LONG MarkFeed(LONG type);
    LONG ChangePrintSide(LONG side);
    LONG ResetStatistics(const std::string& names);
    LONG RetrieveStatistics(BSTR* buffer);
    LONG UpdateStatistics(const std::string& settings);
    LONG CompareFirmwareVersion(const std::string& fileName, LONG* result);
    LONG UpdateFirmware(const std::string& fileName);
    LONG ClearPrintArea();
    LONG PageModePrint(LONG control);
    LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment);

    // OpenService's frame, under the object's lock: beginOpen (ServiceObjectVersion from
    // versionText), the service's openControl(deviceClass, deviceName, control, printerName) (its
    // printer control made for the printer's name and opened: the open's result when that failed,
    // nothing when it went through), then endOpen with the description.
    LONG openService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control,
                     const char* versionText, const char16_t* description);
    // The destructor's body: the object closed when it is still open, its control deleted (through
    // the service's own DeleteControl where it has one).
    void closeForGood();

    // ServiceObjectVersion from the version text: "001014001" gives 1014001.
    static LONG VersionFromText(const char* text);
    // Destroys the printer control through its virtual destructor and forgets it (a service that
    // forgets more with it hides this with its own).
    void DeleteControl();

    // The state checks the methods ask of the service's CheckState; each service asserts that its
    // own flags are these.
    static constexpr LONG kCheckOpen = kMustBeOpen, kCheckClaimed = kMustBeClaimed,
                          kCheckEnabled = kMustBeEnabled;

protected:
    friend struct ServiceCall;
    // The call wrapper's hooks: the object's lock; the call's line traced while tracing is on, but
    // PrintMemoryBitmap's (with at most 128 bytes of its data) only at trace level 1; every result
    // traced while tracing is on; a refused call traces no result.
    static constexpr Refusal kRefusal = Refusal::Untraced;
    auto& callLock() { return self().m_lock; }
    auto* callTracer(const plat::com::DispatchEntry& entry) const;
    auto* resultTracer() const { return tracing() ? cself().m_trace : nullptr; }
    void StoreResult(LONG rc, LONG ext);
    bool tracing() const { return cself().m_traceSwitch != 0 && cself().m_trace != nullptr; }
    // The service base's property store: a number, 0 without the store.
    LONG number(LONG index) const;
    void setNumber(LONG index, LONG value);
    // CheckState before the control decides: closed, then the control's own check, and without a
    // control the base's Claimed and DeviceEnabled.
    LONG checkServiceState(LONG flags);
    // OpenService's start, under the object's lock: an object already open answers success with
    // ResultCodeExtended 106; ServiceObjectVersion is set; an object that still has a control is
    // refused (OpenResult "already open"); then the base's OpenInit, the call traced after it, and
    // the printer's name read into printerName (readDeviceName). The open's result when it ended
    // here, nothing when it goes on.
    std::optional<LONG> beginOpen(const std::string& deviceClass, const std::string& deviceName,
                                  IDispatch* control, LONG version, std::string& printerName);
    // The printer's name, "DeviceName" of the logical device's key below "\ServiceOPOS\POSPrinter",
    // into name. Without it the open ends here (the base's OpenExit, OpenResult "configuration",
    // OPOS_E_NOEXIST, name empty) and that is returned; nothing when the open goes on.
    std::optional<LONG> readDeviceName(const std::string& logicalName, std::string& name);
    // An open that failed once OpenInit had run: the base's OpenExit, OpenResult openResult, and rc
    // and ext stored and traced as the open's result.
    LONG openFailed(LONG openResult, LONG rc, LONG ext);
    // The OpenResult of an open whose printer control could not be made (ext its extended code):
    // "configuration" for a printer that is off, "failed open" otherwise.
    static LONG creationOpenResult(LONG ext);
    // OpenService's end once the control is open: the device idle, ServiceObjectDescription the
    // service's text, the object open with OpenResult 0, success stored.
    LONG endOpen(const char16_t* description);
    // Claim's start, under the object's lock: the call traced, a refused state check's result
    // stored untraced, success for a device already claimed, then the control's Claim, whose
    // failure countClaimFailure counts. The claim's result when it ended here, nothing when the
    // service's set-up goes on (ext as the control's Claim left it).
    std::optional<LONG> beginClaim(DISPID id, LONG timeout, LONG& ext);
    // Release's start, under the object's lock: the call traced, 106 with NOT_CLAIMED for a device
    // not claimed, the state check's refusal otherwise. The result when it ended here.
    std::optional<LONG> beginRelease(DISPID id);

    // The control's own Claim failed: one communication error unless the time-out was bad or ran
    // out.
    void countClaimFailure(LONG rc, LONG ext);
    // A claim whose set-up failed gives the device up again, so that a failed Claim never leaves
    // the device claimed: the control's Release (its result does not matter), one communication
    // error counted, the set-up left. giveUpClaim then stores rc and ext as the claim's result.
    void dropClaim();
    LONG giveUpClaim(LONG rc, LONG ext);
    // The reason of a failed initialisation: the printer's real-time status where it tells one
    // (neither output incomplete nor not ready), ext otherwise.
    LONG realtimeReason(LONG ext);
    // A failed initialisation of the set-up: the claim given up with that reason and the code of a
    // failed set-up.
    LONG giveUpInitialisation(LONG ext);
    // A failed check of the printer's settings (rc and ext its own): the claim given up with
    // OPOS_E_ILLEGAL and OPOS_EX_NOT_READY, the reason named from what the check answered.
    LONG giveUpSettings(LONG rc, LONG ext);
    // The code of a failed claim-time set-up: OPOS_E_FAILURE for a real-time error (unrecoverable,
    // mechanical, auto-recoverable) of a first claim that runs the set-up, OPOS_E_ILLEGAL otherwise.
    LONG setupFailureCode(LONG ext) const;
    // The control made for the model connected takes over from old: it is given old's properties
    // (old goes), claims and initialises the printer and checks the model once more. The claim's
    // finished result when a step failed, nothing when the set-up goes on.
    template <typename Control> std::optional<LONG> claimReplacement(Control* old, LONG timeout, LONG& ext);

    // A call through the call wrapper to the control: op(LONG* extended) is its operation, args
    // are traced.
    template <typename Op, typename... A> LONG wrapped(DISPID id, LONG flags, Op op, const A&... args);
    // The call wrapper's state check: CheckState(flags), and without a control OPOS_E_CLOSED, or
    // OPOS_E_ILLEGAL for an object left open without one (its control not made again at a claim).
    LONG CheckCall(LONG flags);
    // Stores and traces the result of a call made outside the wrapper.
    LONG finish(LONG rc, LONG ext);

private:
    static constexpr LONG kOpen = kCheckOpen, kClaimed = kCheckClaimed,
                          kReady = kOpen | kClaimed | kCheckEnabled;
    LONG closeBody(DISPID id);
    LONG claimBody(DISPID id, LONG timeout);
    LONG releaseBody(DISPID id);
    static const plat::com::DispatchEntry& rowOf(DISPID id)
    {
        return Self::dispatchMap()[static_cast<std::size_t>(id - Self::kFirstRow)];
    }
    Self& self() { return static_cast<Self&>(*this); }
    const Self& cself() const { return static_cast<const Self&>(*this); }
    static constexpr DISPID idOf(PrinterRow r) { return printerRowId(r, Self::kFirstRow); }
    static constexpr DISPID idOf(CommonRow r) { return commonRowId(r, Self::kFirstRow); }
};

template <typename Self>
auto* PrinterServiceMethods<Self>::callTracer(const plat::com::DispatchEntry& entry) const
{
    const Self& so = cself();
    decltype(so.m_trace) none = nullptr;
    if (!tracing()) return none;
    if (entry.id == idOf(PrinterRow::PrintMemoryBitmap) && so.m_traceSwitch != 1) return none;
    return so.m_trace;
}

// The members every printer service object declares alike (in its public part): its construction,
// its destruction (out of line: the key function that keeps the class's type information in its own
// module), its dispatch table with the dispatch id of OpenService (first), OpenService and
// GetPropertyNumber. POSSHARED_PRINTER_SERVICE_DEFINITIONS defines the first three and OpenService.
#define POSSHARED_PRINTER_SERVICE_MEMBERS(Service, first)                                                 \
    Service();                                                                                            \
    ~Service() override;                                                                                  \
    static std::span<const plat::com::DispatchEntry> dispatchMap();                                       \
    static constexpr DISPID kFirstRow = first;                                                            \
    LONG OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control);  \
    LONG GetPropertyNumber(LONG index);

// The hooks PrinterServiceMethods asks of every printer service object (in its private part, the
// methods their friend; see the head of this file); openControl is OpenService's step between
// beginOpen and endOpen (openService).
#define POSSHARED_PRINTER_SERVICE_HOOKS(Service)                                                          \
    friend class posshared::PrinterServiceMethods<Service>;                                               \
    void counted(posshared::PrinterRow row);                                                              \
    LONG claimSetup(LONG timeout, LONG ext);                                                              \
    void countCommunicationError();                                                                       \
    void leaveClaimSetup();                                                                               \
    LONG releaseClaim();                                                                                  \
    std::optional<LONG> openControl(const std::string& deviceClass, const std::string& deviceName,        \
                                    IDispatch* control, const std::string& printerName);

// In the service object's source: its dispatch map over its table, its construction on its service
// base, its destruction (closeForGood) and OpenService through openService with the service's
// version text and description.
#define POSSHARED_PRINTER_SERVICE_DEFINITIONS(Service, table, versionText, description)                 \
    std::span<const plat::com::DispatchEntry> Service::dispatchMap() { return table; }                    \
    Service::Service() : CSoBase(dispatchMap(), this) {}                                                  \
    Service::~Service() { closeForGood(); }                                                               \
    LONG Service::OpenService(const std::string& deviceClass, const std::string& deviceName,              \
                              IDispatch* control)                                                         \
    {                                                                                                     \
        return openService(deviceClass, deviceName, control, versionText, description);                   \
    }

// The rows DrawRuledLine and CheckTALVOUnicodeFunction and the base's FireError and FireStatusUpdate,
// for the services that have them; the bodies are in PrinterServiceMethods.inl.
template <typename Self> class PrinterServiceExtensions : public PrinterServiceMethods<Self> {
public:
    LONG DrawRuledLine(LONG station, const std::string& positions, LONG direction, LONG lineWidth,
                       LONG lineStyle, LONG lineColour);
    // Before an open there is no control to ask: no Unicode printing to offer.
    LONG CheckTALVOUnicodeFunction();
    // 1 when "InvalidateUnicode" of the device key is 1, 0 otherwise, OPOS_E_ILLEGAL without the
    // device key.
    LONG IsUnicodeInvalidated();

protected:
    // The bodies of the base's FireError and FireStatusUpdate: refused with OPOS_E_ILLEGAL while the
    // device is disabled; the control prepares an error event and takes the application's response
    // (the base reports the error with the output locus), and an idle status clears FlagWhenIdle.
    LONG fireError(LONG resultCode, LONG extended, LONG locus);
    LONG fireStatusUpdate(LONG status);

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}   // namespace posshared
