// The printer control as the second service object sees it: the operations the common printer
// control of this service declares first, in its order. CReDovCtl holds the family's control only
// through this face and calls nothing else.
//
// Conventions: an OPOS method answers an OPOS result code and writes its extended code through the
// last pointer (0 on entry); the internal operations answer 0 or 106. Texts from the application
// are narrow ("ANSI") bytes as the automation layer hands them over; property texts are UTF-16.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Unknown.h"
#include "posshared/CheckFlags.h"
#include "printerkit/devcore/CPtrBaseProperty.h"

#include <string>

namespace posprinter2 {

using printerkit::CPtrBaseProperty;

using posshared::kMustBeClaimed;
using posshared::kMustBeEnabled;
using posshared::kMustBeOpen;

// The other-model value of VerifyDevice and the creators: the connected printer fits the control.
constexpr LONG kSameModel = -1;

class CPtrBaseCtl {
public:
    virtual ~CPtrBaseCtl() = default;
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
    // Claim step: memory switches, paper width index, Thai language values; *ext non-zero when
    // the printer settings were changed.
    virtual LONG ReadPrinterSettings(LONG* ext) = 0;
    virtual LONG InitializeDevice(LONG* ext) = 0;
    virtual void CopyProperties(CPtrBaseProperty* from) = 0;
    virtual LONG InitClass(const std::u16string& deviceKey, LONG* ext) = 0;
    virtual void ExitClass() = 0;
    virtual CPtrBaseProperty* GetProperty() = 0;
    // *otherModel kSameModel: the connected printer is the configured model.
    virtual LONG VerifyDevice(LONG* otherModel, LONG* ext) = 0;
    virtual LONG SetupDevice(LONG* ext) = 0;
    virtual void SetErrorResponse(LONG response) = 0;
    // Non-zero when a real-time status was read; *status its extended code.
    virtual LONG GetRealtimeStatus(LONG* status) = 0;
    virtual LONG CheckHealthInteractive(LONG stationIndex, LONG* ext) = 0;
    virtual void StartStatusThread() = 0;
    virtual void PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus) = 0;
    // flags: what the call needs, kMustBeOpen | kMustBeClaimed | kMustBeEnabled.
    virtual LONG CheckState(LONG flags) = 0;
    virtual void SetStatisticsText(LONG id, const std::u16string& text) = 0;
    virtual void SetStatisticsValue(LONG id, LONG value) = 0;
    virtual void ExitStatistics() = 0;
    virtual void SetStandAlone() = 0;
    virtual void SetJournalShareRequestOn() = 0;
    virtual void SetJournalShareRequestOff() = 0;
    virtual void SetJournalShareStateOn() = 0;
    virtual void SetJournalShareStateOff() = 0;
    // 1 while the journal side is busy with the printer.
    virtual LONG GetJournalShareReply() = 0;
    virtual void EnableSharedUsb() = 0;
    virtual void SetUnicodeMode(LONG mode) = 0;
    virtual LONG CheckUnicodeFunction() = 0;
    virtual void EnableMultiInterface() = 0;
    // Claim step: brings the printer to a known state; 0 when it could not.
    virtual LONG SynchronizePrinter() = 0;
};

}   // namespace posprinter2
