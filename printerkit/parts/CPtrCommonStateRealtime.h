// Real-time status: asks the printer directly (0x10 0x04 n, answered even while it is busy or
// offline) and turns the status bytes into an OPOS result and extended code. Runs on the caller's
// thread; the request goes through the port part, which collects the reply.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PartHolders.h"

namespace printerkit {

class CPtrCommonStateRealtime : public CPtrBaseStateRealtime {
public:
    CPtrCommonStateRealtime(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                            CPtrIO** ioHolder, const PortCommandIds& commandIds = kServiceAPortCommandIds);
    ~CPtrCommonStateRealtime() override;
    CPtrCommonStateRealtime(const CPtrCommonStateRealtime&) = delete;
    CPtrCommonStateRealtime& operator=(const CPtrCommonStateRealtime&) = delete;

    // How long Request waits for the printer's status byte.
    static constexpr DWORD kReplyWaitMs = 5000;

    LONG GetRealtimeStatus(LONG* ext) override;
    virtual LONG CheckCartridge(LONG colour, LONG* ext);
    virtual LONG CheckCartridges(LONG* ext);
    // Sends the request and gives the last status byte of the reply.
    virtual LONG Request(const CStringEx& command, BYTE* status, LONG* ext);
    virtual LONG CheckErrorCause(LONG* ext);
    virtual LONG CheckOfflineCause(LONG* ext);
    virtual LONG CheckPaper(LONG* ext);
    virtual LONG CheckSlip(LONG* ext);
    virtual LONG CheckPrinterStatus(LONG* ext);

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrIO** IoHolder() const { return m_ioHolder; }

protected:
    LONG Property(LONG id, LONG station = -1) const;
    // Sends the select-printer and real-time status commands with the argument; *status is the answer. 0 with no request
    // sent when the printer answers no status request (command 100 is empty).
    LONG Ask(LONG argument, LONG second, BYTE* status, bool* asked, LONG* ext);
    // The station whose cartridges count: the first present of receipt, slip, journal.
    LONG CartridgeStation() const;

private:
    PortCommandIds m_ids;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrIO** m_ioHolder;
};

}   // namespace printerkit
