// Device core B's port: opens the logical device's port from the registry, claims the printer
// against other processes (and, in this process, against a second object of the same logical
// device), queues this object's output on its own writer, and reports to its receiver: a
// CPortEvents, or the service object's PM slots.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <memory>
#include <string>

namespace iocoreb {

class CSoBase;

#include "outside/IoCoreCommon/faces/PortEventsFace.h"

class IOCOREB_EXPORT CSoPort {
public:
    // InitPort modes.
    enum : LONG { ModePrinter = 1, ModeDisplay = 2, ModeDrawer = 4 };
    // Output modes: 0 queued, 1 ahead of the queue, 3 real-time request (ahead), 4 a reply is
    // expected, 5 a reply is expected and ahead.
    enum : LONG { OutQueued = 0, OutImmediate = 1, OutRealtime = 3, OutReply = 4, OutReplyImmediate = 5 };
    // Remove kinds.
    enum : LONG { RemoveOutputAndInput = 1, RemoveOne = 2, RemoveOutput = 3 };
    // Property ids (PropPowerState, PropPortKind, PropImmediateVariant, PropDrawerPulse,
    // PropFirmwareMode, PropOutputBlocked, PropNetworkReconnect as core A, and these) and IOCtl codes
    // (the named value store's IoSetNumber, IoSetText, IoGetNumber, IoGetText as core A, and the USB
    // identification text).
    using enum iocore::PortProperty;
    using enum iocore::PortControl;
    enum : LONG { PropResumeOutput = 4, PropNotClaimedResult = iocore::kClaimStateProperty };
    enum : DWORD { IoUsbIdentification = 0x4007000C };

    CSoPort();
    virtual ~CSoPort();
    CSoPort(const CSoPort&) = delete;
    CSoPort& operator=(const CSoPort&) = delete;

    // deviceKey: "class\name" (or the logical name of a printer). mode 1 printer or 4 drawer with a
    // CPortEvents receiver, 2 display with the service object (its PM slots). 0, or OPOS_E_ILLEGAL
    // with *extended OPOS_EX_PRINTER_OFF (the device key is missing or unsafe) or
    // OPOS_EX_OUT_OF_RANGE (no port this core knows).
    virtual LONG InitPort(const char16_t* deviceKey, LONG mode, CPortEvents* events, LONG* extended);
    virtual LONG InitPort(const char16_t* deviceKey, LONG mode, CSoBase* service, LONG* extended);
    virtual void ExitPort();
    // 0 (at once when an object of this core or of the legacy service base in this process holds the
    // printer: it joins that claim and the connection); OPOS_E_ILLEGAL held by another process or
    // another object of this logical device (timeout 0), OPOS_E_TIMEOUT still held after a positive timeout (-1: an hour), OPOS_E_FAILURE the
    // printer cannot be reached.
    virtual LONG Claim(LONG timeoutMs);
    // Starts delivering callbacks (31 every kind) and the writer.
    virtual LONG Enable(LONG mask);
    virtual LONG Release();
    // 0 when queued; the outcome follows with SendEvent(kind, 0, outputId, 0). OPOS_EX_WRONG_MODE
    // when not claimed and enabled, output is blocked, or the mode is unknown.
    virtual LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode);
    // (1, -1) this object's queued output and undelivered input, (3, -1) its queued output,
    // (1..3, id) that output. Each removed output is reported as SendEvent(2, ...). 0 when something
    // was removed, 1 when nothing was.
    virtual LONG Remove(LONG kind, LONG outputId);
    // Recorded; one object's output goes out in order anyway.
    virtual LONG Exclusive(LONG on, LONG reserved);
    // 2 power (0 online, 2 off, -1 not claimed), 3 kind (1 serial, 2 TCP), 6 result while not
    // claimed (0 claimed by this object, OPOS_E_CLAIMED by another, OPOS_E_NOTCLAIMED nobody), 7
    // immediate variant (0), 8 drawer pulse, 9 firmware mode possible (1), 10 output blocked. 0, or
    // OPOS_E_ILLEGAL.
    virtual LONG GetProperty(LONG id, LONG* value);
    // 4 resumes output held after a failed send; 8 drawer pulse; 10 output blocked; 1000 reconnects.
    virtual LONG SetProperty(LONG id, LONG value);
    // Numbers (4 bytes) and UTF-16 texts by name (UTF-16 with terminator, nameSize in bytes), shared
    // with every object of either core on the same printer, in every process. For texts, valueSize
    // and *returned count UTF-16 characters. 0x4007000C writes the USB identification text with its
    // terminator (*returned its characters), ERROR_NOT_SUPPORTED when the port is no USB device.
    virtual LONG IOCtl(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                       DWORD* returned);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}   // namespace iocoreb

using iocoreb::CPortEvents;
using iocoreb::CSoPort;
using iocoreb::CSoPortEvent;
