// The device core's port: opens the logical device's port from the registry, claims it exclusively
// across processes, queues output on its own writer thread, reads on its own reader thread, and
// reports everything to the CPortEvents receiver it was opened with.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <memory>
#include <string>

#include "outside/IoCoreCommon/faces/PortEventsFace.h"

class IOCORE_EXPORT CSoPort {
public:
    // Property ids of GetProperty / SetProperty (PropPowerState, PropPortKind, PropImmediateVariant,
    // PropDrawerPulse, PropFirmwareMode, PropOutputBlocked, PropNetworkReconnect) and the IOCtl codes
    // of the named value store (IoSetNumber, IoSetText, IoGetNumber, IoGetText).
    using enum iocore::PortProperty;
    using enum iocore::PortControl;
    enum : LONG { PropClaimState = iocore::kClaimStateProperty };
    // Output modes: 4 a reply is expected, +1 immediate (ahead of queued output), +2 a real-time
    // request (recorded). The MICR reader's sends use 0, 3, 4 and 7.
    enum : LONG { ModeImmediate = 1, ModeRealtime = 2, ModeReply = 4 };
    // InitPort kinds; Notify kinds of the MICR reader: before a read, before the type-ID query,
    // before an eject.
    enum : LONG { KindPrinter = 1, KindMicr = 3 };
    enum : LONG { NotifyRead = 1, NotifyTypeId = 2, NotifyEject = 3 };

    CSoPort();
    virtual ~CSoPort();
    CSoPort(const CSoPort&) = delete;
    CSoPort& operator=(const CSoPort&) = delete;

    // deviceName: the logical device name (or "class\<name>"). kind 1: a printer, 3 a MICR reader
    // (its callbacks the same). 0, or OPOS_E_ILLEGAL with *extended (OPOS_EX_PRINTER_OFF the port
    // cannot be opened, OPOS_EX_OUT_OF_RANGE no usable port in the registry; for a MICR reader
    // whose key is missing OPOS_EX_PRINTER_OFF, the device is not found).
    virtual LONG InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended);
    virtual void ExitPort();
    // 0; OPOS_E_ILLEGAL when the port is not open; OPOS_E_FAILURE after timeoutMs when another object
    // holds it.
    virtual LONG Claim(LONG timeoutMs);
    // Starts the reader and writer (31: every callback kind).
    virtual LONG Enable(LONG mask);
    virtual LONG Release();
    // 0 when accepted; the outcome follows with SendEvent(…, outputId, …). OPOS_EX_WRONG_MODE when the
    // port is not claimed and enabled or output is blocked.
    virtual LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode);
    // kind 1 or 3 with id -1: drop every queued output; with another id only that output.
    virtual LONG Remove(LONG kind, LONG outputId);
    // While on, only this object's requests go out (others' wait).
    virtual LONG Exclusive(LONG on, LONG reserved);
    // Recorded (NotifyRead, NotifyTypeId, NotifyEject; the two others 0): 0, or OPOS_E_ILLEGAL
    // before InitPort.
    virtual LONG Notify(LONG kind, LONG reserved1 = 0, LONG reserved2 = 0);
    // The last Notify kind (0 before one), for the tests.
    LONG LastNotify() const;
    virtual LONG GetProperty(LONG id, LONG* value);
    virtual LONG SetProperty(LONG id, LONG value);
    // The named value store of the printer, shared by every service object of the same device.
    // name: UTF-16 with terminator, nameSize its size in bytes. Returns 0, or an error code
    // (ERROR_FILE_NOT_FOUND for an unknown name, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
    virtual LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                       DWORD* returned);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
