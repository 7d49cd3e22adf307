// The firmware library: compares a firmware file with the printer's firmware and loads it,
// talking to the printer through the device core's port of the logical device (the service has
// released it for the time of the operation).
#include "outside/FirmwareLib2/FirmwareLib2.h"
#include "outside/FirmwareLib2/FirmwareOperations.h"

#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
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
constexpr BYTE kInfoReply = 4, kHeaderReply = 6;   // the core's reply kinds '_' and '7'
constexpr LONG kPowerGone = 2;                      // the core's power report: the connection dropped

// The logical device's port for one operation: opened, claimed and enabled, released at the end.
class PrinterLink final : public firmwarelib::PrinterLink, public CPortEvents {
public:
    ~PrinterLink() override
    {
        if (m_claimed) m_port.Release();
        m_port.ExitPort();
    }

    bool open(const std::u16string& device) override
    {
        LONG ext = 0;
        if (m_port.InitPort(device.c_str(), 1, this, &ext) != OPOS_SUCCESS) return false;
        if (m_port.Claim(kClaimMs) != OPOS_SUCCESS) return false;
        m_claimed = true;
        return m_port.Enable(31) == OPOS_SUCCESS;
    }

    std::optional<std::string> ask(const std::string& bytes, Reply reply) override
    {
        const BYTE kind = reply == Reply::Info ? kInfoReply : kHeaderReply;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_replies.clear();
        }
        if (!send(bytes)) return std::nullopt;
        std::unique_lock<std::mutex> l(m_mutex);
        const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
        for (;;) {
            while (!m_replies.empty()) {
                CoreBytes r = std::move(m_replies.front());
                m_replies.pop_front();
                if (!r.empty() && static_cast<BYTE>(r[0]) == kind) return r.substr(1);
            }
            if (!plat::clock().waitUntil(m_cv, l, until) && m_replies.empty()) return std::nullopt;
        }
    }

    bool send(const std::string& bytes)
    {
        return m_port.Output(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()),
                             ++m_id, CSoPort::ModeReply) == OPOS_SUCCESS;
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

    // The printer restarts: the connection drops.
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
        std::vector<CoreBytes> pieces;
        std::lock_guard<std::mutex> l(m_mutex);
        m_classifier.ClassifyData(data, length, pieces);
        for (auto& p : pieces) m_replies.push_back(std::move(p));
        plat::notifyAll(m_cv);
    }

private:
    CSoPort m_port;
    bool m_claimed = false;
    LONG m_id = 0;
    LONG m_sent = 0;
    bool m_sendFailed = false;
    bool m_gone = false;
    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    CPtrInputData m_classifier;
    std::deque<CoreBytes> m_replies;
};

class FirmwareObject : public CFirmwareObject {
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
            // Per mille, each value once.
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
InitFirmware(CSetProgressBase* progress, CFirmwareObject** object, const char16_t* deviceName)
{
    if (!object) return OPOS_E_ILLEGAL;
    *object = nullptr;
    if (!deviceName || !*deviceName) return OPOS_E_ILLEGAL;
    try {
        *object = new FirmwareObject(progress, deviceName);
    } catch (const std::bad_alloc&) {
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}
