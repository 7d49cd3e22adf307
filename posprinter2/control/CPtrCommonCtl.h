// The common printer control of the second printer service: one object per opened logical device,
// owned by the service object, which sees it as a CPtrBaseCtl. It owns every printer part, builds
// them through its part factory in InitClass and releases them in ExitClass, and implements the
// OPOS methods on top of them. Model families derive from it, mark every replacement override and
// call CPtrCommonCtl::X for the common behaviour.
//
// The operations are in slot order: those of CPtrBaseCtl, then the control's own. The service
// object serialises every call; the control's own threads coordinate through its events.
#pragma once

#include "posprinter2/ControlFace.h"
#include "posprinter2/control/CPtrInstanceFactory.h"
#include "printerkit/assembly/CommonCtlStore.h"
#include "platform/base/Sync.h"
#include "printerkit/factories/BookkeptImages.h"
#include "printerkit/parts/FirmwareUpdate.h"

#include <memory>
#include <string>

class CFirmwareObject;

namespace printerkit {
class CPtrBaseBmp;
class DeviceSetup;
template <typename Ctl> struct CommonPartSteps;
template <typename Ctl> struct CommonPrintSteps;
template <typename Ctl> struct PrintSteps;
struct PrintJob;
enum class TextRoute;
}   // namespace printerkit

namespace posprinter2 {

class CPtrUpdateProgress;

// The print counters that travel with printed output.
struct PrintCounters {
    LONG value[7] = {};
};

class CPtrCommonCtl : public CPtrBaseCtl, public CPtrStateOwner, public printerkit::CommonCtlStore {
public:
    // The firmware library beside the module that holds the control.
    static constexpr const char* kFirmwareLibrary = "FirmwareLib2.so";
    // The longest an enabling waits for the device preparation to start.
    static constexpr DWORD kPreparationWaitMs = 120000;

    CPtrCommonCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events);
    ~CPtrCommonCtl() override;
    CPtrCommonCtl(const CPtrCommonCtl&) = delete;
    CPtrCommonCtl& operator=(const CPtrCommonCtl&) = delete;

    // The base's operations under its names (printerkit/parts/PtrBaseInterfaces.h), then the ones this
    // service names apart.
    PRINTERKIT_CTL_OPERATIONS
    LONG ReadPrinterSettings(LONG* ext) override;
    LONG CheckHealthInteractive(LONG stationIndex, LONG* ext) override;
    void SetStatisticsValue(LONG id, LONG value) override;
    void ExitStatistics() override;
    void SetStandAlone() override { m_standAlone = 1; }
    void SetJournalShareRequestOn() override;
    void SetJournalShareRequestOff() override;
    void SetJournalShareStateOn() override;
    void SetJournalShareStateOff() override;
    LONG GetJournalShareReply() override;
    void EnableSharedUsb() override { m_sharedUsb = 1; }
    void EnableMultiInterface() override { m_multiInterface = 1; }
    LONG SynchronizePrinter() override;

    // What the printer state asks of its owner.
    void CountStatistics(LONG id, LONG count) override { SetStatisticsValue(id, count); }
    // A power-on the printer reports without a power-off before it: the counters are saved and
    // closed, as a release leaves them, so that what was counted survives the printer's restart.
    void SaveStatistics() override { ExitStatistics(); }

