// The legacy printer service's common printer control: what the service object calls on the model
// control a family creator made. The operations here are the whole face the service object uses.
// Open reads the kit key and the device's internal version. Until the control's own parts are in
// place the rest answers as the open device does without them: property calls go straight to the
// property store (the station values at the station the id names), the options are read from the
// device key, the state passes every check the store passes, statistics answer 111, and the
// operations that need the printer 106 with 10006. Property calls follow the control's access
// rules: each id is read or written only in the device state it needs, at the station it belongs
// to. The declarations are grouped by concern ("// ---- "), each group naming its source files.
#pragma once

#include "posprinterlegacy/devcore/CoreL.h"
#include "posshared/CheckFlags.h"
#include "posprinterlegacy/devcore/ShareL.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/output/CPtrIO.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "posprinterlegacy/output/CPtrText.h"
#include "posprinterlegacy/output/CPtrTransaction.h"
#include "posshared/share/CShareInfoFactory.h"
#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrBasePageMode.h"
#include "printerkit/parts/CPtrBaseRotate.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "posprinterlegacy/graphics/CPtrBitmapCreator.h"
#include "platform/base/Sync.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace printerkit {
template <typename Ctl> struct PrintSteps;
struct PrintJob;
enum class TextRoute;
class CPtrBaseBarcode;
class CPtrRegisteredBmpList;
class CPtrBaseBmp;
}   // namespace printerkit

namespace posprinterlegacy {

class CPtrBmpNV;
class CPtrNVInfo;
class CPtrBaseBmp;
class CPtrDevicePreparationParts;
class CPtrPreparedImages;

}   // namespace posprinterlegacy

class CSetProgressBase;
class CFirmwareObject;

namespace posprinterlegacy {

class CPtrCommonCtl {
public:
    CPtrCommonCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events, std::string deviceName,
                  LONG modelIndex);
    virtual ~CPtrCommonCtl();
    CPtrCommonCtl(const CPtrCommonCtl&) = delete;
    CPtrCommonCtl& operator=(const CPtrCommonCtl&) = delete;

    // ---- the assembly (CPtrCommonCtl.cpp)
    // InitClass gets the device key name ("POSPrinter\<logical name>").
    virtual LONG InitClass(const std::u16string& deviceKey, LONG* ext);
    // Deletes the parts InitClass made (the destructor runs it).
    void ExitClass();

    // ---- open, claim, release, enable and the recovery worker (CPtrCommonCtlLifecycle.cpp)
    virtual LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control);
    // The model's own step of the open, run when maker value 0x1000C is 1; nothing here.
    virtual void OpenHook();
    virtual void SetConvertibleMode();
    virtual void Close();
    virtual LONG CheckState(LONG flags);
    virtual LONG Claim(LONG timeout, LONG* ext);
    virtual LONG Release(LONG* ext);
    // Release's slip step, once the workers stopped: a form left waiting at the entrance goes out
    // (EjectSlip); otherwise, with no slip in place, the insertion lamp goes off (StopSlipLed).
    virtual void SettleSlipAtRelease();
    virtual LONG InitializeDevice(LONG* ext);
    // What a family appends to the initialisation output, after the sensor commands; nothing here.
    virtual void AppendInitialization(CStringEx& bytes);

    // DeviceEnabled as the application writes it: the first enable hands the device to the
    // shared-use preparation (unless the claim set it up), then the power state is read.
    virtual void SetDeviceEnabled(LONG value);
    // 1 when the device was handed to the shared-use preparation and it ended in time, 0 when the
    // port reports the printer switched off or the preparation did not end within kPrepareLimitMs.
    virtual LONG PrepareSharedDevice();
    // PowerState from the port's power condition.
    virtual void UpdatePowerState();

    // The background re-initialisation after the printer came back from a power loss (the printer
    // state asks for it): only with the claim's set-up (convertible mode), claimed, no release
    // under way and no recovery running. The worker repeats the recovery steps every 100 ms until
    // they succeed or the worker-stop event ends it; Release and ExitClass stop and join it.
    virtual void StartStatusThread();
    virtual void RecoveryWorker();
    // The bytes an interrupted command still owes, as zeros, then the buffer clear.
    virtual LONG SendPaddingAndRecover(LONG* ext);
    // 0 when the printer state is initialised; else its error and the station's condition, and
    // when both pass 106/10019 (the printer is not brought up). station: an index or -2.
    virtual LONG CheckReady(LONG station, LONG* ext);
    // 1 while the recovery worker runs.
    LONG IsRecoveryRunning() const;

    // ---- the electronic-journal share (CPtrCommonCtlJournal.cpp)
    // The claim's marks in the device's journal share: claiming while the set-up runs (begun and
    // ended), claimed from its success (the slip's selection 0x80007 cleared) to the release.
    virtual void BeginJournalSetup();
    virtual void EndJournalSetup();
    virtual void BeginJournalClaim();
    virtual void EndJournalClaim();
    // 1 while the electronic journal's side is busy with the device: the claim waits.
    virtual LONG IsJournalBusy();
    // The journal share of a share name (InitClass gives the store's device name): the factory,
    // the share object and the store queue, the printer side's faces (106 when one cannot be
    // made). ExitClass gives both up.
    virtual LONG InitShareInfo(const std::string& shareName);
    posshared::IEJPtrShareAccessPtr* ShareInfo() const { return m_shareInfo; }
    posshared::IEJPtrStoreAccessPtr* StoreQueue() const { return m_storeQueue; }
    // 1 while the electronic-journal service holds the printer ("<name>:EJState" signalled).
    virtual LONG IsJournalStateSet();

    // ---- the claim's device check and printer settings (CPtrCommonCtlProperty.cpp,
    // CPtrCommonCtlSetup.cpp, CPtrCommonCtlStation.cpp)
    // Non-zero when the printer reports a fault; its extended code in *code.
    virtual LONG GetRealtimeStatus(LONG* code);
    // Before the claim touches the printer's settings: 106 with 10003 (the reason traced) when
    // the printer at the port reports another model than the device names (VerifyDevice's
    // identity rule). Anything else answers 0, a printer that gives no identification too:
    // VerifyDevice decides on that after the settings.
    LONG CheckPrinterIdentity(LONG* ext);
    // Whether a non-zero information number 8 refuses the printer.
    virtual bool RefusesUnsupported() const { return true; }
    // *ext non-zero afterwards: a printer setting was changed.
    virtual LONG ApplyPrinterSettings(LONG* ext);
    // *modelIndex: -1, or the family's index of the model actually connected.
    virtual LONG VerifyDevice(LONG* modelIndex, LONG* ext);
    virtual LONG SetupDevice(LONG* ext);
    // The claim's firmware warnings: a modal box unless OptionFirmVersion (4) is 1; an older
    // firmware answers 106 after its box.
    virtual LONG WarnFirmwareNewer();
    virtual LONG WarnFirmwareOlder();
    // The code page of the multilingual font the printer names (trailing blanks dropped): "KANJI
    // JAPANESE" 932, "CHINA GB2312" 936, "TAIWAN BIG-5" 950, "THAI 3 PASS" 874, any other 932.
    static LONG CodePageOfFont(const std::string& fontName);
    // The printer's identification, read by VerifyDevice (null before InitClass).
    CPtrCommonInfo* Info() const { return m_info.get(); }

    // ---- transactions (CPtrCommonCtlTransaction.cpp) and the station check (CPtrCommonCtlPrint.cpp)
    // The print transaction of a station index (0 receipt, 1 slip, 2 journal), null before InitClass.
    CPtrTransaction* Transaction(LONG stationIndex) const;
    // The journal-copy buffer of a station's transaction: the same outputs as the print
    // transaction (texts by their filtered build), with their counts and largest graphic count.
    CPtrTransaction* JournalTransaction(LONG stationIndex) const;
    // Ends a station's transaction: its collected bytes as one output (empty: nothing is sent).
    virtual LONG EndTransactionPrint(LONG stationIndex, LONG* ext);
    // The station check: the OPOS station (1, 2 or 4) within the mask of allowed ones (106 with
    // 300000), present (106 with 100002); *index gets its station index.
    virtual LONG CheckStation(LONG station, LONG mask, LONG* index, LONG* ext);

    // ---- properties and the counting of printed output (CPtrCommonCtlProperty.cpp)
    // The settings another control of the family holds (its property store), to copy: the
    // application's choices that outlive a change of control (PowerNotify, FreezeEvents,
    // BinaryConversion, AsyncMode, FlagWhenIdle, MapMode, RotateSpecial).
    virtual CPtrCommonProperty* GetProperty() const;
    virtual void CopyProperties(CPtrCommonProperty* from);
    virtual LONG GetPropertyNumber(LONG index);
    virtual std::u16string GetPropertyString(LONG index);
    virtual void SetPropertyNumber(LONG index, LONG value);
    virtual void SetPropertyString(LONG index, const std::u16string& value);
    // The letter quality of the journal (8007), receipt (8015) or slip (8025) as the application
    // writes it; any other id does nothing.
    virtual void SetLetterQuality(LONG index, LONG value);
    // SlpPrintSide (8042) of the slip, as stored.
    virtual void SetSlipPrintSide(LONG value);
    // Printed output into the statistics counters (nothing without a statistics object): a text
    // build's record by its station index, a bitmap's (kind 0) or barcode's (kind 1) record.
    virtual void CountPrintedStatistics(LONG stationIndex, const printerkit::PTR_STATS_INFO& record);
    virtual void CountOutputStatistics(LONG stationIndex, LONG kind, const printerkit::PTR_STATS_INFO& record);
    // The record of a bitmap or barcode of width x height dots on the station's font 0 (a barcode
    // with its text below, textFlag 1, is a line of that font higher); 1. A font of no height or
    // no width counts no characters or lines.
    virtual LONG CountBitmapStatistics(LONG stationIndex, LONG kind, LONG width, LONG height, LONG textFlag,
                                       printerkit::PTR_STATS_INFO* record);
    // The record itself, from the font's cell width, height and character type (2: double-byte).
    static printerkit::PTR_STATS_INFO BitmapRecord(LONG kind, LONG width, LONG height, LONG textFlag, LONG charWidth,
                                                   LONG charHeight, LONG charType);
    // The statistics object's counters saved (the printer came back without having gone).
    virtual void SaveStatistics();

    // ---- statistics (CPtrCommonCtlStatistics.cpp): the counter the printer state adds to
    virtual LONG CountStatistic(LONG counter, LONG amount);

    // ---- events (CPtrCommonCtlEvents.cpp)
    // PrepareErrorEvent sets ErrorStation, ErrorLevel and ErrorString for an error event.
    virtual void PrepareErrorEvent(LONG resultCode, LONG extended, LONG station);
    // The error text of a result and extended code ("" for none).
    static const char16_t* ErrorTextFor(LONG resultCode, LONG extended);
    virtual void SetErrorResponse(LONG response);

    // ---- the OPOS methods the service object forwards, each in the file of its concern
    // (CPtrCommonCtlPrint.cpp, CPtrCommonCtlTransaction.cpp, CPtrCommonCtlStation.cpp, CPtrCommonCtlSlip.cpp,
    // CPtrCommonCtlBitmap.cpp, CPtrCommonCtlBarcode.cpp, CPtrCommonCtlStatistics.cpp,
    // CPtrCommonCtlFirmware.cpp, CPtrCommonCtlHealth.cpp, CPtrCommonCtlDirectIO.cpp).
    virtual LONG CheckHealth(LONG level, LONG* ext);
    // DirectIO: one table row per command number (CPtrCommonCtlDirectIO.cpp); an unknown number
    // 106/10006.
    virtual LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext);
    virtual LONG ShowSetupSheetCommand(LONG* data, LONG* ext);
    static constexpr LONG kDirectIoRecover = 300;
    static constexpr LONG kDirectIoSetupSheet = -88127;
    virtual LONG ClearOutput(LONG* ext);
    virtual LONG PrintNormal(LONG station, const std::string& data, LONG* ext);
    virtual LONG PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2, LONG* ext);
    virtual LONG PrintImmediate(LONG station, const std::string& data, LONG* ext);
    virtual LONG BeginInsertion(LONG timeout, LONG* ext);
    virtual LONG EndInsertion(LONG* ext);
    virtual LONG BeginRemoval(LONG timeout, LONG* ext);
    virtual LONG EndRemoval(LONG* ext);
    virtual LONG CutPaper(LONG percentage, LONG* ext);
    virtual LONG RotatePrint(LONG station, LONG rotation, LONG* ext);
    virtual LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                              LONG alignment, LONG textPosition, LONG* ext);
    virtual LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext);
    virtual LONG TransactionPrint(LONG station, LONG control, LONG* ext);
    virtual LONG ValidateData(LONG station, const std::string& data, LONG* ext);
    virtual LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                           LONG* ext);
    virtual LONG SetLogo(LONG location, const std::string& data, LONG* ext);
    virtual LONG MarkFeed(LONG type, LONG* ext);
    virtual LONG ChangePrintSide(LONG side, LONG* ext);
    virtual LONG ResetStatistics(const std::string& names, LONG* ext);
    virtual LONG RetrieveStatistics(BSTR* buffer, LONG* ext);
    virtual LONG UpdateStatistics(const std::string& settings, LONG* ext);
    virtual LONG CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext);
    virtual LONG UpdateFirmware(const std::string& fileName, LONG* ext);
    virtual LONG ClearPrintArea(LONG* ext);
    virtual LONG PageModePrint(LONG control, LONG* ext);
    virtual LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                                   LONG* ext);

    // ---- the printer's graphics memory and its NV images (CPtrCommonCtlNv.cpp).
    // The free NV memory of a station (maker value 0x10009 0: 0, nothing asked) and the free
    // download memory: the answer's digits from its third byte; 106 with 10007 without an answer in
    // 5000 ms, 106 with 0 for an answer of 11 bytes or more.
    virtual LONG QueryNvGraphicsFree(LONG stationIndex, LONG* value, LONG* ext);
    virtual LONG QueryDownloadGraphicsFree(LONG unused, LONG* value, LONG* ext);
    // The printer's NV key list of a station, two characters a key (114 with 10009 unless the
    // station's 0x4000E has 0x10 and 0x20); each block but the last is answered with ACK, the
    // last with CAN.
    virtual LONG ReadNvGraphicsKeyList(LONG stationIndex, CStringEx& keys, LONG* ext);
    // The printer's NV images against the NV information at claim: the missing tail added when
    // the check level trusts the list (1 or -1), any other difference sends the whole set again.
    virtual LONG SyncNvImages(LONG* ext);
    // Every NV image deleted from the printer and defined again, in list order.
    virtual LONG DownloadNvBitmaps(LONG* ext);
    // key 0..8836, or -1 for all (else 106 with 300002); 106 with 10019 while recovering.
    virtual LONG DeleteNvBitmap(LONG stationIndex, LONG key, LONG* ext);
    // SetBitmap's definition of a loaded NV bitmap (graphics/CPtrBmpNV.h): the printer's key list
    // must be the NV information's (else 106 with 10003), an extra key it reports is deleted, the
    // define bytes go with the worker paused; on success the NV information takes the bitmap and
    // one NV write is counted (0x20008). On failure the bitmap stays the caller's.
    virtual LONG StoreNvBitmap(LONG stationIndex, CPtrBmpNV* bitmap, LONG* ext);
    // The NV information made at InitClass (null before).
    CPtrNVInfo* NvInfo() const { return m_nvInfo; }

    // ---- the station's routes and collections (CPtrCommonCtlStation.cpp; the text's routes
    // CPtrCommonCtlPrint.cpp).
    // How output for a station index goes: 2 in page mode, 3 sideways with rotated bitmaps, 4 into
    // the open transaction, 1 to the worker (AsyncMode), else 0; the first that holds.
    virtual LONG GetStationRoute(LONG stationIndex);
    // The three routes of a text for a station index that is neither sideways nor in page mode:
    // into the open transaction (unchecked), queued to the worker, sent now; as PrintNormal's road
    // in the kit takes them over this control's print steps.
    void AddToTransaction(LONG stationIndex, const CStringEx& data);
    LONG OutputAsync(LONG stationIndex, const CStringEx& data, LONG* ext);
    LONG OutputSync(LONG stationIndex, const CStringEx& data, LONG* ext);
    // The print road's steps of this control, and its text built for a route.
    static const printerkit::PrintSteps<CPtrCommonCtl>& PrintSteps();
    LONG ComposeText(LONG stationIndex, const CStringEx& data, printerkit::TextRoute route,
                     printerkit::PrintJob& job, LONG* ext);
    // What the rotated-print or page-mode part of the receipt or slip collected, as one output:
    // into the open transaction, to the worker, else sent now. Nothing collected: 0.
    virtual LONG EndRotatePrint(LONG stationIndex, LONG* ext);
    virtual LONG PrintPageModeData(LONG stationIndex, LONG* ext);
    // ---- barcodes (CPtrCommonCtlBarcode.cpp). The builder of a symbology for a station index (a
    // family with its own builders replaces it); null for none. PrintPageModeBarCode prints a
    // barcode onto the page in the page's direction after CheckPageModeBarCode (PageModeDescriptor
    // 0x02, and 0x08 for a direction other than 1, else 10006; the direction's name in the barcode
    // rotation list, else 10009); a symbol the page cannot hold 114 with 206.
    virtual std::unique_ptr<printerkit::CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex);
    virtual LONG CheckPageModeBarCode(LONG stationIndex, LONG* ext);
    virtual LONG PrintPageModeBarCode(LONG stationIndex, const std::string& data, LONG symbology, LONG height,
                                      LONG width, LONG alignment, LONG textPosition, LONG* ext);
    // Whether the station's barcode rotation list names the rotation ("R90", "L90", "180").
    bool BarcodeRotationListed(LONG stationIndex, LONG rotation);

