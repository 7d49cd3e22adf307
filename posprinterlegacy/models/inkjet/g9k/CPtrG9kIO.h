// The inkjet slip family's port part: this service's port part with the family's slip feed, its
// replies and its side-change marks.
//
// - Port notification 1 (the printer reports a new slip position): SlpPrintSide 2 on a printer
//   that prints both sides (CapSlpBothSidesPrint), else 1; the state takes its stored side flag
//   (PassExtAsbFlag); 0x80007 (the side to be fed) := 1. Notification 2 keeps its tick count, 3
//   sets the reply-waiting event (a movement done). Others as the base.
// - With 0x80007 set, a slip output whose flags have neither 0x08 nor 0x20 first feeds the slip
//   to its print position (the printer selection and the print start, 72), waits up to 2000 ms in
//   steps of 100 ms for the slip to leave its sensors (slip item 11 set) and up to 10000 ms for
//   it to be back; 0x80007 := 0 (the synchronous output right after the feed was sent, a job's
//   after the wait), 0x80008 (slip output in progress) := 1 until the next port output. A failed
//   feed keeps 0x80007, so the next slip output tries again.
// - An output at the line start behind a partial line gets the printer selection and the family's
//   line end (111 with 1) in front, where the base puts the print-and-feed (28).
// - Reply expectation 100 (a side change under way) and 0 mark and clear the state's side change
//   (SetEventSpecial, ResetEventSpecial).
// - A power message drops the queued port output when the printer came on line or went off, also
//   while a recovery runs. Block replies by the inkjet table (printerkit's OnInkjetReceiveData).
// - A text reply (kind 4) is kept as the first reply, counted while one is awaited, never queued
//   as DirectIO events.
// - Real-time status bytes by the family's bits: a byte with neither 0x80 nor 0x10 answers a
//   status or process-id request (else completes an output under completion forms 1 and 2), a
//   byte whose bits 0x93 give 0x12 answers a wait for it; every other byte is a DirectIO event.
// - Output is not refused while the port's output is marked blocked.
//
// CPtrG9666IO also commits the typeface a station printed with: after a good output of a station
// 0x80012 := 0x80011, after a failed one 0x80011 := 0x80012.
//
// Threads: the feed runs on the sending thread inside the I/O lock (plain waits on the platform
// clock); notifications and replies come on the port's callback thread.
#pragma once

#include "posprinterlegacy/output/CPtrIO.h"

#include <atomic>

namespace posprinterlegacy {

class CPtrG9kIO : public CPtrIO {
public:
    CPtrG9kIO(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseState** stateHolder,
              printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options, printerkit::COposEvent* events,
              printerkit::IEJPtrStoreAccessPtr** storeHolder);
    ~CPtrG9kIO() override;

    static constexpr LONG kNotifyNewPosition = 1, kNotifyNoted = 2, kNotifyMoved = 3;

    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    void PrepareReply(LONG kind, LONG count) override;
    void PrepareOutput(CStringEx& data, printerkit::PTR_DATA_INFO& info) override;
    void PrepareOutputEx(CStringEx& data, printerkit::PTR_DATA_INFO& info, const printerkit::PRINTER_SETTINS& first,
                         const printerkit::PRINTER_SETTINS& second) override;
    LONG OutputWithOptions(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG* ext) override;
    void OnReply(LONG kind, const printerkit::CoreBytes& replyCore, const CStringEx& reply) override;
    void OnReceiveData(const CStringEx& reply) override;
    void OnOtherData(const CStringEx& reply) override;
    printerkit::CPtrBaseSetting* CreateSetting() override;

    // The tick of the last notification 2, 0 before any.
    DWORD LastNotedTick() const { return m_notedTick; }
    // 1 between a slip feed and the next port output.
    LONG IsSlipFed() const { return m_slipFed ? 1 : 0; }

private:
    void ResolveStation(printerkit::PTR_DATA_INFO& info);
    // The state's stored side flag handed to its slip (the family's state; others have none).
    void PassSideFlag();
    // The slip feed (see above); clearEarly: 0x80007 cleared right after the feed was sent.
    void FeedSlip(const printerkit::PTR_DATA_INFO& info, bool clearEarly);

    std::atomic<DWORD> m_notedTick{0};
    std::atomic<bool> m_slipFed{false};
};

class CPtrG9666IO : public CPtrG9kIO {
public:
    using CPtrG9kIO::CPtrG9kIO;
    ~CPtrG9666IO() override;

    LONG OutputCommand(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG* ext) override;
    LONG OutputCommandEx(const CStringEx& data, const printerkit::PTR_DATA_INFO& info,
                         const printerkit::PRINTER_SETTINS& first, const printerkit::PRINTER_SETTINS& second,
                         LONG* ext) override;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinterlegacy
