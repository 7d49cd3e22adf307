// The abstract interfaces the printer service declares for its parts. The service object sees the
// model control only as a CPtrBaseCtl; the parts ask the options through CPtrBaseOptions and the
// command bytes through CPtrBaseRcmd. Every operation after the destructor is pure; the order is
// the implementing class's.
//
// Conventions: OPOS result codes are returned, the extended code goes through the last pointer
// (0 on entry). Strings from the application are narrow ("ANSI") bytes as the automation layer
// hands them over; property texts and names are UTF-16.
#pragma once

#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/base/Types.h"
#include "platform/com/Unknown.h"
#include "posshared/CStringEx.h"
#include "posshared/CheckFlags.h"

#include <string>

namespace printerkit {

using posshared::CStringEx;

// What a call needs of the device, as CheckState's flags.
using posshared::kMustBeClaimed;
using posshared::kMustBeEnabled;
using posshared::kMustBeOpen;

class PRINTERKIT_EXPORT CPtrBaseCtl {
public:
    virtual ~CPtrBaseCtl();
    virtual LONG SetLogo(LONG location, const std::string& data, LONG* ext) = 0;
    virtual LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                           LONG* ext) = 0;
    virtual LONG ValidateData(LONG station, const std::string& data, LONG* ext) = 0;
    virtual LONG TransactionPrint(LONG station, LONG control, LONG* ext) = 0;
    virtual LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment,
                             LONG* ext) = 0;
    virtual LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width,
                                   LONG alignment, LONG* ext) = 0;
    virtual LONG DrawRuledLine(LONG station, const std::string& positions, LONG direction, LONG width,
                               LONG style, LONG colour, LONG* ext) = 0;
    virtual LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                              LONG alignment, LONG textPosition, LONG* ext) = 0;
    virtual LONG RotatePrint(LONG station, LONG rotation, LONG* ext) = 0;
    virtual LONG CutPaper(LONG percentage, LONG* ext) = 0;
    virtual LONG EndRemoval(LONG* ext) = 0;
    virtual LONG BeginRemoval(LONG timeout, LONG* ext) = 0;
    virtual LONG EndInsertion(LONG* ext) = 0;
    virtual LONG BeginInsertion(LONG timeout, LONG* ext) = 0;
    virtual LONG PrintImmediate(LONG station, const std::string& data, LONG* ext) = 0;
    virtual LONG PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2,
                                LONG* ext) = 0;
    virtual LONG PrintNormal(LONG station, const std::string& data, LONG* ext) = 0;
    virtual LONG MarkFeed(LONG type, LONG* ext) = 0;
    virtual LONG ChangePrintSide(LONG side, LONG* ext) = 0;
    virtual LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) = 0;
    virtual LONG ClearOutput(LONG* ext) = 0;
    virtual LONG CheckHealth(LONG level, LONG* ext) = 0;
    virtual LONG Release(LONG* ext) = 0;
    virtual LONG Claim(LONG timeout, LONG* ext) = 0;
    virtual LONG Close() = 0;
    virtual LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) = 0;
    virtual LONG GetPropertyNumber(LONG index) = 0;
    virtual std::u16string GetPropertyString(LONG index) = 0;
    virtual void SetPropertyNumber(LONG index, LONG value) = 0;
    virtual void SetPropertyString(LONG index, const std::u16string& value) = 0;
    virtual LONG ResetStatistics(const std::string& names, LONG* ext) = 0;
    virtual LONG RetrieveStatistics(BSTR* buffer, LONG* ext) = 0;
    virtual LONG UpdateStatistics(const std::string& settings, LONG* ext) = 0;
    virtual LONG ClearPrintArea(LONG* ext) = 0;
    virtual LONG PageModePrint(LONG control, LONG* ext) = 0;
    virtual LONG CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext) = 0;
    virtual LONG UpdateFirmware(const std::string& fileName, LONG* ext) = 0;
    virtual LONG CheckDeviceSettings(LONG* ext) = 0;
    virtual LONG InitializeDevice(LONG* ext) = 0;
    virtual void CopyProperties(CPtrBaseProperty* from) = 0;
    virtual LONG InitClass(const std::u16string& deviceKey, LONG* ext) = 0;
    virtual void ExitClass() = 0;
    virtual CPtrBaseProperty* GetProperty() = 0;
    // *model -1: the connected printer is the configured model.
    virtual LONG VerifyDevice(LONG* model, LONG* ext) = 0;
    virtual LONG SetupDevice(LONG* ext) = 0;
    virtual void SetErrorResponse(LONG response) = 0;
    virtual LONG GetRealtimeStatus(LONG* ext) = 0;
    virtual LONG RunInteractiveCheck(LONG stationIndex, LONG* ext) = 0;
    virtual void StartStatusThread() = 0;
    virtual void PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus) = 0;
    // flags: what the call needs, kMustBeOpen | kMustBeClaimed | kMustBeEnabled.
    virtual LONG CheckState(LONG flags) = 0;
    virtual void SetStatisticsText(LONG id, const std::u16string& text) = 0;
    virtual void CountStatistics(LONG id, LONG value) = 0;
    virtual void ExitStatisticsPart() = 0;
    virtual void EnableSetupFlag() = 0;
    virtual void EnterClaimSetup() = 0;
    virtual void LeaveClaimSetup() = 0;
    virtual void AfterClaim() = 0;
    virtual void AfterRelease() = 0;
    // 1 while another program still sets the device up.
    virtual LONG IsSetupBusy() = 0;
    virtual void SetAdapterFlag() = 0;
    virtual void SetUnicodeMode(LONG mode) = 0;
    virtual LONG CheckUnicodeFunction() = 0;
};