    // The control's own operations, in slot order (those of this service's later steps follow
    // with them).
    virtual void SetModelFlag() { m_modelFlag = 1; }
    virtual LONG CheckStation(LONG station, LONG allowedMask, LONG* ext);
    virtual void SetLetterQuality(LONG id, LONG value);
    virtual void QueueOposEvent(LONG kind, LONG value1, LONG value2, LONG value3, const std::u16string& text);
    virtual void UpdatePowerState();
    virtual LONG ClearPrinterBuffer(LONG* ext);
    virtual LONG ReadMemorySwitch1(LONG* bit, LONG* ext);
    virtual LONG EnableMemorySwitch1(LONG* ext);
    virtual LONG ReadMemorySwitch8(LONG* bit, LONG* ext);
    virtual LONG ComputePrintExtent(LONG stationIndex, LONG kind, LONG width, LONG height, LONG textFlag,
                                    PrintCounters* counters);
    virtual void UpdatePrintStatistics(LONG stationIndex, LONG kind, const PrintCounters& counters);
    virtual LONG IsJournalBusy();
    virtual void OnModelHook() {}
    virtual void OnFirstEnable() {}
    virtual LONG WaitPrinterRestart(DWORD timeoutMs, LONG* ext);
    virtual void SetDeviceEnabled(LONG value);
    // 1 when the preparation thread started, 0 when the printer cannot be used from here, other
    // values a failed start.
    virtual LONG StartDevicePreparation();
    // Whether the first preparation refused the printer as another one (10003); its reason is
    // traced for the calling thread.
    bool PreparedAnotherPrinter();
    virtual void ApplyMultilingualFont() {}
    virtual LONG CheckDeviceReady(LONG station, LONG* ext);
    virtual LONG GetCurrentStation();
    virtual LONG IsNetworkPort();
    virtual void SelectMultilingualFont(const std::u16string&) {}
    virtual void ApplyThaiLanguage(LONG hasThai, LONG type);
    virtual void CopyThaiLanguageSetting();
    virtual LONG ApplyDefaultOptions();
    virtual void ApplyDefaultRecLineChars();
    virtual void ApplyDefaultRecLineSpacing();
    virtual void ApplyDefaultCharacterSet();
    virtual LONG SetSpecialOutputMode(LONG mode, LONG* ext);
    virtual LONG ApplyGroupSetting();
    virtual void UpdatePowerReporting();
    virtual LONG GetPortState();
    virtual LONG IsSharedUsbGroup();
    virtual LONG IsThai1PassDevice();
    virtual void ApplyPaperWidthIndex(LONG index);
    virtual LONG ReadCustomValue7(LONG* hasThai, LONG* type, LONG* ext);
    virtual LONG WriteProfileNumber(const std::string& section, const std::string& key, LONG value,
                                    const std::string& file);
    virtual CPtrBaseInstanceFactory* CreateInstanceFactory();
    virtual void ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory);
    virtual void OnInitClassDone() {}
    virtual void OnExitClass() {}
    // The text output (CPtrCommonCtlPrint.cpp): the three ways of delivery (as PrintNormal's road
    // in the kit takes them over this control's print steps), the counters handed to the
    // statistics, and the code-page character sets.
    LONG PrintSync(LONG stationIndex, const printerkit::CStringEx& data, LONG* ext);
    LONG PrintAsync(LONG stationIndex, const printerkit::CStringEx& data, LONG* ext);
    void AddToTransaction(LONG stationIndex, const printerkit::CStringEx& data);
    virtual void StorePrintCounters(LONG stationIndex, const printerkit::PTR_STATS_INFO& counters);
    virtual LONG SelectCodePageCharacterSet(LONG characterSet, LONG* ext);
    // The collecting methods (CPtrCommonCtlRotate.cpp): the collected blocks and how they go out.
    virtual LONG PrintTransaction(LONG stationIndex, LONG* ext);
    virtual LONG PrintRotated(LONG stationIndex, LONG* ext);
    // 2 page mode, 3 sideways with bitmaps turned, 4 transaction, 1 asynchronous, 0 synchronous.
    virtual LONG GetOutputMode(LONG stationIndex);
    // The page mode (CPtrCommonCtlPageMode.cpp): the built page delivered as one collected block.
    virtual LONG PrintPageMode(LONG stationIndex, LONG* ext);
    // The bitmaps (CPtrCommonCtlBitmap.cpp). StoreNVBitmap registers the number's image of the
    // sharing table; RestoreAfterImagePrint gives RecLetterQuality back and removes the joined
    // file (never the application's) after a picture of the family output mode.
    virtual LONG StoreNVBitmap(LONG number, LONG stationIndex, const std::string& fileName, LONG alignment,
                               LONG* ext, LONG savedQuality, LONG speed);
    virtual void RestoreAfterImagePrint(LONG stationIndex, LONG letterQuality, const std::string& joinedFile);
    // The family output mode's file with the kept barcode picture joined: the joined file and its
    // alignment.
    virtual LONG UniteBitmapFile(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                 std::string* joined, LONG* joinedAlignment, LONG* ext);
    virtual LONG HasKeptBarcodeImage() { return 0; }
    // The barcode picture the family output mode keeps (a whole BMP file image), its spacing and
    // alignment; false when none is kept.
    virtual bool GetKeptBarcodeImage(printerkit::CStringEx&, LONG*, LONG*) { return false; }
    virtual LONG ReadNVFreeSize(LONG stationIndex, LONG* freeBytes, LONG* ext);
    virtual LONG ReadDownloadFreeSize(LONG stationIndex, LONG* freeBytes, LONG* ext);
    // Deletes one NV image in the printer and forgets it in the bookkeeping and the registered list.
    virtual LONG RemoveNVImage(LONG stationIndex, LONG key, LONG* ext);
    // The stored printer images (CPtrCommonCtlStoredImages.cpp): one NV image deleted in the
    // printer (0..8836, -1 all), the printer's list of NV keys (pairs of key characters), the
    // bookkeeping's NV images written into the printer again.
    virtual LONG DeleteNVImage(LONG stationIndex, LONG key, LONG* ext);
    virtual LONG ReadNVKeyCodes(LONG stationIndex, printerkit::CStringEx& keys, LONG* ext);
    virtual LONG DeleteDownloadGraphic(LONG stationIndex, LONG* ext);
    virtual LONG PrintBitmapToPage(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                   LONG* ext);
    virtual LONG PrintMemoryBitmapToPage(LONG stationIndex, const std::string& data, LONG type, LONG width,
                                         LONG alignment, LONG* ext);
    virtual LONG CheckMemoryBitmap(LONG station, LONG type, LONG* ext);
    // The RecBitmapRotationList must name a turned rotation (106/10010 otherwise).
    virtual LONG CheckBitmapRotation(LONG rotation, LONG* ext);
    // DirectIO 112: the NV graphic of a two-character key, placed by the text's number.
    virtual LONG PrintNVGraphicByKey(LONG keyCode, const std::string& text, LONG* ext);
    // The DirectIO commands (CPtrCommonCtlDirectIO.cpp): DirectIO looks the command number up in
    // one table and calls its operation; a model control replaces single operations.
    virtual LONG SendPrinterData(BSTR text, LONG* ext);
    virtual LONG SendPrinterDataDirect(BSTR text, LONG* ext);
    virtual LONG SelectBitmapMethod(LONG method, LONG* ext);
    virtual LONG PrintNVGraphic(LONG number, BSTR text, LONG* ext);
    virtual LONG ResetMaintenanceCounter(LONG counter, LONG* ext);
    // The counter's text in *text (a new string).
    virtual LONG ReadMaintenanceCounter(LONG counter, BSTR* text, LONG* ext);
    virtual LONG SelectInternationalCharacterSet(LONG characterSet, LONG* ext);
    virtual LONG WaitPrintComplete(LONG timeoutMs, LONG* ext);
    virtual LONG EnablePanelButtons(LONG enable, LONG* ext);
    virtual LONG SetPageModeVariant(LONG variant, LONG* ext);
    virtual LONG ReconnectNetworkPort(LONG* ext);
    virtual LONG SelectCode128Type(LONG type, LONG* ext);
    virtual LONG KickDrawer(LONG pulseMs, LONG* ext);
    virtual LONG SetThaiPrintMode(LONG mode, LONG* ext);
    virtual LONG SoundBuzzer(LONG pattern, BSTR text, LONG* ext);
    // The buzzer command for "count,interval" and how long its sounding may take.
    virtual LONG BuildBuzzerCommand(printerkit::CStringEx& out, DWORD* waitMs, LONG pattern, BSTR text, LONG* ext);
    virtual LONG GetOfflineExecutionState(LONG* state, LONG* ext);
    // 0 answers 1 (the dialog exists); 1 shows the device's settings sheet.
    virtual LONG ShowSetupDialog(LONG* data, LONG* ext);
    // The barcodes in page mode (CPtrCommonCtlBarcode.cpp).
    virtual LONG CheckPageModeBarcode(LONG stationIndex, LONG* ext);
    virtual LONG PrintPageModeBarCode(LONG stationIndex, const std::string& data, LONG symbology, LONG height,
                                      LONG width, LONG alignment, LONG textPosition, LONG* ext);
    // The claim-time preparation (CPtrCommonCtlPrepare.cpp): the offline-execution setting, the
    // serial number, the device-information file, the statistics' start and the printer's input
    // completed after an interrupted command.
    virtual LONG PrepareOfflineExecution(LONG* ext);
    // 1 with the serial number, 0 when none came.
    virtual LONG ReadSerialNumber(std::string* serial);
    virtual void LoadDeviceInfoFile(const std::string& serial);
    virtual void ApplyDeviceInfo(DEVICE_INFO info);
    virtual LONG StartStatistics(LONG* ext);
    virtual void SaveDeviceInfoFile();
    virtual LONG FlushPrinterInput(LONG* ext);
    // The stored images the preparation restores: the NV key list against the bookkeeping, and the
    // registered bitmaps of a station downloaded again.
    virtual LONG SyncNVImageList(LONG* ext);
    virtual LONG SendRegisteredBitmaps(LONG stationIndex, LONG* ext);
    // Every NV image of the NV information defined in the printer again (the printer's NV images
    // deleted first when the receipt has NV graphics commands); statistic 0x20005 counts each.
    virtual LONG SendNVImages(LONG* ext);
    // Check health and recovery (CPtrCommonCtlHealth.cpp).
    virtual LONG PrintHealthCheck(LONG stationArgument, LONG level, LONG* ext);
    virtual void RecoveryWorker();
    // Takes the printer back after a firmware operation: the port claimed again and the claim
    // steps repeated.
    virtual LONG ResumeDevice(LONG* ext);
    // One NV image (key 0 to 8836) or all (-1) deleted in the printer, the bookkeeping untouched.
    virtual LONG DeleteNVImageDirect(LONG stationIndex, LONG key, LONG* ext);
    // The firmware operations (CPtrCommonCtlFirmware.cpp): the printer given up for the firmware
    // library, the workers that take it back after an update or a compare, and the events a
    // firmware result gives.
    virtual LONG ReleaseForFirmware(LONG* ext);
    virtual void UpdateFirmwareWorker();
    virtual void FirmwareResumeWorker();
    virtual void ReportFirmwareResult(LONG result, LONG extended);
    static constexpr DWORD kFirmwareRetryMs = printerkit::kFirmwareRetryMs;
    static constexpr DWORD kFirmwareRetryBoundMs = printerkit::kFirmwareRetryBoundMs;

    // The parts and the marks, for model controls and tests.
    CPtrBaseState* StatePart() const { return m_state; }
    printerkit::CPtrIO* PortPart() const { return m_io; }
    printerkit::CPtrAsync* AsyncPart() const { return m_async; }
    printerkit::CPtrTransaction* TransactionPart() const { return m_transaction; }
    printerkit::CPtrOptions* OptionsPart() const { return m_options; }
    CPtrStatistics* StatisticsPart() const { return m_statistics; }
    CPtrPageMode* PageModePart() const { return m_pageMode; }
    CPtrMltIFThread* MultiInterfacePart() const { return m_mltIF; }
    HMODULE FirmwareLibrary() const { return m_firmwareLibrary; }
    const std::u16string& DeviceName() const { return m_deviceName; }
    const std::u16string& GroupId() const { return m_group; }
    LONG PeekLow() const { return m_peekLow; }
    LONG PeekHigh() const { return m_peekHigh; }
    LONG DisplayImageLimit() const { return m_displayImageLimit; }
    LONG FamilyOutputMode() const { return m_familyOutputMode; }
    void SetFamilyOutputMode(LONG mode) { m_familyOutputMode = mode; }
    LONG IsPreparationRunning() const { return m_preparationRunning; }
    // Where the firmware library is looked for: the folder of the module holding this control
    // unless another is given here before InitClass.
    void SetModuleFolder(const std::string& folder) { m_moduleFolder = folder; }

