/*
 * Plays the driver and the devices behind a port, so that tests can script failures and read back
 * what was offered. FakeDriver holds the script, the counters and the records; each FakeDevice it
 * opens is only a handle on that shared state, guarded by the driver's one lock. Bytes a write
 * takes go on to the simulated printer, and reads come from it.
 */
#include "portmonitor/tests/FakeDevices.h"

#include <cstring>

namespace portmonitor::testing {

class FakeDevice final : public plat::dev::Device {
public:
    explicit FakeDevice(FakeDriver& d) : m_d(d) {}
    ~FakeDevice() override
    {
        std::lock_guard<std::mutex> guard(m_d.m_lock);
        ++m_d.m_closed;
    }

    DWORD ready() override
    {
        std::lock_guard<std::mutex> guard(m_d.m_lock);
        return m_d.m_script == FakeDriver::Script::Busy ? ERROR_BUSY : ERROR_SUCCESS;
    }

    // The script is copied under the lock and the lock then released, because a stalled write
    // would otherwise block control() and setScript(). A script change therefore reaches the next
    // write, not this one. The offered size is recorded even when the write fails.
    DWORD write(const BYTE* data, DWORD bytes, DWORD* done, const plat::dev::Cancel& cancel) override
    {
        FakeDriver::Script script;
        DWORD take = bytes;
        {
            std::lock_guard<std::mutex> guard(m_d.m_lock);
            m_d.m_writes.push_back(bytes);
            script = m_d.m_script;
            // The limit holds for each write by itself: with m_takeBytes at 100, a write of 300
            // passes on 100 and stalls, while one of 80 goes through whole.
            if (script == FakeDriver::Script::TakeThenStall) take = std::min(bytes, m_d.m_takeBytes);
        }
        *done = 0;
        if (script == FakeDriver::Script::WriteFails) return ERROR_GEN_FAILURE;
        m_d.m_printer.receive(data, take);
        {
            std::lock_guard<std::mutex> guard(m_d.m_lock);
            m_d.m_takenSinceBegin += take;
        }
        *done = take;
        if (take == bytes) return ERROR_SUCCESS;
        // The loop ends once sleep() answers false; *done already carries the part that was taken.
        while (cancel.sleep(60000)) {}
        std::lock_guard<std::mutex> guard(m_d.m_lock);
        m_d.m_cancelled = true;
        return ERROR_OPERATION_ABORTED;
    }

    DWORD read(BYTE* data, DWORD bytes, DWORD* done, const plat::dev::Cancel&) override
    {
        *done = static_cast<DWORD>(m_d.m_printer.transmit(data, bytes, 50));
        return ERROR_SUCCESS;
    }

    DWORD control(DWORD code, const BYTE* in, DWORD inBytes, BYTE* out, DWORD outBytes,
                  DWORD* returned) override
    {
        std::lock_guard<std::mutex> guard(m_d.m_lock);
        *returned = 0;
        // The time-out is the four bytes at offset 12 of a 32-byte input.
        if (m_d.m_kind == FakeDriver::Kind::VendorClass && code == 0x222010 && inBytes == 32) {
            DWORD value = 0;
            std::memcpy(&value, in + 12, 4);
            m_d.m_timeouts.push_back(value);
            return ERROR_SUCCESS;
        }
        if (m_d.m_kind != FakeDriver::Kind::PrinterClass || inBytes != 3) return ERROR_INVALID_FUNCTION;
        // This test comes before the recording, so requests() does not list the requests this
        // script fails.
        if (m_d.m_script == FakeDriver::Script::RequestFails) return ERROR_GEN_FAILURE;
        m_d.m_requests.push_back(in[0]);
        if (code == 0x220038) {
            // 0x11 restarts the count that 0x12 reports: after it, writes taking 100 and 50 bytes
            // make 0x12 answer 150.
            if (in[0] == 0x11) m_d.m_takenSinceBegin = 0;
            return ERROR_SUCCESS;
        }
        if (code == 0x22003C && in[0] == 0x12 && outBytes >= 4) {
            std::memcpy(out, &m_d.m_takenSinceBegin, 4);
            *returned = 4;
            return ERROR_SUCCESS;
        }
        return ERROR_INVALID_FUNCTION;
    }

    DWORD setTimeouts(const COMMTIMEOUTS&) override
    {
        return m_d.m_kind == FakeDriver::Kind::Serial ? ERROR_SUCCESS : ERROR_INVALID_FUNCTION;
    }

private:
    // The driver must outlive its devices, since even their destructor locks and updates it.
    FakeDriver& m_d;
};

std::unique_ptr<plat::dev::Device> FakeDriver::open(const std::string& path, DWORD*)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_opened.push_back(path);
    return std::make_unique<FakeDevice>(*this);
}

void FakeDriver::setScript(Script s, DWORD takeBytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_script = s;
    m_takeBytes = takeBytes;
}

// Like the other getters, this copies under the lock, so a test holds a snapshot that later
// traffic does not change.
std::vector<BYTE> FakeDriver::requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

std::vector<DWORD> FakeDriver::timeoutControls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_timeouts;
}

std::vector<DWORD> FakeDriver::writeSizes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_writes;
}

std::vector<std::string> FakeDriver::opened() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_opened;
}

int FakeDriver::closedDevices() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_closed;
}

bool FakeDriver::cancelledWrite() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cancelled;
}

}   // namespace portmonitor::testing
