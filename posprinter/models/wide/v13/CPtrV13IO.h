// The port parts of the label family and its liner-free sister. Replies the families sort
// themselves: the paper-layout and memory-switch replies whose second byte is '8' or '9' (the
// liner-free family also '[') count for a caller waiting for a setting reply; an eight-byte
// '#' reply drops every queued output when pending output is dropped on a new error (0x10004).
// Every other reply is the common port part's.
//
// A label that rises to "waits to be taken" (state item 42) while a receipt output without the
// label-feed flag is in progress, on the peeler model with label feeding and the drop-on-error
// setting, aborts that output: the queued output is dropped and the printer's buffers cleared (the
// clear goes out as a callback's does, without the I/O lock), and the print wait ends with 114 and
// 100008.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

#include <atomic>

namespace posprinter {

class CPtrV13IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrV13IO() override;

    void OnReceiveData(const CStringEx& reply) override;
    void OnStatusData(const CStringEx& reply) override;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override;
    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) override;

    static constexpr LONG kLabelFeedFlag = 0x20000000;
    static constexpr LONG kItemLabelWaiting = 42;

    bool Aborted() const { return m_abort; }

protected:
    virtual bool CountsAsSettingReply(BYTE second) const { return second == '8' || second == '9'; }

private:
    // Marks a receipt output without the label-feed flag as in progress for its call.
    class Progress;
    std::atomic<bool> m_outputInProgress{false};
    std::atomic<bool> m_abort{false};
};

// The liner-free port part keeps a kind-8 reply that ends a wait for a kind-9 reply in an
// extended-reply buffer of its own instead of the third reply buffer (the state still takes it as
// item 8). PrepareReply empties that buffer with the other three, and it keeps the newest
// kReplyLimit bytes as they do.
class CPtrV13LinerFreeIO : public CPtrV13IO {
public:
    using CPtrV13IO::CPtrV13IO;
    ~CPtrV13LinerFreeIO() override;

    // Under the reply lock: the first and second reply buffers, the extended-reply buffer and the
    // third reply buffer, collected since the last PrepareReply.
    void GetAllReplies(CStringEx& counted, CStringEx& header, CStringEx& extended, CStringEx& other);

protected:
    bool CountsAsSettingReply(BYTE second) const override
    {
        return CPtrV13IO::CountsAsSettingReply(second) || second == '[';
    }
    void KeepEqualReply(const CStringEx& reply) override;
    void EmptyReplyBuffers() override;

private:
    CStringEx m_extendedReplies;
};

}   // namespace posprinter