// The operations of CPtrBaseCtl both common controls implement under the base's names, as the
// overrides their classes declare (an override takes no slot of its own, so where a class lists them
// does not matter); the others a service names apart through its face or declares itself.
#define PRINTERKIT_CTL_OPERATIONS                                                                            \
    LONG SetLogo(LONG location, const std::string& data, LONG* ext) override;                                \
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,       \
                   LONG* ext) override;                                                                      \
    LONG ValidateData(LONG station, const std::string& data, LONG* ext) override;                            \
    LONG TransactionPrint(LONG station, LONG control, LONG* ext) override;                                   \
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)       \
        override;                                                                                            \
    LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,     \
                           LONG* ext) override;                                                              \
    LONG DrawRuledLine(LONG station, const std::string& positions, LONG direction, LONG width, LONG style,   \
                       LONG colour, LONG* ext) override;                                                     \
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,        \
                      LONG alignment, LONG textPosition, LONG* ext) override;                                \
    LONG RotatePrint(LONG station, LONG rotation, LONG* ext) override;                                       \
    LONG CutPaper(LONG percentage, LONG* ext) override;                                                      \
    LONG EndRemoval(LONG* ext) override;                                                                     \
    LONG BeginRemoval(LONG timeout, LONG* ext) override;                                                     \
    LONG EndInsertion(LONG* ext) override;                                                                   \
    LONG BeginInsertion(LONG timeout, LONG* ext) override;                                                   \
    LONG PrintImmediate(LONG station, const std::string& data, LONG* ext) override;                          \
    LONG PrintTwoNormal(LONG stations, const std::string& data1, const std::string& data2, LONG* ext)        \
        override;                                                                                            \
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;                             \
    LONG MarkFeed(LONG type, LONG* ext) override;                                                            \
    LONG ChangePrintSide(LONG side, LONG* ext) override;                                                     \
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;                                 \
    LONG ClearOutput(LONG* ext) override;                                                                    \
    LONG CheckHealth(LONG level, LONG* ext) override;                                                        \
    LONG Release(LONG* ext) override;                                                                        \
    LONG Claim(LONG timeout, LONG* ext) override;                                                            \
    LONG Close() override;                                                                                   \
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;   \
    LONG GetPropertyNumber(LONG index) override;                                                             \
    std::u16string GetPropertyString(LONG index) override;                                                   \
    void SetPropertyNumber(LONG index, LONG value) override;                                                 \
    void SetPropertyString(LONG index, const std::u16string& value) override;                                \
    LONG ResetStatistics(const std::string& names, LONG* ext) override;                                      \
    LONG RetrieveStatistics(BSTR* buffer, LONG* ext) override;                                               \
    LONG UpdateStatistics(const std::string& settings, LONG* ext) override;                                  \
    LONG ClearPrintArea(LONG* ext) override;                                                                 \
    LONG PageModePrint(LONG control, LONG* ext) override;                                                    \
    LONG CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext) override;              \
    LONG UpdateFirmware(const std::string& fileName, LONG* ext) override;                                    \
    LONG InitializeDevice(LONG* ext) override;                                                               \
    void CopyProperties(CPtrBaseProperty* from) override;                                                    \
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;                                     \
    void ExitClass() override;                                                                               \
    CPtrBaseProperty* GetProperty() override;                                                                \
    LONG VerifyDevice(LONG* model, LONG* ext) override;                                                      \
    LONG SetupDevice(LONG* ext) override;                                                                    \
    void SetErrorResponse(LONG response) override;                                                           \
    LONG GetRealtimeStatus(LONG* ext) override;                                                              \
    void StartStatusThread() override;                                                                       \
    void PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus) override;                             \
    LONG CheckState(LONG flags) override;                                                                    \
    void SetStatisticsText(LONG id, const std::u16string& text) override;                                    \
    void SetUnicodeMode(LONG mode) override;                                                                 \
    LONG CheckUnicodeFunction() override;

class PRINTERKIT_EXPORT CPtrBaseOptions {
public:
    virtual ~CPtrBaseOptions();
    virtual LONG GetOptionString(LONG id, std::u16string& text) = 0;
    virtual LONG GetOption(LONG id, LONG* value) = 0;
    virtual LONG SetOptionString(LONG id, const std::u16string& text, LONG persist) = 0;
    virtual LONG SetOption(LONG id, LONG value, LONG persist) = 0;
    virtual LONG GetOptionLabel(LONG id, std::u16string& text) = 0;
    virtual LONG ShowSetupDialog() = 0;
};

class PRINTERKIT_EXPORT CPtrBaseRcmd {
public:
    virtual ~CPtrBaseRcmd();
    // The bytes of a command by id; empty when the printer or station cannot do it.
    virtual CStringEx GetCommand(LONG id, LONG station) = 0;
};

// The printer information part.
class PRINTERKIT_EXPORT CPtrBaseInfo {
public:
    virtual ~CPtrBaseInfo();
    virtual LONG ReadPrinterInfo(LONG* ext) = 0;
    virtual LONG GetInfoString(LONG type, std::string& text) = 0;
    virtual LONG GetInfoNumber(LONG type, LONG* value) = 0;
    virtual LONG ReadExtendedInfo(LONG* ext) = 0;
};

// The real-time status enquiry.
class PRINTERKIT_EXPORT CPtrBaseStateRealtime {
public:
    virtual ~CPtrBaseStateRealtime();
    virtual LONG GetRealtimeStatus(LONG* ext) = 0;
};

}   // namespace printerkit