protected:
    // The options as the text part reads them (its barcode builders).
    printerkit::CPtrOptions* m_textOptions = nullptr;

public:
    // ---- bitmaps in page mode (CPtrCommonCtlPageMode.cpp), sideways (CPtrCommonCtlRotate.cpp) and
    // in the download area (CPtrCommonCtlBitmap.cpp).
    // PrintBitmap while the station is in page mode: the picture on the page at the page's
    // position and direction (PageModeDescriptor 0x01, else 10009; the direction's token in the
    // bitmap rotation list, else 10010; 114 with 206 when the page cannot hold it).
    virtual LONG PrintPageModeBitmap(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                     LONG* ext);
    // SetBitmap's bitmaps kept in the download area: every registered download bitmap of the
    // station defined again (after a reset); the station's download area deleted.
    virtual LONG DownloadRegisteredBitmaps(LONG stationIndex, LONG* ext);
    virtual LONG DeleteDownloadedBitmap(LONG stationIndex, LONG* ext);
    // The same for PrintMemoryBitmap's data (type 1, the BMP), the direction checked first.
    virtual LONG PrintPageModeMemoryBitmap(LONG stationIndex, LONG type, const std::string& data, LONG width,
                                           LONG alignment, LONG* ext);
    // A bitmap's bytes built for the sideways rotation, added to the rotated lines and counted.
    LONG AddRotatedBitmap(LONG stationIndex, const CStringEx& bytes, LONG width, LONG height, LONG lines, LONG* ext);
    // ---- the slip's waits and the restart wait (CPtrCommonCtlStation.cpp), the slip commands
    // (CPtrCommonCtlSlip.cpp), the claim-time settings and the recovery (CPtrCommonCtlSetup.cpp).
    // The slip protocol's hook and waits. Each wait looks every few milliseconds on the platform
    // clock and ends, as a time-out (112), when Release signals the releasing event or the claim is
    // gone; a time-out of -1 has no other end.
    virtual LONG BeforeSlipInsertion(LONG* ext);
    virtual LONG WaitSlipInsertion(LONG timeout, LONG* ext);
    virtual LONG WaitSlipSelected(LONG* ext);
    virtual LONG WaitSlipRemoval(LONG timeout, LONG* ext);
    virtual LONG WaitSlipReinserted(LONG* ext);
    // The slip station's commands of the slip families (lamp, eject, select, release); 0 here.
    virtual LONG StartSlipLed(LONG* ext);
    virtual LONG StopSlipLed(LONG* ext);
    virtual LONG EjectSlip(LONG* ext);
    virtual LONG SelectSlipStation(LONG* ext);
    virtual LONG ReleaseSlip(LONG* ext);
    // The wait for the printer to come back after a restart: *out 1 and 0 once it is back,
    // *out 10019 and 106 after timeout ms.
    virtual LONG WaitForRestart(LONG timeout, LONG* out);
    // The claim-time printer settings: the memory switch (0x10007) and the receipt's paper width
    // (0x4002A with 0x01), each a query, then a setting that restarts the printer where needed.
    virtual LONG QueryMemorySwitch(LONG* flag, LONG* ext);
    virtual LONG SetMemorySwitch(LONG* ext);
    virtual LONG QueryPaperWidth(LONG* value, LONG* ext);
    virtual LONG ApplyPaperWidth(LONG value, LONG* changed);
    // Clears a mechanical or cutter error (ClearOutput, DirectIO 300): 0 when none is set or both
    // went within 5000 ms, 111 when they stay; 106/10006 without printer commands (0x10002 0).
    virtual LONG RecoverPrinter(LONG* ext);
    // The set-up steps' view of this control's parts.
    printerkit::DeviceSetupParts SetupParts() const;
    // The rotated-print (RotatePrint) and page-mode parts of the receipt (index 0) and slip (1),
    // made on first use; null for the journal and while the model makes none.
    printerkit::CPtrBaseRotate* Rotate(LONG stationIndex);
    printerkit::CPtrBasePageMode* PageMode(LONG stationIndex);
    // 1 while the slip's removal wait is under way or timed out (maker value 0x80009 of the slip).
    LONG IsRemovalPending();

    const std::string& deviceName() const { return m_deviceName; }
    LONG modelIndex() const { return m_modelIndex; }
    // The kit key below "\ServiceInfo" and the one internal version the service opens.
    static constexpr char kKitKey[] = "TALVO OPOS RXK";
    static constexpr DWORD kInternalVersion = 2000000;
    // The group of the logical devices that keep the device level (0x10004).
    static constexpr char kPrinterGroup[] = "Ptrs_S";
    // The longest the enable waits for the shared-use preparation (platform clock).
    static constexpr DWORD kPrepareLimitMs = 120000;
    // What Open read of the kit key: the message range of "PeekRange" (low word to high word, 0 to
    // 0 until read) and "RemoveKeyMessage".
    DWORD messageRangeLow() const { return m_messageRangeLow; }
    DWORD messageRangeHigh() const { return m_messageRangeHigh; }
    LONG removeKeyMessage() const { return m_removeKeyMessage; }
    // The parts Open made (null before).
    CPtrCommonProperty* PtrProperty() const { return m_ptrProperty.get(); }
    CPtrIO* IO() const { return m_io.get(); }
    printerkit::CPtrBaseState* State() const { return m_state; }
    CPtrOptions* Options() const { return m_options.get(); }
    // The asynchronous worker InitClass made: the process-ID worker when the printer reports print
    // completion by process ids (0x10003 is 3) and OptionSendSync is not 1, else the one-job one.
    printerkit::CPtrAsync* Async() const { return m_async.get(); }

    // ---- the text part (CPtrCommonCtlText.cpp).
    // The text part (null before InitClass) and the print data built by it. The text record of a
    // station index: the station, setting selector -2, direction 1, job flags 0x10000000, output
    // id -1, port mode bits Settings | WaitPrint (the station's settings in front, the wait for the
    // print; the route checks the printer). BuildPrintData builds the printer bytes of the data into out
    // (the record's job flags and the text part's counters, Text()->GetCounters(), as the build
    // left them); BuildFilteredPrintData the journal copy (no stamp, cuts, reverse feed, embedded
    // data, italic, typeface or shading); ValidatePrintData checks the data for a station index
    // without building (0, 106 or 111; pageMode 1 while the station is in page mode). Without a
    // text part: 106 with 10006.
    CPtrText* Text() const { return m_text.get(); }
    // The counts of the text part's last build (none without a text part): what a print route
    // adds to the station's counters once the output went (or was queued or collected).
    printerkit::PTR_STATS_INFO BuildCounters() const;
    static printerkit::PTR_DATA_INFO TextRecord(LONG stationIndex);
    LONG BuildPrintData(LONG stationIndex, const std::string& data, CStringEx& out, LONG* ext);
    LONG BuildPrintData(const std::string& data, printerkit::PTR_DATA_INFO& record, CStringEx& out, LONG* ext);
    LONG BuildFilteredPrintData(const std::string& data, printerkit::PTR_DATA_INFO& record, CStringEx& out,
                                LONG* ext);
    LONG ValidatePrintData(LONG stationIndex, const std::string& data, LONG pageMode, LONG* ext);

    // ---- check health, the slip commands, firmware and the DirectIO commands (CPtrCommonCtlHealth.cpp,
    // CPtrCommonCtlSlip.cpp, CPtrCommonCtlFirmware.cpp, CPtrCommonCtlDirectIO.cpp)
    // CheckHealth's interactive level runs this for the station the dialog's Start picked: the
    // slip inserted (or removed for the others) as the user confirms, then the check-health print.
    virtual LONG InteractiveCheck(LONG stationIndex, LONG* ext);
    // The check-health text printed on a station index: kind 2 external, 3 interactive.
    virtual LONG PrintHealthCheck(LONG stationIndex, LONG kind, LONG* ext);
    // The two checks before the slip's print side changes (side 1 or 2): the printer's answer to
    // the side request must show no slip there (71 and below refuse with 10010).
    virtual LONG CheckSlipForSideChange(LONG side, LONG* ext);
    // What the slip's rotated part and transaction collected, sent before the side changes.
    virtual LONG FlushSlipBuffers(LONG* ext);
    // The end of a slip flush: the collected bytes (or, with none, a line start still pending) sent
    // under record, then the rotation and the transaction start again and every setting is sent anew.
    LONG SendSlipFlush(const CStringEx& buffer, const printerkit::PTR_DATA_INFO& record,
                       printerkit::CPtrBaseRotate* rotate, CPtrTransaction* transaction, LONG* ext);
    // DirectIO 100 and 101: the application's bytes unchanged, only while claimed and enabled;
    // 101 only on a port that sends immediately (port property 7).
    virtual LONG OutputRawData(BSTR* text, LONG* ext);
    virtual LONG OutputRawDataDirect(BSTR* text, LONG* ext);
    // The DirectIO handlers, each (data, extended).
    virtual LONG SetBitmapModeCommand(LONG value, LONG* ext);
    virtual LONG DeleteNvImageCommand(LONG key, LONG* ext);
    virtual LONG SetFullSlipCommand(LONG value, LONG* ext);
    virtual LONG RefuseSlipCommand(LONG value, LONG* ext);
    virtual LONG SetPageModeFullSlipCommand(LONG value, LONG* ext);
    virtual LONG SetCode128TypeCommand(LONG value, LONG* ext);
    virtual LONG PrintNvBitImageCommand(LONG number, BSTR* text, LONG* ext);
    LONG PrintNvGraphicsCommand(LONG key, BSTR* text, LONG* ext);
    // 111 and 112 after their checks: the image placed by the text's number, printed, put back.
    LONG PrintNvImage(LONG stationIndex, LONG printCommand, LONG image, BSTR* text, LONG* ext);
    virtual LONG ResetMaintenanceCounterCommand(LONG counter, LONG* ext);
    virtual LONG ReadMaintenanceCounterCommand(LONG counter, BSTR* text, LONG* ext);
    virtual LONG SetInternationalCharacterSetCommand(LONG value, LONG* ext);
    virtual LONG WaitPrintCompletionCommand(LONG milliseconds, LONG* ext);
    virtual LONG SetPanelButtonsCommand(LONG value, LONG* ext);
    virtual LONG KickDrawerCommand(LONG pulse, LONG* ext);
    LONG SetNetworkReconnectCommand(LONG* ext);
    // 1 when the device key's "Port" names none of "COM", "LPT", "USB" and names "NET" or "WIR".
    virtual LONG IsNetworkPort();
    static LONG IsNetworkPortName(const std::u16string& port);
    // The device key's "Port" text (empty when missing).
    std::u16string PortName() const;
    // The station of the port part's current setting; none current: the first present of receipt,
    // slip, journal.
    LONG CurrentStation();
    // The DirectIO commands' send: not recovering (106/10019), ready for the record's station,
    // idle (113); SendCommand puts the printer selection in front (resendSettings: the share's
    // setting-reset flag sends every setting again).
    LONG CommandChecks(LONG stationIndex, LONG* ext);
    LONG SendCommand(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext,
                     bool resendSettings = false);
    // A request whose answer of the kind is waited for ms: 0 with the answer, 112 (wait) or 106
    // with timeoutExt when none came; the expectation is cleared on every failure.
    LONG AskPrinter(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG replyKind, DWORD ms,
                    CStringEx* reply, LONG* ext);
    static constexpr LONG kHealthInternal = 1, kHealthExternal = 2, kHealthInteractive = 3;

    // The firmware methods' parts (CPtrCommonCtlFirmware.cpp). InitClass loads FirmwareLib.so from
    // the service module's folder (a trusted file) when both firmware capabilities are set; a
    // library that is missing or makes no object clears both.
    void LoadFirmwareLibrary();
    LONG MakeFirmwareObject(CSetProgressBase* progress, CFirmwareObject** object);
    LONG CheckFirmwareEntry(const std::string& fileName, LONG* ext);
    // Around a transfer: the shared preparation paused (without the claim's set-up) and the
    // statistics' port given up, then both back, on every way out.
    virtual void SuspendSharedUse();
    virtual void ResumeSharedUse();
    // The printer given up for the library (the recovery worker stopped, events and output
    // removed, the port released) and brought up again afterwards.
    virtual LONG ReleaseForFirmware(LONG* ext);
    virtual LONG RecoverPort(LONG* ext);
    // The ErrorEvent (unless 0) and the firmware StatusUpdate a result gives.
    virtual void ReportFirmwareResult(LONG result, LONG extended);
    virtual void FirmwareUpdateWorker();
    virtual void ReconnectWorker();
    // Signals the worker-stop event and joins the firmware worker (Release, ExitClass).
    void StopFirmware();
    // 1 while a firmware operation or its worker runs.
    LONG IsFirmwareBusy() const { return m_firmwareBusy && WaitForSingleObject(m_firmwareBusy.get(), 0) == WAIT_OBJECT_0 ? 1 : 0; }
    // How long a firmware worker retries bringing the printer up again.
    static constexpr DWORD kFirmwareRetryBoundMs = printerkit::kFirmwareRetryBoundMs;
    // ---- end of check health, the slip commands, firmware and the DirectIO commands

