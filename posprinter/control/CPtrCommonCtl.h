// The common printer control: one object per opened logical device, owned by the service object,
// which sees it as a CPtrBaseCtl. It owns every printer part, builds them through a part factory in
// InitClass and releases them in ExitClass, and implements the OPOS methods on top of them. Model
// families derive from it (posprinter/models/<kind>/<family>/), mark every replacement override and call
// CPtrCommonCtl::X for the common behaviour.
//
// The operations are in slot order: the 64 of CPtrBaseCtl, then the control's own. The service
// object serialises every call; the control's own threads coordinate through its events.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/assembly/CommonCtlStore.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "posprinter/devcore/CoreA.h"
#include "platform/base/Sync.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/factories/BookkeptImages.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/PtrRecords.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

class CFirmwareObject;

namespace printerkit {
template <typename Ctl> struct CommonPartSteps;
template <typename Ctl> struct CommonPrintSteps;
template <typename Ctl> struct PrintSteps;
struct PrintJob;
enum class TextRoute;
class CPtrBaseBmp;
class CPtrBaseBarcode;
}   // namespace printerkit

namespace posprinter {

class CPtrUpdateProgress;

class CPtrCommonCtl : public CPtrBaseCtl, public CPtrStateOwner, public printerkit::CommonCtlStore {
public:
    // The name of the firmware library beside the service module.
    static constexpr const char* kFirmwareLibrary = "FirmwareLib2.so";

    CPtrCommonCtl(CSoBase* service, ::CSoProperty* propertyTemplate, ::COposEvent* events);
    ~CPtrCommonCtl() override;
    CPtrCommonCtl(const CPtrCommonCtl&) = delete;
    CPtrCommonCtl& operator=(const CPtrCommonCtl&) = delete;

    // The base's operations both services implement under its names
    // (printerkit/parts/PtrBaseInterfaces.h), then the rest of the base's.
    PRINTERKIT_CTL_OPERATIONS
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG RunInteractiveCheck(LONG stationIndex, LONG* ext) override;
    void CountStatistics(LONG id, LONG value) override;
    void ExitStatisticsPart() override;
    void EnableSetupFlag() override;
    void EnterClaimSetup() override;
    void LeaveClaimSetup() override;
    void AfterClaim() override;
    void AfterRelease() override;
    LONG IsSetupBusy() override;
    void SetAdapterFlag() override;