protected:
    void Refuse(LONG rc, LONG ext = 0);
    // A value of the device's key below "\ServiceOPOS"; false when the key or value is missing.
    bool DeviceString(const char* name, std::string& value) const;
    // Asks the printer for a memory switch (command id) and returns the reply's second buffer.
    LONG ReadMemorySwitch(LONG commandId, printerkit::CStringEx& reply, LONG* ext);
    // Waits ms on the platform clock, the application's messages dispatched.
    void Pause(DWORD ms);
    // Loads the firmware library when both firmware capabilities are on; false clears them.
    void LoadFirmwareLibrary();
    // One composed text job: the printer's bytes and the journal copy, each with its record and
    // counters.
    using TextJob = printerkit::PrintJob;
    // The print road's steps of this control, and its text composed for a route: the record, the
    // family's prefix, the journal copy the route takes.
    static const printerkit::PrintSteps<CPtrCommonCtl>& PrintSteps();
    LONG ComposeText(LONG stationIndex, const printerkit::CStringEx& data, printerkit::TextRoute route,
                     TextJob& job);
    TextJob ComposeTextJob(LONG stationIndex, const printerkit::CStringEx& data, LONG rotation, LONG options,
                           bool journal);
    // The application's data by BinaryConversion; a failure leaves 300002.
    LONG ConvertPrintData(const std::string& data, printerkit::CStringEx& out, LONG* ext);
    // What a family changes in converted print data before SetLogo, PrintNormal and PrintImmediate
    // use it; nothing here.
    virtual void FilterPrintData(printerkit::CStringEx&) {}
    // What a family puts in front of the text it sends at once, queues or turns sideways (never of
    // text that goes into a transaction or a page); nothing here.
    virtual printerkit::CStringEx TextOutputPrefix() { return {}; }
    // What a family adds to the claim's initialisation right after ESC @ (the printer's character
    // encoding); nothing here.
    virtual printerkit::CStringEx InitialisationAddition() { return {}; }
    // 1 while the journal side wants copies of the printed data.
    LONG JournalCopySwitch() const;
    // The station settings marked for sending again when the journal side changed them.
    void ResendSettingsWhenAsked();
    // The record of a delivered block: (station, -2, 1, 262, -1, 0, 801, maximum).
    static printerkit::PTR_DATA_INFO CollectedBlockRecord(LONG stationIndex, LONG maximum);
    // A rotated or page block: into the open transaction (both buffers), else queued or sent.
    LONG DeliverBlock(LONG stationIndex, const printerkit::CStringEx& bytes,
                      const printerkit::PTR_STATS_INFO& stats, LONG maximum, LONG* ext);
    // The queue or the port, with the journal copy while the journal side wants it.
    LONG SendCollected(LONG stationIndex, const printerkit::CStringEx& out, const printerkit::PTR_DATA_INFO& info,
                       const printerkit::CStringEx& journal, const printerkit::PTR_DATA_INFO& journalInfo,
                       const printerkit::PTR_STATS_INFO& journalStats, LONG* ext);
    // 259 while the receipt prints upside down, else 1.
    LONG TextRotation(LONG stationIndex) const;
    // SetBitmap after its checks (and the joining): the NV, download or kept way, the kit's
    // registration with this control's hooks.
    class BitmapHooks;
    LONG RegisterBitmapFile(LONG number, const std::string& file, LONG width, LONG alignment, LONG savedQuality,
                            LONG* ext);
    // The listed NV image the number's file replaces (its room added to freeNv), or -1.
    // The list owns a registered bitmap; one it cannot place is deleted.
    void RegisterNumber(LONG stationIndex, LONG number, printerkit::CPtrBaseBmp* bitmap);
    LONG ReplacedNvImage(LONG number, const std::string& file, LONG* freeNv);
    // A definition sent with the port taken exclusively, the queue held.
    LONG SendImageDefinition(const printerkit::CStringEx& bytes, LONG control, LONG* ext);
    printerkit::DeviceSetup ImageSetup() const;
    LONG PrintBitmapObject(printerkit::CPtrBaseBmp& bitmap, LONG rotation, LONG* ext);
    LONG AddBitmapToPage(printerkit::CPtrBaseBmp& bitmap, LONG alignment, LONG* ext);
    // The page forms' checks (the file form also refuses a picture turned at load and the family
    // output mode), and the made bitmap (the creator's result) put into the page.
    LONG CheckPageBitmap(LONG stationIndex, bool fromFile, LONG* ext);
    LONG AddMadeBitmapToPage(LONG rc, LONG extended, printerkit::CPtrBaseBmp* made, LONG alignment, LONG* ext);
    bool barcodeRotationListHas(const char16_t* token) const;
    // The checks both firmware operations make first (capability CapCompareFirmwareVersion or
    // CapUpdateFirmware); on success the preparation is suspended and the statistics port closed.
    LONG CheckFirmwareEntry(LONG capability, const std::string& fileName, LONG* ext);
    // The preparation resumed (unless stand-alone) and the statistics port reopened.
    void ResumeAfterFirmware();
    void RequestSettingsResend();
    // The library's firmware object, reporting to progress (none: nothing is reported).
    LONG MakeFirmwareObject(CPtrUpdateProgress* progress, CFirmwareObject** object);
    // A firmware worker started (the one before it joined) with the stop event reset.
    void StartFirmwareWorker(void (CPtrCommonCtl::*body)());
    void JoinFirmwareWorker();
    // The workers' steps: the printer taken back (after an update or a compare) and the events.
    printerkit::FirmwareWorker FirmwareWorkerSteps(bool afterUpdate);
    // What the DirectIO commands share: the text by BinaryConversion; the ready checks before a
    // send (recovering 106/10019, the station's readiness, State idle or 113); the printer
    // selection in front of a command, sent after the ready checks; a request sent with its reply
    // expected, waited for waitMs (the reply kind disarmed on every failure).
    LONG ConvertDirectIOText(BSTR text, printerkit::CStringEx& out) const;
    LONG CheckReadyToSend(LONG station, LONG* ext);
    LONG SendSelected(const printerkit::CStringEx& command, const printerkit::PTR_DATA_INFO& info, LONG station,
                      LONG* ext);
    enum class ReplyWait { Answered, Failed, TimedOut };
    ReplyWait SendAndAwait(const printerkit::CStringEx& bytes, const printerkit::PTR_DATA_INFO& info, LONG kind,
                           DWORD waitMs, LONG* rc, LONG* ext);
    // The set-up steps over the control's parts (the claim road's, and the image steps').
    printerkit::DeviceSetup ClaimSetup() const;
    // The bytes SetupDevice sends (a family's own initial settings), and the line feeds the
    // health-check print puts before its feed and cut.
    virtual printerkit::CStringEx InitialSettingBytes(const printerkit::DeviceSetup& setup);
    virtual LONG HealthCheckLineFeeds(LONG) { return 0; }
    // The interactive check's dialog, run modally over this control; ResultCode and
    // ResultCodeExtended as the dialog left them.
    virtual LONG RunCheckHealthDialog(LONG* ext);
    // The recovery worker given back: asked to stop and joined.
    void JoinRecoveryWorker();

    // InitClass's rows the kit writes once make the parts below.
    friend struct printerkit::CommonPartSteps<CPtrCommonCtl>;
    // So do the print road's rows over the parts.
    friend struct printerkit::CommonPrintSteps<CPtrCommonCtl>;
    CPtrBaseState* m_state = nullptr;
    printerkit::CPtrCommonInfo* m_info = nullptr;
    ::COposEvent* m_serviceEvents;
    std::unique_ptr<KitEvents> m_eventRelay;
    KitEvents* m_events = nullptr;
    CCommonProperty* m_baseProperty;
    std::unique_ptr<KitSoProperty> m_basePropertyRelay;
    printerkit::CPtrCommonRcmd* m_rcmd = nullptr;
    CPtrText* m_text = nullptr;
    printerkit::CPtrIO* m_io = nullptr;
    CSoBase* m_owner;
    CPtrBitmapCreator* m_bitmapCreator = nullptr;
    CPtrRegisteredBmpList* m_registeredBitmaps = nullptr;
    CPtrNVInfo* m_nvInfo = nullptr;
    // The image bookkeeping (the NV images and the registered bitmaps) as the device preparation
    // restores it; it follows the two parts as they are made and given back.
    printerkit::BookkeptImages m_bookkeptImages{m_nvInfo, m_registeredBitmaps};
    CPtrRotate* m_rotate = nullptr;
    printerkit::CPtrTransaction* m_transaction = nullptr;
    printerkit::CPtrAsync* m_async = nullptr;
    printerkit::CPtrOptions* m_options = nullptr;
    CPtrStatistics* m_statistics = nullptr;
    CPtrPageMode* m_pageMode = nullptr;
    std::u16string m_deviceName;
    plat::UniqueHandle m_recoveryRunning, m_stop, m_releasing;
    LONG m_peekLow = 0, m_peekHigh = 0;
    LONG m_removeKey = 0;
    DWORD m_appThread = 0;
    HMODULE m_firmwareLibrary = nullptr;
    std::u16string m_firmwareFile;
    plat::UniqueHandle m_firmwareBusy;
    plat::UniqueHandle m_firmwareWorker;
    LONG m_claimed = 0;
    LONG m_familyOutputMode = 0;
    printerkit::CPtrTransaction* m_journalTransaction = nullptr;
    plat::UniqueHandle m_journalBusy;
    CShareInfoFactory* m_shareFactory = nullptr;
    ::IEJPtrShareAccessPtr* m_coreShare = nullptr;
    ::IEJPtrStoreAccessPtr* m_coreStore = nullptr;
    KitShareHolder* m_journalShare = nullptr;
    KitStoreHolder* m_journalStore = nullptr;
    plat::UniqueHandle m_preparationStarted;
    CDevicePreparationFactory* m_preparationFactory = nullptr;
    std::unique_ptr<printerkit::CBaseDevicePreparation> m_preparation;
    bool m_preparationMade = false;
    CPtrDevicePreparationParts* m_preparationParts = nullptr;
    CDeviceProcessIDManagerFactory* m_processIdFactory = nullptr;
    ::CDeviceProcessIDManager* m_processIdManager = nullptr;
    LONG m_standAlone = 0;
    LONG m_preparationRunning = 0;
    LONG m_sharedUsb = 0;
    std::u16string m_group = u"Ptrs_S";
    plat::UniqueHandle m_recovering;
    HANDLE m_recoveryWorker = nullptr;
    LONG m_modelFlag = 0;
    LONG m_unicodeMode = 0;
    DEVICE_INFO m_deviceInfo;
    LONG m_paperWidthIndex = 0, m_hasThai = 0, m_thaiType = 0;
    CPtrBaseInstanceFactory* m_factory = nullptr;
    LONG m_multiInterface = 0;
    CPtrMltIFThread* m_mltIF = nullptr;
    LONG m_displayImageLimit = 0;
    std::string m_moduleFolder;
};

}   // namespace posprinter2