private:
    void StartFirmwareWorker(void (CPtrCommonCtl::*body)());
    void JoinFirmwareWorker();
    // The workers' steps: the printer brought up again (each failure kept in *failure when given)
    // and the events.
    struct FirmwareFailure {
        LONG result = plat::opos::OPOS_SUCCESS, extended = 0;
    };
    printerkit::FirmwareWorker FirmwareWorkerSteps(FirmwareFailure* failure);
    HMODULE m_firmwareLibrary = nullptr;
    std::u16string m_firmwareFile;
    plat::UniqueHandle m_firmwareBusy{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    plat::UniqueHandle m_firmwareThread;
    LONG m_portClaimed = 1;

public:

protected:
    // The page-mode bitmaps' steps: the page's checks, the picture loaded by `load`, its bytes for
    // the page's direction, the page's placing and the counts.
    LONG PlaceBitmapOnPage(LONG stationIndex, LONG alignment, bool directionFirst, LONG* ext,
                           const std::function<LONG(CPtrBaseBmp&, LONG&)>& load);
    // The model's property store over the common property object; the common one keeps no model
    // values. Called by InitClass.
    virtual CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base);
    // The other parts InitClass makes when their slot is empty; a family returns its own classes
    // (null: the open fails with 106). The worker is the process-id one when processIds (the
    // printer confirms jobs by process id, 0x10003 3, and OptionSendSync is not 1).
    virtual CPtrOptions* CreateOptions(const std::u16string& deviceKey);
    virtual CPtrCommonRcmd* CreateRcmd();
    virtual CPtrCommonState* CreateState();
    virtual CPtrIO* CreateIO();
    // Both sets of a station: its print transaction and the journal copy beside it.
    virtual CPtrTransaction* CreateTransaction(LONG stationIndex);
    virtual CPtrText* CreateText();
    virtual printerkit::CPtrAsync* CreateAsync(bool processIds);
    // The identification over the port part (made after it).
    virtual CPtrCommonInfo* CreateInfo();
    // The cut's and the mark feed's output for a station index, at a line's start, the printer's
    // error and the station's condition checked first: the process-ID request follows them and its
    // reply ends the wait. With AsyncMode the job is queued to the worker and the call answers 0.
    LONG Output(const CStringEx& bytes, LONG stationIndex, LONG* ext);
    // The routes of built output: into the station's open transaction, to the worker with
    // AsyncMode, else the synchronous checks (not recovering, ready, idle) and the port part;
    // resendSettings: the journal side's settings-changed flag sends every setting again.
    enum class IntoTransaction { No, Yes };
    enum class ResendSettings { No, Yes };
    LONG Route(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext,
               IntoTransaction intoTransaction = IntoTransaction::Yes,
               ResendSettings resendSettings = ResendSettings::Yes);
    // The journal copy that goes with a text (JournalCopy) and the text's counts: with the job to
    // the worker, or stored once the synchronous output went.
    struct JournalText {
        CStringEx copy;
        printerkit::PTR_DATA_INFO record{};
        printerkit::PTR_STATS_INFO counts{};
    };
    // Into an open transaction the copy goes to the journal-copy buffer with its counts; the
    // worker's job and the synchronous output take it while the journal side captures the receipt.
    LONG RouteWithJournal(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, const JournalText& journal,
                          LONG* ext, bool intoTransaction = true);
    // An output that is its own journal copy (rotated lines, a page, a bitmap, a barcode) routed
    // with its counts.
    LONG RouteCollected(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                        const printerkit::PTR_STATS_INFO& counts, LONG* ext);
    // Both transactions of a station to a control (open 11, or 12: ended, their data dropped).
    void SetTransactionControl(LONG stationIndex, LONG control);

    // What an operation that needs the printer's parts answers while they are not there.
    LONG notAvailable(LONG* ext);
    // A station's cartridge state (JrnCartridgeState, RecCartridgeState, SlpCartridgeState).
    LONG CartridgeState(LONG station);
    // The printer state's item of a station, 0 while there is no printer state.
    LONG IsStateItem(LONG item, LONG station);
    // 0 when a statistics method may ask the statistics object, else its answer.
    LONG statisticsAllowed(bool updating, LONG* ext);
    // A refused property write: the result codes as internal writes.
    void refuse(LONG resultCode, LONG extended);
    // Before an output: while the journal side reports changed settings, every station's settings
    // go in front again.
    void ResendSettingsWhenChanged();

    CSoBase* m_owner;   // the service object
    // The base's common property object and event queue, as the kit's faces (null without them).
    ::CCommonProperty* m_baseProperty;
    std::unique_ptr<printerkit::CSoProperty> m_property;
    std::unique_ptr<printerkit::COposEvent> m_events;
    std::string m_deviceName;
    LONG m_modelIndex;
    DWORD m_messageRangeLow = 0, m_messageRangeHigh = 0;
    LONG m_removeKeyMessage = 0;
    // Definitions sent into the printer's memory (NV images, download bitmaps): the
    // initialisation gives the printer its settle to take them.
    std::uint32_t m_memorySends = 0;
    std::u16string m_deviceKey;
    std::unique_ptr<posshared::CShareInfoFactory> m_shareFactory;
    std::string m_shareName;
    posshared::IEJPtrShareAccessPtr* m_shareInfo = nullptr;
    posshared::IEJPtrStoreAccessPtr* m_storeQueue = nullptr;
    // The store queue as the port part pushes the journal copies into it.
    printerkit::IEJPtrStoreAccessPtr m_journalStore;
    printerkit::IEJPtrStoreAccessPtr* m_journalStoreHolder = nullptr;
    void ExitShareInfo();
    // 1 while the journal side wants the receipt's output copied for it.
    LONG IsJournalCaptured() const;
    // The parts: the port part reads the store and the builder through these holders.
    std::unique_ptr<printerkit::CSoProperty> m_storeBase;   // the common property object as the store reads it
    std::unique_ptr<CPtrCommonProperty> m_ptrProperty;
    printerkit::CPtrBaseProperty* m_propertyHolder = nullptr;
    std::unique_ptr<CPtrOptions> m_options;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    printerkit::CPtrCommonRcmd* m_rcmdHolder = nullptr;
    std::unique_ptr<CPtrIO> m_io;
    printerkit::CPtrIO* m_ioHolder = nullptr;   // the port part as the worker reads it
    std::unique_ptr<CPtrCommonInfo> m_info;      // over the port part; goes before it
    std::unique_ptr<printerkit::CPtrAsync> m_async;
    std::unique_ptr<CPtrTransaction> m_transactions[3];
    std::unique_ptr<CPtrTransaction> m_journalTransactions[3];
    std::unique_ptr<CPtrText> m_text;
    printerkit::CPtrText* m_textHolder = nullptr;   // the text part as the rotated and page parts read it
    LONG m_convertibleMode = 0;
    std::unique_ptr<devcore::SharedPreparation> m_preparation;
    // The printer's preparation parts the shared-use preparation runs (made on the first enable).
    // The image bookkeeping the preparation compares the printer with: the NV information part and
    // the registered-bitmap list of the bitmap operations (none in the common control yet).
    std::unique_ptr<CPtrNVInfo> m_nvInfoObject;
    CPtrNVInfo* m_nvInfo = nullptr;
    printerkit::CPtrRegisteredBmpList* m_registeredBitmaps = nullptr;
    std::unique_ptr<CPtrPreparedImages> m_bookkeptImages;   // over the two, made with the preparation
    std::unique_ptr<CPtrDevicePreparationParts, devcore::PreparationPartsDeleter> m_preparationParts;
    virtual CPtrDevicePreparationParts* CreatePreparationParts();
    LONG m_sharedPrepared = 0;
    // The printer state and the statistics object, once there are.
    // What the printer state calls back: statistics to count, the run to end.
    class StateOwner final : public printerkit::CPtrStateOwner {
    public:
        explicit StateOwner(CPtrCommonCtl* ctl) : m_ctl(ctl) {}
        void StartStatusThread() override { m_ctl->StartStatusThread(); }
        void CountStatistics(LONG id, LONG count) override { m_ctl->CountStatistic(id, count); }
        void SaveStatistics() override;

    private:
        CPtrCommonCtl* m_ctl;
    };
    StateOwner m_stateOwner{this};
    std::unique_ptr<CPtrCommonState> m_stateObject;
    printerkit::CPtrBaseState* m_state = nullptr;   // the holder the parts read the state through
    printerkit::CPtrStatistics* m_statistics = nullptr;
    // The statistics object InitClass made (the kit's face over the printer's shared statistics).
    std::unique_ptr<printerkit::CPtrStatistics> m_statisticsObject;
    // Makes it for the device key and runs its InitInstance; one that is set up switches the
    // statistics capabilities on.
    virtual printerkit::CPtrStatistics* CreateStatistics(const std::u16string& deviceKey);
    // The recovery worker and the events it is coordinated by: recovery-running (set while it
    // runs), worker-stop (ends every wait of it), releasing (set while Release runs; no recovery
    // starts) and the named "<name>:Recovering" another process sees; the journal-state event
    // "<name>:EJState" the electronic-journal service sets.
    plat::UniqueHandle m_recoveryRunning, m_workerStop, m_releasing, m_recovering, m_journalState;
    std::mutex m_recoveryLock;   // StartStatusThread against the stop and join
    std::thread m_recoveryThread;
    // Stops the recovery worker and joins it; the worker-stop event stays signalled.
    void StopRecovery();

    // The bitmap creator and the registered bitmaps (m_registeredBitmaps), made by InitClass.
    std::unique_ptr<CPtrBitmapCreator> m_bitmapCreator;
    std::unique_ptr<printerkit::CPtrRegisteredBmpList> m_registeredList;
    void InitBitmapParts();
    void ExitBitmapParts();
    // The rotate part's rotation when it turns bitmaps, else 1; its token in the station's bitmap
    // rotation list ("R90", "L90", "180"), else 106 with 10010.
    LONG BitmapRotation(LONG stationIndex);
    LONG CheckBitmapRotation(LONG stationIndex, LONG rotation, LONG* ext);
    // A made bitmap's bytes for the rotation: sideways into the rotated lines, else routed with the
    // job flags of its kind and counted.
    LONG PrintMadeBitmap(LONG stationIndex, printerkit::CPtrBaseBmp* bitmap, LONG rotation, LONG* ext);
    // A definition sent at once with the worker held and the replies kept for this output: not
    // while recovering (106 with 10019), only to a ready station.
    LONG SendDefinition(LONG stationIndex, const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext);
    // SetBitmap's NV steps before the creator: a new key and the free NV memory (for numbers 1 to
    // 9 while fewer than 9 images are stored; else 0, so that no NV object is made), or an equal
    // image stored already registered under the number with its event (registered true).
    LONG PrepareNvRegistration(LONG number, LONG stationIndex, const std::string& fileName, LONG width,
                               LONG alignment, LONG& nvCapacity, LONG& nvKey, bool& registered, LONG* ext);
    // A made NV bitmap defined in the printer (StoreNvBitmap, which keeps it) and a copy of it for
    // the registered bitmaps; null with the definition's result on failure.
    printerkit::CPtrBaseBmp* StoreNvRegistration(LONG stationIndex, std::unique_ptr<printerkit::CPtrBaseBmp>& bitmap,
                                                 LONG* rc, LONG* ext);
    // The parts of RotatePrint and PageModePrint of the receipt and slip; the common control makes
    // none (a model's parts come with its page layout).
    virtual printerkit::CPtrBaseRotate* CreateRotate(LONG stationIndex);
    virtual printerkit::CPtrBasePageMode* CreatePageMode(LONG stationIndex);
    std::unique_ptr<printerkit::CPtrBaseRotate> m_rotate[2];
    std::unique_ptr<printerkit::CPtrBasePageMode> m_pageMode[2];
    // The text part's build of converted print data for the record's station into out, its
    // measured width in *width (BuildPrintData, then the text part's measure).
    virtual LONG BuildPrintText(const CStringEx& data, printerkit::PTR_DATA_INFO& record, CStringEx& out,
                                LONG* width, LONG* ext);
    // The OPOS data as bytes by BinaryConversion; a malformed text: 106 with *ext badArgument(position).
    LONG ConvertData(const std::string& data, CStringEx& out, LONG position, LONG* ext);
    // A validation station: no full slip (8540) and station value 0x4002a with 0x80.
    bool IsValidationStation(LONG stationIndex);
    // The text record of a station index with the validation station's measure-only flag and the
    // rotated part's upside-down direction; immediate adds the port's immediate mode.
    printerkit::PTR_DATA_INFO StationTextRecord(LONG stationIndex, bool immediate);
    // The validation step after a build: the width within the station's line (else 106/300002),
    // and a line feed behind a text that printed anything.
    LONG ValidateWidth(LONG stationIndex, CStringEx& bytes, printerkit::PTR_DATA_INFO& record, LONG width,
                       bool checkWidth, LONG* ext);
    // A validation station's text of a width other than 0 ends its line: a line feed and the
    // line-end job flag.
    void EndValidationLine(LONG stationIndex, LONG width, CStringEx& bytes, printerkit::PTR_DATA_INFO& record);
    // Queues a job to the worker. The process-ID worker follows the printer's confirmations itself:
    // its jobs ask for one without the port part's wait for it, so a second job goes while the first
    // waits.
    void AddAsyncJob(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record);
    printerkit::PTR_DATA_INFO AsyncJobRecord(const printerkit::PTR_DATA_INFO& record) const;
    // The journal copy of a receipt text while the journal side captures the receipt; false for
    // another station or without the capture.
    bool JournalCopy(LONG stationIndex, const CStringEx& data, LONG width, JournalText& journal);
    // A text's journal copy: its filtered build for the station's text record with that build's
    // counts, ended as the print bytes of that width are on a validation station.
    bool JournalTextOf(LONG stationIndex, const CStringEx& data, LONG width, JournalText& journal);
    // The filtered build of a text for the record, whatever the station and the capture.
    bool FilteredCopy(const CStringEx& data, const printerkit::PTR_DATA_INFO& record, CStringEx& copy,
                      printerkit::PTR_DATA_INFO& copyRecord);
    // The synchronous checks before an output: not recovering (106/10019), ready for the station.
    LONG CheckOutputReady(LONG stationIndex, LONG* ext);
    // A pause on the releasing event: true when Release signalled it, or (whileClaimed) when the
    // device is no longer claimed.
    bool WaitOrReleased(DWORD ms, bool whileClaimed = false);
    // The common entry of the insertion and removal methods up to the State test, with the
    // state's checks (checkState) after it (-1 for a method without a time-out): *done when the
    // method ends there with the result.
    LONG SlipEntry(LONG timeout, bool checkState, bool* done, LONG* ext);
    LONG SlipItem(LONG item);
    void SetRemovalPending(LONG value);
};

}   // namespace posprinterlegacy