    // The control's own operations, in slot order.
    virtual LONG PrintCheckPage(LONG stationIndex, LONG level, LONG* ext);
    // The station the health check tests and prints on.
    LONG CheckHealthStation();
    // The capabilities, readiness and journal share that the statistics methods need.
    LONG StatisticsChecks(bool update, LONG* ext);
    virtual void RunStatusThread();
    virtual void RunFirmwareUpdate();
    virtual void RunDeviceRestart();
    virtual void SetAuxiliaryFlag();
    // The three routes of a station's converted text, as PrintNormal's road in the kit takes them
    // over this control's print steps (CPtrCommonCtlPrint.cpp).
    void AddTransactionData(LONG stationIndex, const CStringEx& data);
    LONG OutputAsync(LONG stationIndex, const CStringEx& data, LONG* ext);
    LONG OutputSync(LONG stationIndex, const CStringEx& data, LONG* ext);
    virtual LONG CheckStation(LONG station, LONG allowedMask, LONG* ext);
    virtual void SetLetterQuality(LONG id, LONG value);
    virtual void QueueOposEvent(LONG type, LONG value1, LONG value2, LONG value3, const std::u16string& text);
    virtual void UpdatePowerState(LONG state);
    virtual LONG RecoverFromError(LONG* data, BSTR* text, LONG* ext);
    virtual LONG EndTransaction(LONG stationIndex, LONG* ext);
    virtual LONG FlushRotatedData(LONG stationIndex, LONG* ext);
    virtual LONG PrepareInsertion(LONG* ext);
    virtual LONG TurnSlipLedOn(LONG* ext);
    virtual LONG WaitForInsertion(LONG timeout, LONG* ext);
    virtual LONG CancelSlipWait(LONG* ext);
    virtual LONG TurnSlipLedOff(LONG* ext);
    virtual LONG TakeInSlip(LONG* ext);
    virtual LONG WaitForFormSet(LONG* ext);
    virtual LONG FeedOutSlip(LONG* ext);
    virtual LONG WaitForRemoval(LONG timeout, LONG* ext);
    virtual LONG CheckMemorySwitch(LONG* ok, LONG* ext);
    virtual LONG WriteMemorySwitch(LONG* ext);
    virtual LONG ReadPaperWidth(LONG* width, LONG* ext);
    virtual LONG WritePaperWidth(LONG width, LONG* ext);
    virtual LONG SelectSlipFace(LONG face, LONG* ext);
    // The station the face query of SelectSlipFace is checked and sent for: the slip when the
    // printer executes offline, else none (-1).
    virtual LONG SlipFaceQueryStation();
    virtual LONG WaitForSlipOut(LONG* ext);
    virtual LONG FlushSlipData(LONG* ext);
    virtual void SetSlipPrintSide(LONG side);
    virtual LONG ShowFirmwareNewer();
    virtual LONG ShowFirmwareOlder();
    virtual LONG ShowSetupSheet(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SendRawData(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SendDirectData(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetBitmapMethod(LONG* data, BSTR* text, LONG* ext);
    virtual LONG PrintNvBitImage(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetSlipFullMode(LONG* data, BSTR* text, LONG* ext);
    virtual LONG RejectSlipCommand(LONG* data, BSTR* text, LONG* ext);
    virtual LONG ResetMaintenanceCounter(LONG* data, BSTR* text, LONG* ext);
    virtual LONG ReadMaintenanceCounter(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SelectInternationalSet(LONG* data, BSTR* text, LONG* ext);
    virtual LONG WaitOutputComplete(LONG* data, BSTR* text, LONG* ext);
    virtual LONG EnablePanelButtons(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetCode128Type(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetDirectIO180Value(LONG* data, BSTR* text, LONG* ext);
    virtual LONG OpenDrawer(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SelectCodePageCharacterSet(LONG value, LONG* ext);
    virtual LONG OutputPage(LONG stationIndex, LONG* ext);
    virtual LONG PrintBitmapInPageMode(LONG stationIndex, const std::string& fileName, LONG width,
                                       LONG alignment, LONG* ext);
    virtual LONG CheckPageBarcodeRotation(LONG stationIndex, LONG* ext);
    virtual LONG PrintBarCodeInPageMode(LONG stationIndex, const std::string& data, LONG symbology,
                                        LONG height, LONG width, LONG alignment, LONG textPosition,
                                        LONG* ext);
    // The builder PrintBarCode and PrintBarCodeInPageMode use for a (renumbered) symbology on the
    // station of that index; null when the service has none. A family whose printers take other
    // symbols or data than the common builders replaces the choice here.
    virtual std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex);
    virtual LONG ReinitializeDevice(LONG* ext);
    virtual LONG PrepareFirmwareUpdate(LONG* ext);
    virtual void ReportFirmwareResult(LONG result, LONG extended);
    // The picture file joined with the kept symbol image (the kit's composition: the picture as
    // it is, on the left), written new as "Unite.bmp" in the kit's TemporaryDir, else OposDir.
    // Without a kept symbol image 111 and no file; the composition's extended codes 300001 to
    // 300004 come back one higher.
    virtual LONG WriteUnitedBitmap(const std::string& fileName, LONG* ext);
    virtual LONG ComputeGraphicStatistics(LONG stationIndex, LONG barcode, LONG width, LONG height, LONG hri,
                                          PTR_STATS_INFO* stats);
    virtual void AddGraphicStatistics(LONG stationIndex, LONG barcode, const PTR_STATS_INFO& stats);
    virtual LONG IsSharedJournalBusy();
    virtual LONG PrintMemoryBitmapInPageMode(LONG stationIndex, const std::string& data, LONG type,
                                             LONG width, LONG alignment, LONG* ext);
    virtual LONG GetPrintRoute(LONG stationIndex);
    virtual LONG CheckMemoryBitmapArgs(LONG station, const std::string& data, LONG type, LONG width,
                                       LONG alignment, LONG* ext);
    virtual LONG CheckBitmapRotation(LONG stationIndex, LONG rotation, LONG* ext);
    virtual LONG CheckPageBitmapRotation(LONG stationIndex, LONG direction, LONG* ext);
    virtual LONG ReadStoredSettings(LONG* ext);
    virtual void ReadDeviceSettingsOnce();
    virtual LONG FlushPrinterBuffer(LONG* ext);
    virtual void AddPrintStatistics(LONG stationIndex, const PTR_STATS_INFO& stats);
    virtual LONG DeleteDownloadImages(LONG stationIndex, LONG* ext);
    virtual LONG RewriteNvImages(LONG* ext);
    virtual LONG SyncNvImageList(LONG* ext);
    virtual LONG ResendDownloadImages(LONG which, LONG* ext);
    virtual LONG WaitForPrinterReady(DWORD timeoutMs, LONG* ext);
    // Release's slip step: a pending insertion cancelled, else the slip light off without a form.
    virtual void ReleaseSlip();
    virtual LONG DeleteNvImage(LONG* data, BSTR* text, LONG* ext);
    virtual LONG QueryDownloadFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext);
    virtual LONG DeleteNvGraphics(LONG stationIndex, LONG key, LONG* ext);
    virtual LONG QueryNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext);
    virtual LONG QueryNvFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext);
    virtual void DeleteUnitedBitmap();
    virtual void SetDeviceEnabled(LONG value);
    virtual LONG StartDevicePreparation(LONG* ext);
    virtual void OnOpenHook();
    // Open's paper selection by OptionPaperIndex, when the receipt reads its paper width at claim.
    void SelectConfiguredPaper();
    virtual LONG CheckPrinterReady(LONG station, LONG* ext);
    virtual LONG GetCurrentStation();
    virtual LONG IsAutoPowerPort();
    virtual LONG QueryPrinterInfo(LONG* value, LONG* ext);
    virtual LONG CheckCustomValue116(LONG* answer, LONG* ext);
    virtual LONG WritePaperType(LONG currentType, LONG* ext);
    // The code page of a multilingual font name the printer or the options give; nothing here.
    virtual void SelectMultilingualCodePage(const std::string& fontName);
    virtual void OnRemovalHook();
    virtual LONG ReadCustomValue7(LONG* value, LONG* ext);
    virtual void ApplyCustomValue();
    virtual LONG SetMultilingualFontMode(LONG* data, BSTR* text, LONG* ext);
    virtual void InitDefaultOptions();
    virtual void ApplyDefaultRecLineChars();
    virtual void ApplyDefaultRecLineSpacing();
    virtual void ApplyDefaultSlpLineChars();
    virtual void ApplyDefaultSlpLineSpacing();
    virtual void ApplyDefaultSlpBackLineChars();
    virtual void ApplyDefaultSlpBackLineSpacing();
    virtual void ApplyDefaultCharacterSet();
    virtual LONG SoundBuzzer(LONG* data, BSTR* text, LONG* ext);
    virtual LONG BuildBuzzerCommand(LONG pattern, LONG count, CStringEx& out, LONG* ext);
    virtual LONG SetDirectIO1600Value(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetDirectIO1700Value(LONG* data, BSTR* text, LONG* ext);
    virtual void ApplyGroupSharing();
    virtual void UpdateCapPowerReporting();
    virtual LONG GetPowerState();
    virtual LONG IsAdapterGroup();
    virtual LONG GetOfflineStatus(LONG* data, BSTR* text, LONG* ext);
    virtual LONG CheckOfflineExecution(LONG* ext);
    virtual LONG SetDirectIO2000Value(LONG* data, BSTR* text, LONG* ext);
    virtual LONG SetNetworkPortFlag(LONG* data, BSTR* text, LONG* ext);
    virtual LONG IsOption1052Set();
    virtual LONG ReuseNvImage(LONG bitmapNumber, LONG stationIndex, const std::string& fileName,
                              LONG alignment, LONG* ext);
    virtual LONG DeleteNvGraphicsDirect(LONG stationIndex, LONG key, LONG* ext);
    virtual CPtrBaseInstanceFactory* CreateInstanceFactory();
    virtual void ReleaseInstanceFactory();
    virtual void OnInitClassDone();
    virtual void OnExitClassStart();
    // Flags a closed transaction of the station goes out with besides its own (0 here).
    virtual LONG TransactionExtraControl(LONG stationIndex);
    // What the printer state asks of its owner.
    void SaveStatistics() override;

    // The parts, for model controls and tests.
    CPtrBaseState* StatePart() const { return m_state; }
    CPtrIO* PortPart() const { return m_io; }
    CPtrAsync* AsyncPart() const { return m_async; }
    CPtrOptions* OptionsPart() const { return m_options; }
    CPtrCommonRcmd* CommandBuilder() const { return m_rcmd; }
    CPtrText* TextPart() const { return m_text; }
    CPtrRotate* ReceiptRotatePart() const { return m_rotate[0]; }
    CPtrPageMode* ReceiptPageModePart() const { return m_pageMode[0]; }
    CPtrTransaction* TransactionPart(LONG stationIndex) const;
    const std::u16string& DeviceName() const { return m_deviceName; }
    const std::u16string& GroupId() const { return m_groupId; }
    HMODULE FirmwareLibrary() const { return m_firmwareLibrary; }
    // The image bookkeeping the set-up steps keep in step with the printer (none: no image is
    // kept); not owned.
    void SetStoredImages(StoredImages* images) { m_storedImages = images; }
    // Where the set-up steps read the printer's identity: the information part unless another
    // source is given here (not owned).
    void SetPrinterInfo(CPtrBaseInfo* info) { m_printerInfo = info; }

    // Where the firmware library is looked for: the folder of the module holding this control unless
    // another is given here before InitClass.
    void SetModuleFolder(const std::string& folder) { m_moduleFolder = folder; }

    // The longest an enabling waits for the device preparation.
    static constexpr DWORD kPreparationWaitMs = 120000;
    // The firmware threads try to claim and initialise the printer again this often, and give up
    // after the bound.
    static constexpr DWORD kFirmwareRetryMs = printerkit::kFirmwareRetryMs;
    static constexpr DWORD kFirmwareRetryBoundMs = printerkit::kFirmwareRetryBoundMs;

protected:
    // The symbols whose text a page does not count (the two-dimensional ones); families with
    // another set replace it.
    virtual bool PageSymbolWithoutText(LONG symbology) const;
    // Loads the firmware library beside the service module and checks it can start; false clears
    // the firmware capabilities.
    bool LoadFirmwareLibrary();
    // A firmware object of the loaded library reporting to progress (none: nothing reported); 0, or
    // 111 when the library has no entry or the entry fails.
    LONG StartFirmwareObject(CFirmwareObject** object, CPtrUpdateProgress* progress = nullptr);
    // The file, readiness, idle and port checks both firmware operations make before the printer
    // is given up; on a failure the device preparation and the statistics port are resumed.
    LONG CheckFirmwareStart(const std::string& fileName, LONG* ext);
    void ResumeAfterFirmware();
    void ResumePreparationAfterFirmware();
    void MarkSettingsStale();
    // The firmware thread on body, after the last one ended; the firmware-busy event goes with it.
    void StartFirmwareThread(void (CPtrCommonCtl::*body)());
    void JoinFirmwareThread();
    // The firmware threads' steps: the printer taken back (after an update or a compare) and the
    // events.
    printerkit::FirmwareWorker FirmwareWorkerSteps(bool afterUpdate);
    // Helpers of the print routes: a text output for a station and, when asked, its journal copy,
    // made from the application's converted data.
    using TextJob = printerkit::PrintJob;
    enum class JournalCopy { No, Yes };
    // The print road's steps of this control, and its text composed for a route: the record, the
    // journal copy the route takes, the line end.
    static const printerkit::PrintSteps<CPtrCommonCtl>& PrintSteps();
    LONG ComposeText(LONG stationIndex, const CStringEx& data, printerkit::TextRoute route, TextJob& job,
                     LONG* ext);
    TextJob MakeTextJob(LONG stationIndex, const CStringEx& data, LONG rotation, LONG control, LONG options,
                        JournalCopy journal);
    // The line-end rule of a one-line output: 106 with a bad data argument when the line is wider
    // than the station, else a closing line feed on the output and its journal copy.
    LONG ApplyLineEnd(LONG stationIndex, TextJob& job, LONG* ext);
    // The same for a caller that has looked at OneLineOutput already (a station's fixed values).
    LONG ApplyLineEnd(LONG stationIndex, bool oneLine, TextJob& job, LONG* ext);
    void AppendLineFeed(LONG stationIndex, TextJob& job);
    // Whether the station's output ends each call with a line feed (one-line output, not a full slip).
    bool OneLineOutput(LONG stationIndex) const;
    // The station's rotation as text output takes it: upside down or upright.
    LONG TextRotation(LONG stationIndex) const;
    bool JournalSharing() const;
    // The station settings are sent again when another party of the journal share changed them.
    void RefreshSharedSettings();
    // The station check of a print method with the station as its first argument (a bad station
    // is a bad argument 1), and the conversion of its data argument at `position`.
    LONG CheckStationArgument(LONG station, LONG allowed, LONG* ext);
    LONG ConvertDataArgument(const std::string& data, LONG position, CStringEx& out, LONG* ext);
    // Not recovering, ready, and idle.
    LONG ReadyCheck(LONG stationIndex, LONG* ext);
    // A bitmap's or barcode's bytes into an open transaction, the asynchronous queue or the port,
    // with their statistics (kind 0 bitmap, 1 barcode).
    LONG RouteGraphic(LONG stationIndex, const CStringEx& bytes, const PTR_DATA_INFO& info, LONG kind,
                      const PTR_STATS_INFO& stats, LONG* ext);
    // PrintBarCode's output of the built barcode: RouteGraphic of kind 1 here; families that print
    // their barcodes under other settings put them around it.
    virtual LONG RouteBarcode(LONG stationIndex, const CStringEx& bytes, const PTR_DATA_INFO& info,
                              const PTR_STATS_INFO& stats, LONG* ext);
    // A loaded bitmap printed upright or turned: its rows for the rotation, then the routes.
    LONG PrintBitmapObject(LONG stationIndex, CPtrBaseBmp& bitmap, LONG rotation, LONG* ext);
    // A loaded bitmap into the page; one the print area cannot take is 114 with 206. reportRefusal
    // gives the page's other refusals back instead of 0.
    LONG AddPageBitmap(LONG stationIndex, CPtrBaseBmp& bitmap, LONG alignment, LONG* ext, bool reportRefusal);
    // What a rotation or page-mode part collected, printed as one job: into the open
    // transaction, the queue, or the port.
    // What the journal copy of a synchronous send holds: the collected data, or the bytes as the
    // port part sent them (its station setting in front).
    enum class CollectedJournal { Data, AsSent };
    LONG SendCollected(LONG stationIndex, const CStringEx& bytes, const PTR_STATS_INFO& stats, LONG dummySize,
                       LONG* ext, CollectedJournal copy = CollectedJournal::Data);
    // A cut or mark feed of the receipt: into the open transaction, the queue, or the port.
    LONG RoutePaperCommand(const CStringEx& bytes, LONG* ext);
    LONG WaitForSideTurn(LONG* ext);
    // The select command and the bytes, sent after the ready check for the station.
    LONG SendWithRequest(const CStringEx& command, const PTR_DATA_INFO& info, LONG station, LONG* ext);
    // A request the printer answers with a reply of replyKind: 111/0 while the state is not idle;
    // the output's failure; 106 with 10007 when no reply came within waitMs (the reply kind is
    // given back on every failure); else 0 with the reply's header bytes in *reply.
    LONG AskPrinter(const CStringEx& request, LONG replyKind, const PTR_DATA_INFO& record, DWORD waitMs,
                    CStringEx* reply, LONG* ext);
    // A DirectIO string as bytes, converted by the BinaryConversion in force.
    LONG ConvertDirectIoText(BSTR* text, CStringEx& out) const;
    // DirectIO 112; not replaced by model controls.
    LONG PrintNvGraphicsByKey(LONG* data, BSTR* text, LONG* ext);
    // DirectIO 111 and 112: the image bytes of the current station between the bytes of the
    // alignment the text names.
    LONG PrintNvImage(LONG i, const CStringEx& image, BSTR* text, LONG* ext);
    LONG NvPrintMode(LONG i) const;
    // The station NV images are kept for: the current one, else the first present.
    LONG NvStation();
    // The NV deletion of one key (-1: all) sent with the port held, counted as an NV write.
    LONG SendNvDeletion(LONG i, LONG key, const PTR_DATA_INFO& info, LONG* ext);
    // The checks the four slip methods share; kSlipNothingToDo when the printer takes no slips in
    // (the method then answers 0 and sends nothing).
    static constexpr LONG kSlipNothingToDo = -1;
    LONG SlipEntryChecks(LONG timeout, bool begin, LONG* ext);
    LONG SlipReadyChecks(LONG* ext);
    bool SlipItem(LONG item) const;
    LONG SwitchSlipLed(LONG on, LONG* ext);
    // The set-up steps over the present parts.
    DeviceSetup Setup() const;
    // The parts the set-up steps run on, for family steps that build their own DeviceSetup.
    printerkit::DeviceSetupParts SetupParts() const;
    // The images the set-up steps keep in step: those a test gave, else the control's own
    // bookkeeping.
    StoredImages* StoredImagesPart() const;
    // SetBitmap's roads (the NV images, the download area, the kept bitmap) are the kit's
    // registration with this control's hooks; a definition goes to the printer with the queue
    // held and the port its own.
    class BitmapHooks;
    LONG SendStoredDefinition(LONG stationIndex, const CStringEx& bytes, LONG control, LONG* ext);
    CPtrBaseInfo* PrinterInfo() const;
    // Waits on the platform clock; on the recovery thread the wait also ends when it is asked to
    // stop (false then).
    bool PauseUnlessStopped(DWORD ms);
    // The initialisation string (printer select, recovery, initialise when ready, the status
    // requests, automatic status, paper sensors), behind 64 NULs when asked, then the wait for the
    // printer's active state, the NV image list and, when asked, the resent downloaded images.
    enum class LeadingZeros { No, Yes };
    enum class ResendImages { No, Yes };
    LONG SendInitialisation(LeadingZeros leadingZeros, ResendImages resendDownloadImages, LONG* ext);
    // Whether SendInitialisation waits for the printer's first automatic status (property 0x10002
    // bit 0x1), and its closing pause; families with another status or no pause replace them.
    virtual bool WaitsForFirstStatus();
    virtual DWORD InitialisationPauseMs() const { return 50; }
    // Everything not yet printed dropped: transactions and rotations ended, page mode left, error
    // events, queued jobs and the port's outputs removed, the station settings marked stale.
    void DropPendingOutput();
    // The printer's buffers cleared after the output was dropped: ESC = 1 with the buffer clear
    // (0x10004 at 1) or the recovery clear, then up to 5000 ms for the mechanical and cutter error
    // items to go (111 after); 106/10006 for a printer that answers no status (0x10002 0).
    LONG ClearPrinterBuffer(LONG* ext);

    // InitClass's rows the kit writes once make the parts below.
    friend struct printerkit::CommonPartSteps<CPtrCommonCtl>;
    // So do the print road's rows over the parts.
    friend struct printerkit::CommonPrintSteps<CPtrCommonCtl>;
    LONG m_modelFlag = 0;
    LONG m_paperTypeFixed = 0;
    CPtrBaseState* m_state = nullptr;
    CPtrCommonInfo* m_info = nullptr;
    // The service base's event queue, which the core's printer state fires on, and what the parts
    // see of it and of the common property object.
    ::COposEvent* m_serviceEvents;
    std::unique_ptr<COposEvent> m_eventRelay;
    std::unique_ptr<CSoProperty> m_propertyRelay;
    COposEvent* m_events;
    CSoProperty* m_propertyTemplate;
    CPtrCommonRcmd* m_rcmd = nullptr;
    CPtrText* m_text = nullptr;
    CPtrIO* m_io = nullptr;
    CSoBase* m_service;
    CPtrBitmapCreator* m_bitmapCreator = nullptr;
    CPtrRegisteredBmpList* m_registeredBitmaps = nullptr;
    CPtrNVInfo* m_nvInfo = nullptr;
    std::array<CPtrRotate*, 2> m_rotate{};
    std::array<CPtrTransaction*, 3> m_transaction{};
    CPtrAsync* m_async = nullptr;
    bool m_asyncWithProcessId = false;
    CPtrOptions* m_options = nullptr;
    CPtrStatistics* m_statistics = nullptr;
    std::array<CPtrPageMode*, 2> m_pageMode{};
    std::u16string m_deviceName;
    plat::UniqueHandle m_threadRunning, m_threadStop, m_releasing;
    LONG m_pumpLow = 0, m_pumpHigh = 0, m_dropInput = 0;
    DWORD m_ownerThread;
    HMODULE m_firmwareLibrary = nullptr;
    std::u16string m_firmwareFile;
    plat::UniqueHandle m_firmwareBusy;
    plat::UniqueHandle m_firmwareThread;
    std::string m_moduleFolder;
    LONG m_claimed = 0;
    std::array<CPtrTransaction*, 3> m_journalTransaction{};
    plat::UniqueHandle m_ejState;
    CShareInfoFactory* m_shareFactory = nullptr;
    // The core's share and queue of the device name, and the kit's holders of them.
    ::IEJPtrShareAccessPtr* m_coreShare = nullptr;
    ::IEJPtrStoreAccessPtr* m_coreStore = nullptr;
    IEJPtrShareAccessPtr* m_journalShare = nullptr;
    IEJPtrStoreAccessPtr* m_journalStore = nullptr;
    plat::UniqueHandle m_preparationDone;
    CDevicePreparationFactory* m_preparationFactory = nullptr;
    std::unique_ptr<CBaseDevicePreparation> m_preparation;
    CPtrDevicePreparationParts* m_preparationParts = nullptr;
    LONG m_claimSetup = 0;
    LONG m_prepared = 0;
    LONG m_adapter = 0;
    std::u16string m_groupId;
    std::u16string m_keyGroupId;   // GroupID as the device key held it when the class was set up ("" none)
    plat::UniqueHandle m_recovering;
    LONG m_auxiliary = 0;
    LONG m_settingsRead = 0;
    LONG m_unicodeMode = 0;
    CPtrBaseInstanceFactory* m_factory = nullptr;
    // The barcode-image mode's composition flags (0: off) and the symbol image it keeps for the
    // joined bitmap (a whole BMP file image, its white margin, its alignment). No operation of
    // this service sets them.
    struct KeptSymbolImage {
        CStringEx image;
        LONG spacing = 0;
        LONG alignment = -1;
    };
    LONG m_uniteFlags = 0;
    KeptSymbolImage m_keptSymbol;

    StoredImages* m_storedImages = nullptr;
    mutable BookkeptImages m_bookkeptImages{m_nvInfo, m_registeredBitmaps};
    CPtrBaseInfo* m_printerInfo = nullptr;
    // The firmware notice is shown once per claim.
    bool m_firmwareNoticeShown = false;
    // The recovery thread, started by the state part's thread and joined by Release.
    std::mutex m_recoveryLock;
    plat::UniqueHandle m_recoveryThread;
    DWORD m_recoveryThreadId = 0;
};

}   // namespace posprinter
