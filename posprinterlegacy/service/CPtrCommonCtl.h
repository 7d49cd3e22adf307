// The legacy printer service's common printer control: what the service object calls on the model
// control a family creator made. The operations here are the whole face the service object uses.
// Open reads the kit key and the device's internal version. Until the control's own parts are in
// place the rest answers as the open device does without them: property calls go straight to the
// property store (the station values at the station the id names), the options are read from the
// device key, the state passes every check the store passes, statistics answer 111, and the
// operations that need the printer 106 with 10006. Property calls follow the control's access
// rules: each id is read or written only in the device state it needs, at the station it belongs
// to. The declarations are split by concern: what a concern keeps is a state base the class derives
// from (CommonCtl*State.h), its methods a part of the class body that this header includes
// (CPtrCommonCtl*.inc); each names its source files.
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
#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrBasePageMode.h"
#include "printerkit/parts/CPtrBaseRotate.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PtrRecords.h"
#include "posprinterlegacy/service/CommonCtlFirmwareState.h"
#include "posprinterlegacy/service/CommonCtlImageState.h"
#include "posprinterlegacy/service/CommonCtlJournalState.h"
#include "posprinterlegacy/service/CommonCtlLifecycleState.h"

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

class CPtrCommonCtl : public CommonCtlLifecycleState,
                      public CommonCtlJournalState,
                      public CommonCtlImageState,
                      public CommonCtlFirmwareState {
public:
    CPtrCommonCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events, std::string deviceName,
                  LONG modelIndex);
    virtual ~CPtrCommonCtl();
    CPtrCommonCtl(const CPtrCommonCtl&) = delete;
    CPtrCommonCtl& operator=(const CPtrCommonCtl&) = delete;

    // The assembly (CPtrCommonCtl.cpp).
    // InitClass gets the device key name ("POSPrinter\<logical name>").
    virtual LONG InitClass(const std::u16string& deviceKey, LONG* ext);
    // Deletes the parts InitClass made (the destructor runs it).
    void ExitClass();

    const std::string& deviceName() const { return m_deviceName; }
    LONG modelIndex() const { return m_modelIndex; }
    // The group of the logical devices that keep the device level (0x10004).
    static constexpr char kPrinterGroup[] = "Ptrs_S";
    // The parts Open made (null before).
    CPtrCommonProperty* PtrProperty() const { return m_ptrProperty.get(); }
    CPtrIO* IO() const { return m_io.get(); }
    printerkit::CPtrBaseState* State() const { return m_state; }
    CPtrOptions* Options() const { return m_options.get(); }
    // The asynchronous worker InitClass made: the process-ID worker when the printer reports print
    // completion by process ids (0x10003 is 3) and OptionSendSync is not 1, else the one-job one.
    printerkit::CPtrAsync* Async() const { return m_async.get(); }

    // The OPOS methods the service object forwards, each in the file of its concern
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

    // The rest of the declarations, by concern; each part is public where it begins and ends.
#include "posprinterlegacy/service/CPtrCommonCtlLifecycle.inc"
#include "posprinterlegacy/service/CPtrCommonCtlJournal.inc"
#include "posprinterlegacy/service/CPtrCommonCtlProperty.inc"
#include "posprinterlegacy/service/CPtrCommonCtlPrint.inc"
#include "posprinterlegacy/service/CPtrCommonCtlGraphics.inc"
#include "posprinterlegacy/service/CPtrCommonCtlSlip.inc"
#include "posprinterlegacy/service/CPtrCommonCtlDirectIO.inc"
#include "posprinterlegacy/service/CPtrCommonCtlFirmware.inc"

protected:
    // The assembly's parts and their factories (CPtrCommonCtl.cpp).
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
    // The statistics object of the device key, its InitInstance run; one that is set up switches
    // the statistics capabilities on.
    virtual printerkit::CPtrStatistics* CreateStatistics(const std::u16string& deviceKey);
    // The printer's preparation parts the shared-use preparation runs (made on the first enable).
    virtual CPtrDevicePreparationParts* CreatePreparationParts();

    CSoBase* m_owner;   // the service object
    // The base's common property object and event queue, as the kit's faces (null without them).
    ::CCommonProperty* m_baseProperty;
    std::unique_ptr<printerkit::CSoProperty> m_property;
    std::unique_ptr<printerkit::COposEvent> m_events;
    std::string m_deviceName;
    LONG m_modelIndex;
    std::u16string m_deviceKey;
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
    // The options as the text part reads them (its barcode builders).
    printerkit::CPtrOptions* m_textOptions = nullptr;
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
    // The rotated-print and page-mode parts of the receipt and slip (Rotate, PageMode).
    std::unique_ptr<printerkit::CPtrBaseRotate> m_rotate[2];
    std::unique_ptr<printerkit::CPtrBasePageMode> m_pageMode[2];
};

}   // namespace posprinterlegacy
