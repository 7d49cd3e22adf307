// The port part of the slip and validation printers. The printer shares its port with the other
// functions of the device (check scanner, MICR reader), so the kit's port part changes in these
// places:
//
// - Blocks of the other functions (kind 7: five header bytes, the length in bytes 4 and 5) are
//   discarded, also when they arrive cut across calls: the rest of an interrupted block is dropped
//   from the next data, unless a power notice is in force or the data are the printer's
//   "3B 31 00".
// - Port notification 1 (a form another function used is in the slip path) marks the slip
//   (0x80007) and chooses the side; 2 and 104 open a 3000 ms window in which a plain byte is dropped
//   (2) or an "=" reply is skipped up to its NUL (104); 101 to 103 report the check scanner.
// - A slip output while a form is marked fails with 106/10010 on a printer without full-slip
//   capability; otherwise the form is carried out first (ESC = 1 and the slip's print command,
//   reply mode 100, the movement awaited). A failed carrying-out fails the output: nothing is
//   sent and the mark stays.
// - Reply mode 100 and 0 set and reset the state's special events; 102/103 suspend DirectIO events;
//   a slip output in mode 100 does not count as slip output.
// - The completion wait is the kit's without the buffer-clear report, without clearing the
//   buffers after a failed station check, and without the paper check while the form is carried.
// - Replies by their second byte: ' ', '*', ':', ';', '>' dropped; '!', "'" counted in mode 6;
//   '+', '1', 'r' counted in mode 6, else DirectIO events; the common handling of '"', '#', '$',
//   '%'; anything else DirectIO events.
//
// Threads: DataEvent and NotifyEvent come on the device core's callback thread and take the reply
// lock; senders hold the I/O lock for the carrying-out and the send.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

#include <atomic>

namespace posprinter {

class CPtrY8kIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrY8kIO() override;

    static constexpr LONG kNotifyForm = 1, kNotifyPlainByte = 2, kNotifyScanStart = 101, kNotifyScanEnd = 102,
                          kNotifyScanReady = 103, kNotifyEqualReply = 104, kNotifyNothing = 105;
    // How long after notifications 2 and 104 their bytes are dropped.
    static constexpr DWORD kNoticeWindowMs = 3000;
    // The carried-out form: its start, then its end.
    static constexpr DWORD kFormStartMs = 2000, kFormEndMs = 10000;

    void DataEvent(const BYTE* data, LONG length) override;
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    void PrepareReply(LONG kind, LONG count) override;
    void OnOtherData(const CStringEx& reply) override;
    void PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second) override;
    void PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) override;
    void OnReceiveData(const CStringEx& reply) override;
    // The kit's wait for the printer's completion, except: a cleared buffer does not end it; a
    // station check that fails again returns its code and clears nothing; while the slip's form
    // is being carried (state item 25) the paper check of that pass is skipped.
    LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) override;

    // The service's own form is in the station, from its take-in to its removal: a form taken
    // hold of meanwhile (notification 1) is that form, not one another function left in the
    // slip path, and marks nothing.
    void SetOwnForm(bool inStation) { m_ownForm = inStation; }
    bool OwnForm() const { return m_ownForm; }

    // Bytes of an interrupted block still to be dropped (0 none), for tests.
    LONG PendingDiscard() const { return m_discardPending ? m_discardCount : 0; }

    // What differs between the slip lines that use this port part; the defaults are the Y8k
    // printers' (a port shared with the check scanner and the MICR reader).
    struct SlipPortVariant {
        // The other functions' blocks dropped, notifications 101 to 105 (the "=" skip after 104,
        // the check scanner's state); without them those notifications are the kit's.
        bool otherFunctions = true;
        // A marked form refuses slip output without full-slip capability, and notification 1
        // chooses the side; without it notification 1 only marks the form.
        bool formGuard = true;
        // Header replies 'U' counted in reply mode 6 (else dropped) and 'M' dropped; without it
        // both are DirectIO events.
        bool countsUAndDropsM = false;
        // The extended status handed to the state as it is; without it the kit's handling (the
        // state, then the offline restart where the state allows).
        bool extendedAsState = true;
    };
    const SlipPortVariant& Variant() const { return m_variant; }

protected:
    void SetVariant(const SlipPortVariant& variant) { m_variant = variant; }

    // The slip-form guard and the carrying-out of a marked form before slip output: 0, or the
    // failure the output returns.
    LONG ClearSlipPath(const PTR_DATA_INFO& info, LONG* ext);
    // The slip family's own replies: the extended status as a state report, the power notice
    // without the recovery check, and the cut blocks of other device functions.
    void OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply) override;
    // True once when the classifier left the data of the last call unclassified after handing
    // over a silent block (the slip generations whose classifier does; none by default): those
    // data lose what the block still lacks, then they are classified.
    virtual bool TakeUnclassified() { return false; }
    // A slip output sent in reply mode 100 (a form being carried out) is not reported as slip
    // output: the slip's state changes it brings are the carrying's, not an output's.
    LONG PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode) override;

private:
    void ResolveStation(PTR_DATA_INFO& info);
    void ClassifyAfterHandOver(CStringEx received);
    bool StateItem(LONG item, LONG station);
    // A power notice in force (state items 4 and 5: off, back).
    bool PowerChange();

    bool m_skipUntilNul = false;
    std::atomic<DWORD> m_notify104Tick{0};
    std::atomic<DWORD> m_notify2Tick{0};
    std::atomic<bool> m_ownForm{false};
    LONG m_discardCount = 0;
    bool m_discardPending = false;
    SlipPortVariant m_variant;
};

// The third generation: the printer's 'N' request clears its buffers, unless a send is under way
// with events not frozen.
class CPtrY8k3IO : public CPtrY8kIO {
public:
    CPtrY8k3IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder);
    ~CPtrY8k3IO() override;

    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    void OnReceiveData(const CStringEx& reply) override;
    // Drops the queued output and sends the buffer clear at once, without the I/O lock (it runs
    // on the callback thread while a sender may hold that lock).
    virtual void ClearPrinterBuffers();
    // The send itself, under the I/O lock; OutputCommandEx and OutputCommand mark the send under
    // way around it (a sender still waiting for the lock counts as sending).
    virtual LONG SendCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                               const PRINTER_SETTINS& second, LONG* ext);
    virtual LONG SendCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext);

private:
    plat::UniqueHandle m_sending;
};

}   // namespace posprinter
