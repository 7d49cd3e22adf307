// The legacy service's firmware library: the compare and the update both firmware libraries run,
// over the legacy service base's port of the logical device (the service has released it for the
// time of the operation).
#include "outside/FirmwareLib/FirmwareLib.h"
#include "outside/FirmwareLib2/FirmwareOperations.h"

#include "outside/ServiceBaseL/include/SoPort.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <string>

using namespace plat::opos;

namespace {

constexpr LONG kClaimMs = 1000;
// Replies and send reports are waited for on the platform clock.
constexpr DWORD kReplyWaitMs = 10000;
constexpr LONG kPowerGone = 2;   // the base's power report: the connection dropped
constexpr LONG kEnableAll = 31;
constexpr BYTE kInfoStart = '_', kHeaderStart = 0x37;

// The replies the operations read, out of the bytes the printer sends: an identification text or
// a header reply, each up to its NUL; a four-byte automatic status is passed over, any other byte
// dropped.
class ReplySplitter {
public:
    void add(BYTE b, std::deque<std::string>& replies)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (!m_current.empty()) {
            m_current.push_back(static_cast<char>(b));
            if (b == 0 || m_current.size() > kLongest) {
                if (b == 0) replies.push_back(m_current);
                m_current.clear();
            }
            return;
        }
        if (b == kInfoStart || b == kHeaderStart)
            m_current.push_back(static_cast<char>(b));
        else if ((b & 0x93) == 0x10)
            m_skip = 3;
    }

private:
    static constexpr size_t kLongest = 256;
    std::string m_current;
    int m_skip = 0;
};

class PrinterLink final : public firmwarelib::PrinterLink, public servicebasel::CPortEvents {
public:
    ~PrinterLink() override
    {
        if (m_claimed) m_port.Release();
        m_port.ExitPort();
    }

    bool open(const std::u16string& device) override
    {
        LONG ext = 0;
        if (m_port.InitPort(device.c_str(), servicebasel::CSoPort::ModePrinter, static_cast<CPortEvents*>(this), &ext) !=
            OPOS_SUCCESS)
            return false;
        if (m_port.Claim(kClaimMs) != OPOS_SUCCESS) return false;
        m_claimed = true;
        return m_port.Enable(kEnableAll) == OPOS_SUCCESS;
    }

    std::optional<std::string> ask(const std::string& bytes, Reply kind) override
    {
        const char start = static_cast<char>(kind == Reply::Info ? kInfoStart : kHeaderStart);
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_replies.clear();
        }
        if (!send(bytes)) return std::nullopt;
        std::unique_lock<std::mutex> l(m_mutex);
        const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
        for (;;) {
            while (!m_replies.empty()) {
                std::string r = std::move(m_replies.front());
                m_replies.pop_front();
                if (!r.empty() && r[0] == start) return r;
            }
            if (!plat::clock().waitUntil(m_cv, l, until) && m_replies.empty()) return std::nullopt;
        }
    }

    bool sendAll(const std::string& bytes) override
    {
        if (!send(bytes)) return false;
        const LONG id = m_id;
        std::unique_lock<std::mutex> l(m_mutex);
        const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
        while (m_sent < id && !m_sendFailed)
            if (!plat::clock().waitUntil(m_cv, l, until)) break;
        return m_sent >= id && !m_sendFailed;
    }

    bool waitGone() override
    {
        std::unique_lock<std::mutex> l(m_mutex);
        const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
        while (!m_gone)
            if (!plat::clock().waitUntil(m_cv, l, until)) break;
        return m_gone;
    }

    void PowerEvent(LONG state) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (state == kPowerGone) m_gone = true;
        plat::notifyAll(m_cv);
    }

    void SendEvent(LONG kind, LONG, LONG outputId, LONG) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (kind == 0)
            m_sent = std::max(m_sent, outputId);
        else if (kind != 100)
            m_sendFailed = true;
        plat::notifyAll(m_cv);
    }

    void DataEvent(const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        for (LONG i = 0; i < length; ++i) m_splitter.add(data[i], m_replies);
        plat::notifyAll(m_cv);
    }

private:
    bool send(const std::string& bytes)
    {
        return m_port.Output(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()), ++m_id,
                             servicebasel::CSoPort::OutReply) == OPOS_SUCCESS;
    }

    servicebasel::CSoPort m_port;
    bool m_claimed = false;
    LONG m_id = 0;
    LONG m_sent = 0;
    bool m_sendFailed = false;
    bool m_gone = false;
    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    ReplySplitter m_splitter;
    std::deque<std::string> m_replies;
};

class FirmwareObject final : public CFirmwareObject {
public:
    FirmwareObject(CSetProgressBase* progress, std::u16string device)
        : m_progress(progress), m_device(std::move(device))
    {}

    LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) override
    {
        PrinterLink link;
        return firmwarelib::compareFirmware(link, m_device, fileName, result, extended);
    }

    LONG Update(const char16_t* fileName, LONG* extended) override
    {
        PrinterLink link;
        return firmwarelib::updateFirmware(link, m_device, fileName, extended, [this](LONG perMille) {
            if (!m_progress || perMille == m_reported) return;
            m_reported = perMille;
            m_progress->SetProgress(perMille);
        });
    }

private:
    CSetProgressBase* m_progress;
    std::u16string m_device;
    LONG m_reported = -1;
};

}   // namespace

extern "C" __attribute__((visibility("default"))) LONG
InitFirmware(CSetProgressBase* progress, CFirmwareObject** object, const char16_t* deviceKey)
{
    if (!object) return OPOS_E_ILLEGAL;
    *object = nullptr;
    if (!deviceKey || !*deviceKey) return OPOS_E_ILLEGAL;
    try {
        *object = new FirmwareObject(progress, deviceKey);
    } catch (const std::bad_alloc&) {
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}
