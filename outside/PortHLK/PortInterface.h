// The port relay's interface with its callers and with the link hub service's port library: the
// port object (CPortInterface, CPortInterfaceEx), the caller's event receiver (CPortDllEvents),
// the settings record and the result codes. Native layout: the record's pointer and the events'
// data words are pointer-sized; offsets are asserted below.
#pragma once

#include <cstddef>
#include <cstdint>

// Results: 0 for success, otherwise one of these.
enum PortResult : int {
    PORT_OK = 0,
    PORT_E_RESOURCE = 200002,      // out of memory or of a system resource
    PORT_E_ARGUMENT = 200003,      // bad argument, malformed port string, settings that differ
    PORT_E_NOTRUNNING = 200004,    // stop without a start; no port control made
    PORT_E_STARTED = 200005,       // already started, or the port is open in this object
    PORT_E_WRITETIMEOUT = 200006,  // a write could not be queued within the port's timeout
    PORT_E_NOMATCH = 200009,       // nothing matched a cancel request
    PORT_E_SETTINGS = 200010,      // the logical device's settings are missing or unreadable
    PORT_E_LIBRARY = 200011,       // a library is missing, lacks an entry point or failed to start
    PORT_E_RECOVER = 200012,       // the port control asked for recovery when connecting
    PORT_E_NOTREADY = 200013,      // not initialised, nothing attached, client not found
    PORT_E_ATTACHED = 200014,      // the client is already attached
    PORT_E_BUSY = 200050,          // the port is held elsewhere
    PORT_E_OPEN = 200051,          // the port cannot be opened
    PORT_E_CONNECT1 = 200052,      // the port control's connect code 0x40000001
    PORT_E_CONNECT = 200053,       // another connect failure
    PORT_E_VALUE = 200100,         // value number not listed
    PORT_E_CANNOTSET = 200101,     // the value cannot be set
};

// AttachWithSettings' record. kPortRecordShort covers the fields up to timeout.
struct PortSettingsRecord {
    std::uint32_t size;            // kPortRecordShort or kPortRecordFull
    std::uint32_t serialPresent;   // nonzero: the fields from outputBuf on are valid
    const char* port;              // "COM3", "LPT1", "USB1", "NET:192.168.0.5", ...
    std::uint32_t timeout;         // ms
    std::uint32_t reserved0;
    std::uint32_t outputBuf;
    std::uint32_t handshake;       // 0 to 2
    std::uint32_t baudRate;
    std::uint8_t dataBits;
    std::uint8_t parity;           // 0 to 4, handed to the port library unchanged
    std::uint8_t stopBits;         // 0 or 2
    std::uint8_t reserved1;
};
constexpr std::uint32_t kPortRecordShort = offsetof(PortSettingsRecord, outputBuf);
constexpr std::uint32_t kPortRecordFull = sizeof(PortSettingsRecord);
static_assert(sizeof(void*) != 8 || (kPortRecordShort == 24 && kPortRecordFull == 40));
static_assert(sizeof(void*) != 8 || offsetof(PortSettingsRecord, timeout) == 16);
static_assert(sizeof(void*) != 8 || offsetof(PortSettingsRecord, baudRate) == 32);
static_assert(sizeof(void*) != 8 || offsetof(PortSettingsRecord, stopBits) == 38);

// The caller's event receiver. Its own bodies do nothing.
class CPortDllEvents {
public:
    virtual ~CPortDllEvents() = default;
    // Received bytes, their count, 0.
    virtual void OnData(std::intptr_t /*data*/, std::intptr_t /*length*/, std::intptr_t /*reserved*/) {}
    // 0 after the port opened, 1 after it closed; 0.
    virtual void OnPortState(std::intptr_t /*state*/, std::intptr_t /*reserved*/) {}
    // The device status (0 to 3, or -1); 0.
    virtual void OnStatus(std::intptr_t /*status*/, std::intptr_t /*reserved*/) {}
    // Outcome (0 sent, 1 cancelled, 2, 3, 100), the request's flags, its id, bytes sent, client.
    virtual void OnOutputComplete(std::intptr_t /*result*/, std::intptr_t /*flags*/, std::intptr_t /*requestId*/,
                                  std::intptr_t /*bytes*/, std::intptr_t /*client*/) {}
};

// The port object ConnectDll hands out; the caller destroys it through its virtual destructor.
class CPortInterface {
public:
    virtual ~CPortInterface() = default;
    virtual int AttachWithSettings(const PortSettingsRecord* record, std::uint32_t* client) = 0;
    virtual int Attach(const char* device, std::uint32_t* client) = 0;
    virtual int Detach(std::uint32_t client) = 0;
    virtual int OpenPort(std::uint32_t startTimeoutMs) = 0;
    virtual int ClosePort() = 0;
    // The base bodies of these four answer 0.
    virtual int WriteData(const void* /*data*/, std::uint32_t /*length*/, std::uint32_t /*requestId*/,
                          std::uint32_t /*flags*/, std::uint32_t /*client*/)
    {
        return 0;
    }
    virtual int CancelOutput(std::uint32_t /*kind*/, std::int32_t /*requestId*/, std::uint32_t /*client*/) { return 0; }
    virtual int GetValue(std::uint32_t /*number*/, std::int32_t* /*value*/, std::intptr_t /*reserved*/) { return 0; }
    virtual int SetValue(std::uint32_t /*number*/, std::intptr_t /*a*/, std::intptr_t /*b*/) { return 0; }
    virtual const char* GetDeviceName() = 0;
    virtual int Reserved() = 0;
};

class CPortInterfaceEx : public CPortInterface {
public:
    virtual int IoControl(std::uint32_t code, std::intptr_t a, std::intptr_t b, void* buffer, std::intptr_t value,
                          std::intptr_t* out) = 0;
};

// The one entry the relay and the link hub service's port library export.
extern "C" {
using ConnectDll_t = int (*)(CPortDllEvents* events, CPortInterface** port);
}
