// The port part: the one path between the printer control and the printer. It owns the device
// core's port, puts the station settings in front of every output, sends under the I/O lock and
// waits (bounded) for the send report and, where asked, for the printer's completion; it cuts
// received bytes into replies, feeds the printer state, collects the replies a caller waits for,
// and turns unsolicited bytes into DirectIO events.
//
// Threads: senders (application thread, asynchronous worker) hold the I/O lock for a whole send
// and its wait, so outputs stay whole and in order; the port's callbacks take only the reply lock
// and wake senders through events. The journal copy has a lock of its own.
#pragma once

#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "platform/base/Sync.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrBaseIO.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PartHolders.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace printerkit {

class CPtrIO : public CPtrBaseIO {
public:
    CPtrIO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
           CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder,
           const PortCommandIds& commandIds = kServiceAPortCommandIds);
    ~CPtrIO() override;
    CPtrIO(const CPtrIO&) = delete;
    CPtrIO& operator=(const CPtrIO&) = delete;

    // Reply kinds the classifier gives (first byte of each piece) and PrepareReply takes.
    enum : LONG {
        KindStatus = 1,
        KindInk = 2,
        KindExtended = 3,
        KindInfo = 4,
        KindPower = 5,
        KindHeader = 6,
        KindBlock = 7,
        KindEqual = 8,
        KindBrace = 9,
        KindAmpersand = 10,
        KindSingle = 255,
    };
    // Each reply buffer keeps at most this many bytes (the newest).
    static constexpr size_t kReplyLimit = 64 * 1024;
    // The bounds of the common wait for an output's completion.
    static constexpr DWORD kCommonSendLimitMinMs = 5000, kCommonSendLimitMaxMs = 180000;

    void DataEvent(const BYTE* data, LONG length) override;
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    void PortEvent(LONG code) override;
    void PowerEvent(LONG state) override;
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;

    LONG Open(const std::u16string& deviceName, LONG* ext) override;
    void Close() override;
    void SetAsync(CPtrAsync* async) override;
    LONG Claim(LONG timeoutMs) override;
    LONG Release() override;
    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG StoreJournal(const CStringEx& data, const PTR_DATA_INFO& info, const PTR_STATS_INFO& stats) override;
    LONG RemoveOutput(LONG kind, LONG id) override;
    LONG SetPortProperty(LONG id, LONG value) override;
    LONG GetPortProperty(LONG id, LONG* value) override;
    LONG WaitForReply(DWORD ms) override;
    void PrepareReply(LONG kind, LONG count) override;
    void GetReplies(CStringEx& counted, CStringEx& header, CStringEx& other) override;
    CPtrBaseSetting* GetSetting() override;
    void SetMessagePump(LONG first, LONG last, LONG dropInput) override;
    LONG GetDummySize() override { return m_dummySize; }
    void SetDummySize(LONG size) override { m_dummySize = size; }
    LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
               DWORD* returned) override;
    void MarkDirectIO() override;
    void ClearDirectIO() override;
    void DisablePowerOffSignal() override { m_powerOffQuiet = true; }
    // The shared-USB mark: the printer's USB port is shared with the machine's other users of the
    // printer (a "Ptrs_U" group); the service tells the port part at open.
    void SetSharedUsb(LONG on) { m_sharedUsb = on ? 1 : 0; }
    LONG IsSharedUsb() const { return m_sharedUsb; }
    // The bytes of the last output that went out in full, as sent: with what the port part put in
    // front of the caller's data (the station setting).
    CStringEx SentBytes();
    void AppendCompletionRequest(CStringEx& data, const PTR_DATA_INFO& info) override;
    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) override;
    void OnOtherData(const CStringEx& reply) override;
    void PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second) override;
    void PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) override;
    void PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info) override;
    void SetJournalStatistics(CEJTransactionData& record, const PTR_STATS_INFO& stats) override;
    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    void CommitSettingsEx(const PTR_DATA_INFO& info, const PRINTER_SETTINS& first) override;
    void CommitSettings(const PTR_DATA_INFO& info) override;
    void OnReceiveData(const CStringEx& reply) override;
    void OnStatusData(const CStringEx& reply) override;
    bool IsDirectIOWindow() override;
    void ClearAfterError() override;
    void OnOfflineStatus(const CStringEx& reply) override;
    // One classified reply (its kind, its bytes as the core and as text), under the reply lock;
    // families with replies of their own take those and hand the rest here.
    virtual void OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply);

    // The setting part this port part owns; families return their own class.
    virtual CPtrBaseSetting* CreateSetting();
    // The classifier Open creates; families with their own reply format return theirs.
    virtual CPtrInputData* CreateInputData();

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrBaseState** StateHolder() const { return m_stateHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrOptions* Options() const { return m_options; }
    COposEvent* Events() const { return m_events; }
    IEJPtrStoreAccessPtr** StoreHolder() const { return m_storeHolder; }
    CPtrAsync* Async() const { return m_async; }
    CSoPort* Port() const { return m_port.get(); }

protected:
    // The settings records an asynchronous job took along when it was queued; without them the
    // station settings come from the property store.
    struct JobSettings {
        const PRINTER_SETTINS& first;
        const PRINTER_SETTINS& second;
    };
    // OutputCommand and OutputCommandEx: one send under the I/O lock, its wait and the settings
    // it leaves recorded.
    LONG SendOutput(const CStringEx& data, const PTR_DATA_INFO& info, const JobSettings* job, LONG* ext);
    // PrepareOutput and PrepareOutputEx: the station settings in front of the data, then the
    // completion request.
    void PrependSettings(CStringEx& data, PTR_DATA_INFO& info, const JobSettings* job);
    // CommitSettings and CommitSettingsEx: whether a partial line is pending after this output.
    bool LinePendingAfter(const PTR_DATA_INFO& info);
    // How long a print's completion is waited for: OptionPrintTimeout seconds when over 4, else 45.
    DWORD PrintTimeoutMs();
    // Whether a failed output keeps the data (OptionError 1 or ClearBufferOnError 1).
    bool KeepsDataOnError();
    // OnOfflineStatus of a receipt-only printer: the state takes the status; when the receipt goes
    // offline under offline execution with its cover open or its paper out, the output is cleared.
    void OnReceiptOfflineStatus(const CStringEx& reply);
    // Whether a power change drops the data queued for the port while the state recovers.
    enum class PowerQueue { ClearedAlways, KeptWhileRecovering };
    // A power reply: the state takes it, a power change (power off, power back) drops the data
    // queued for the port, and the power-off wait ends.
    void OnPowerReply(const CoreBytes& replyCore, PowerQueue queue);
    // Sleeps on the platform clock, pumping the application's messages when SetMessagePump asked.
    void Pause(DWORD ms);
    // A pause of up to ms that the first of reports still to come ends; none when `reported`
    // answers true once those still to come are known (so that a report arriving between the
    // caller's look and the pause is never waited out).
    // (Defined in CPtrIOPause.cpp, the only place that calls it: the look is inlined into each pause.)
    template <class Reported>
    void PauseForReport(DWORD ms, std::initializer_list<HANDLE> reports, const Reported& reported);
    // The send waits' pause: none when the output's send has been reported (done or failed, for
    // this output) or the buffer was cleared or the power went, so that the look comes at once;
    // else up to ms, ended by the first of those reports still to come.
    void PauseForSend(DWORD ms, const PTR_DATA_INFO& info);
    // The print wait's pause: none when the completion, the buffer clear or the power report has
    // come (they are reset for each output), else up to ms, ended by the first of them.
    void PauseForPrint(DWORD ms);
    LONG Property(LONG id, LONG station = -1) const;
    void SetProperty(LONG id, LONG value, LONG station = -1);
    // An option value, -1 when not set.
    LONG Option(LONG id) const;
    CPtrBaseState* State() const { return m_stateHolder ? *m_stateHolder : nullptr; }
    CStringEx Command(LONG id, LONG station = 0, LONG p1 = -1, LONG p2 = -1);
    bool CompletionBySendSync() const;
    LONG StateCheckError(LONG* ext);
    LONG StateCheckCondition(LONG station, LONG* ext);
    static bool Polled(HANDLE event);
    // Under the reply lock: one more reply counted; the expected count ends the wait.
    void CountReply();
    void QueueDirectIO(const CStringEx& bytes);
    // Appends to a reply buffer (or replaces its contents), keeping the newest kReplyLimit bytes.
    static void Keep(CStringEx& buffer, const CStringEx& bytes, bool append);
    // Under the reply lock: the bytes of other data that OnOtherData reads one by one. False while
    // the port notifies (nothing to read); else the reply is kept for a waiting call, and a wait for
    // a header reply (kind 3) takes it as its reply and reads it without its header byte.
    bool OtherDataBytes(const CStringEx& reply, CStringEx& bytes);
    // Under the reply lock: a kind-8 reply that ends a wait for a kind-9 reply; kept at the end of
    // the third reply buffer here, families that keep such replies apart override it.
    virtual void KeepEqualReply(const CStringEx& reply) { Keep(m_otherBytes, reply, true); }
    // Under the reply lock: PrepareReply empties the reply buffers; families with a buffer of their
    // own empty it too.
    virtual void EmptyReplyBuffers();
    // Drops what the printer holds in its buffers and sends the buffer-clear command at once,
    // without the I/O lock (callbacks run it too) and without resetting a waiting sender's events.
    void SendBufferClear();
    // The same with another report of the dropped output set in place of the buffer-clear one.
    void SendBufferClear(HANDLE report);
    // The report ClearAfterError gives of the output it dropped: the buffer-clear report here; a
    // family whose waits watch an event of their own for it returns that.
    virtual HANDLE ErrorClearReport() const { return m_bufferCleared.get(); }
    void MarkPartialLine();
    // The printer ended the line itself: no line is pending and every station is sent in full.
    void PrinterEndedLine();
    // Where a family's wait for the printer's completion differs from the kit's: whether a buffer
    // clear ends it (SlpEmpty), whether a station check that fails again clears the printer's
    // buffers before its code is returned, whether the paper look (state items 14 and 15)
    // runs while the slip's form is carried (state item 25), and an event of the family's that
    // ends it as a dropped output once the printer's error and condition are looked at (a failed
    // check's code returned, the buffers not cleared again).
    struct PrintWaitRules {
        bool bufferClearEnds = true;
        bool clearAfterFailedCheck = true;
        bool paperLookWhileCarried = true;
        HANDLE dropped = nullptr;
    };
    LONG WaitPrintDoneWith(LONG* ext, const PTR_DATA_INFO& info, const PrintWaitRules& rules);
    // Where a family's wait for an output's send differs from the kit's: time added to the limit,
    // whether the printer going away ends the wait with 111 (else the wait pauses through it, as a
    // long output that outlasts the printer's restart), and an event of the family's that ends it
    // as a dropped output (looked at after the power).
    struct SendWaitRules {
        DWORD extraLimitMs = 0;
        bool powerOffEnds = true;
        HANDLE dropped = nullptr;
    };
    LONG WaitSendDoneWith(LONG length, LONG* ext, const PTR_DATA_INFO& info, const SendWaitRules& rules);
    // Whether the queued output was dropped while an output's send is awaited (the buffer clear);
    // a family that drops it under an event of its own answers for that too.
    virtual bool OutputDropped() const { return Polled(m_bufferCleared.get()); }
    // The inkjet families' replies of three bytes or more by their second byte: "!", "'", "2", "+",
    // ":", "1", "r" are counted for a waiting request and never passed on; " ", "*", "?" are
    // dropped; a 7-byte '"' completes a process id; "#" (3 bytes) drops the queued output, "$" and
    // "%" (3 bytes) end the line; anything else (and every reply of one or two bytes) becomes
    // DirectIO events byte by byte.
    void OnInkjetReceiveData(const CStringEx& reply);
    // The inkjet slip's carry after its print start: up to 2000 ms in steps of 100 ms until the
    // state's item (slip empty) is set, then up to 10000 ms until it clears, then 100 ms more.
    void WaitSlipCarried(LONG item);
    static constexpr DWORD kSlipCarryStartMs = 2000, kSlipCarrySettleMs = 10000;
    // A station value the printer received (committed) after an output: ok copies current into
    // committed, a failure takes committed back into current. Nothing for a record without a station.
    void SettleStationValue(const PTR_DATA_INFO& info, bool ok, LONG current, LONG committed);
    // Hands the prepared bytes to the port; services that book process ids around a send override it.
    virtual LONG PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode);
    // Whether an output without a station, sent before any settings were recorded, goes to the
    // first station present (receipt, slip, journal) once the claimed printer is initialised;
    // families that keep such an output without a station answer false.
    virtual bool DefaultsToPresentStation() const { return true; }
    bool HasEJStateHold() const;

    LONG m_dummySize = 0;
    PortCommandIds m_ids;
    CPtrBaseProperty** m_propertyHolder;
    CPtrBaseState** m_stateHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    std::unique_ptr<CPtrBaseSetting> m_setting;
    std::once_flag m_settingOnce;
    std::atomic<CPtrBaseSetting*> m_settingMade{nullptr};
    COposEvent* m_events;
    CPtrAsync* m_async = nullptr;
    std::unique_ptr<CSoPort> m_port;
    std::unique_ptr<CPtrInputData> m_inputData;
    plat::UniqueHandle m_sendDone, m_sendFailed, m_bufferCleared, m_powerOff;
    std::atomic<LONG> m_lastSendId{-1};
    plat::UniqueHandle m_completion, m_reply;
    LONG m_waitKind = 0;
    LONG m_expected = 1;
    LONG m_received = 0;
    plat::UniqueHandle m_slipOutput, m_request101;
    CPtrOptions* m_options;
    CStringEx m_countedReplies, m_headerReplies, m_otherBytes;
    plat::CriticalSection m_ioLock, m_replyLock, m_journalLock;
    LONG m_pumpFirst = 0, m_pumpLast = 0, m_pumpDrop = 0;
    DWORD m_mainThread;
    LONG m_portBlocked = 0;
    LONG m_sharedUsb = 0;
    CStringEx m_sentBytes;   // under the I/O lock
    std::atomic<bool> m_directIOOff{false};
    IEJPtrStoreAccessPtr** m_storeHolder;
    plat::UniqueHandle m_ejState;
    std::atomic<bool> m_portNotify{false};
    std::atomic<DWORD> m_directIOMark{0};
    std::atomic<bool> m_powerOffQuiet{false};
};

}   // namespace printerkit
