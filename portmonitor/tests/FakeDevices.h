// Devices behind the monitor's ports for its tests, each feeding an in-process devsim printer:
// a USB printer-class device (vendor requests 0x11, 0x12, 0x20, 0x21), a vendor-class device
// (time-out control 0x222010) and a serial line (the Bluetooth port).
#pragma once

#include "outside/devsim/Printer.h"
#include "platform/base/File.h"

#include <mutex>
#include <vector>

namespace portmonitor::testing {

class FakeDriver : public plat::dev::Driver {
public:
    enum class Script {
        TakeAll,         // every write goes through at once
        TakeThenStall,   // takes `takeBytes`, then nothing until cancelled
        RequestFails,    // vendor requests fail (ERROR_GEN_FAILURE)
        WriteFails,      // writes fail with ERROR_GEN_FAILURE
        Busy,            // writes fail at once with ERROR_BUSY
    };
    enum class Kind { PrinterClass, VendorClass, Serial };

    FakeDriver(Kind kind, devsim::Printer& printer) : m_kind(kind), m_printer(printer) {}

    std::unique_ptr<plat::dev::Device> open(const std::string& path, DWORD* error) override;

    void setScript(Script s, DWORD takeBytes = 0);
    std::vector<BYTE> requests() const;           // the vendor request codes in order
    std::vector<DWORD> timeoutControls() const;   // the time-outs 0x222010 carried
    std::vector<DWORD> writeSizes() const;        // the size of every write offered
    std::vector<std::string> opened() const;      // the paths opened
    bool cancelledWrite() const;
    int closedDevices() const;

private:
    friend class FakeDevice;
    Kind m_kind;
    devsim::Printer& m_printer;
    mutable std::mutex m_lock;
    Script m_script = Script::TakeAll;
    DWORD m_takeBytes = 0;
    DWORD m_takenSinceBegin = 0;
    std::vector<BYTE> m_requests;
    std::vector<DWORD> m_timeouts;
    std::vector<DWORD> m_writes;
    std::vector<std::string> m_opened;
    bool m_cancelled = false;
    int m_closed = 0;
};

}   // namespace portmonitor::testing
