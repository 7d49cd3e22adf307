// The port input/output interface: the port callbacks (CPortEvents) and every
// operation of the port part, in the order of the port part's operations.
#pragma once

#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/PtrRecords.h"

#include <string>

namespace printerkit {

// A forward declaration is enough, as only a pointer to the worker passes through this interface.
class CPtrAsync;

// The operations of a query depend on their order. CPtrCommonInfo::RunQuery shows it:
// PrepareReply, OutputCommand, WaitForReply, then GetReplies.
class CPtrBaseIO : public CPortEvents {
public:
    ~CPtrBaseIO() override;

    virtual LONG Open(const std::u16string& deviceName, LONG* ext) = 0;
    virtual void Close() = 0;
    virtual void SetAsync(CPtrAsync* async) = 0;
    virtual LONG Claim(LONG timeoutMs) = 0;
    virtual LONG Release() = 0;
    virtual LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info,
                                 const PRINTER_SETTINS& first, const PRINTER_SETTINS& second, LONG* ext) = 0;
    virtual LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) = 0;
    virtual LONG StoreJournal(const CStringEx& data, const PTR_DATA_INFO& info,
                              const PTR_STATS_INFO& stats) = 0;
    virtual LONG RemoveOutput(LONG kind, LONG id) = 0;
    virtual LONG SetPortProperty(LONG id, LONG value) = 0;
    // The result tells whether value can be used: QueryExtendedInfo looks at it only after a
    // return of 0 and otherwise keeps its default options.
    virtual LONG GetPortProperty(LONG id, LONG* value) = 0;
    // 0 means the reply has come. RunQuery takes any other result as no usable reply and does not
    // go on to GetReplies.
    virtual LONG WaitForReply(DWORD ms) = 0;
    // Call it before the request goes out, so that the reply is expected when it arrives. The
    // queries call it with 0 and 1 to end the expectation.
    virtual void PrepareReply(LONG kind, LONG count) = 0;
    // Fills three strings of the caller in one call. Which of them holds the answer depends on the
    // request, so the caller must know where to look.
    virtual void GetReplies(CStringEx& counted, CStringEx& header, CStringEx& other) = 0;
    virtual CPtrBaseSetting* GetSetting() = 0;
    virtual void SetMessagePump(LONG first, LONG last, LONG dropInput) = 0;
    virtual LONG GetDummySize() = 0;
    virtual void SetDummySize(LONG size) = 0;
    // Both sizes are in bytes, not characters, and CPtrCommonInfo counts the key's terminator in
    // nameSize. It passes null for returned when it has no use for the count.
    virtual LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                       DWORD* returned) = 0;
    virtual void MarkDirectIO() = 0;
    virtual void ClearDirectIO() = 0;
    virtual void DisablePowerOffSignal() = 0;
    virtual void AppendCompletionRequest(CStringEx& data, const PTR_DATA_INFO& info) = 0;
    virtual LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) = 0;
    virtual LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) = 0;
    virtual void OnOtherData(const CStringEx& reply) = 0;
    virtual void PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                 const PRINTER_SETTINS& second) = 0;
    virtual void PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) = 0;
    virtual void PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info) = 0;
    virtual void SetJournalStatistics(CEJTransactionData& record, const PTR_STATS_INFO& stats) = 0;
    virtual LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) = 0;
    virtual LONG WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info) = 0;
    virtual void CommitSettingsEx(const PTR_DATA_INFO& info, const PRINTER_SETTINS& first) = 0;
    virtual void CommitSettings(const PTR_DATA_INFO& info) = 0;
    virtual void OnReceiveData(const CStringEx& reply) = 0;
    virtual void OnStatusData(const CStringEx& reply) = 0;
    virtual bool IsDirectIOWindow() = 0;
    virtual void ClearAfterError() = 0;
    virtual void OnOfflineStatus(const CStringEx& reply) = 0;
};

}   // namespace printerkit
