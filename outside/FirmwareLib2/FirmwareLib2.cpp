// The firmware library: compares a firmware file with the printer's firmware and loads it,
// talking to the printer through the device core's port of the logical device (the service has
// released it for the time of the operation).
#include "outside/FirmwareLib2/FirmwareLib2.h"
#include "outside/FirmwareLib2/FirmwareFile.h"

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
// Image bytes per load command (the command's length field holds 16 bits).
constexpr size_t kBlockBytes = 32768;
constexpr BYTE kInfoReply = 4, kHeaderReply = 6;   // the core's reply kinds '_' and '7'
constexpr LONG kPowerGone = 2;                      // the core's power report: the connection dropped

std::string le32(std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// FS ( f pL pH fn data: the printer's firmware load.
std::string loadCommand(std::uint8_t fn, const std::string& data)
{
    const size_t k = data.size() + 1;
    return std::string("\x1C(f") + static_cast<char>(k & 0xFF) + static_cast<char>(k >> 8) +
        static_cast<char>(fn) + data;
}

// The logical device's port for one operation: opened, claimed and enabled, released at the end.
class PrinterLink : public CPortEvents {
public:
    ~PrinterLink() override
    {
        if (m_claimed) m_port.Release();
        m_port.ExitPort();
    }

    bool open(const std::u16string& device)
    {
        LONG ext = 0;
        if (m_port.InitPort(device.c_str(), 1, this, &ext) != OPOS_SUCCESS) return false;
        if (m_port.Claim(kClaimMs) != OPOS_SUCCESS) return false;
        m_claimed = true;
        return m_port.Enable(31) == OPOS_SUCCESS;
    }

    // Sends the bytes and returns the first reply of that kind (with its NUL), or nothing when
    // none came in time.
    std::optional<std::string> ask(const std::string& bytes, BYTE kind)
    {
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

    // Sends the bytes and waits until the port says they went.
    bool sendAll(const std::string& bytes)
    {
        if (!send(bytes)) return false;
        const LONG id = m_id;
        std::unique_lock<std::mutex> l(m_mutex);
        const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
        while (m_sent < id && !m_sendFailed)
            if (!plat::clock().waitUntil(m_cv, l, until)) break;
        return m_sent >= id && !m_sendFailed;
    }

    // Waits until the printer went away (it restarts: the connection drops); false when it was
    // still there after the reply wait.
    bool waitGone()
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

// "_text" NUL as the text.
std::optional<std::string> infoText(const std::optional<std::string>& reply)
{
    if (!reply || reply->size() < 2 || (*reply)[0] != '_' || reply->back() != '\0') return std::nullopt;
    return reply->substr(1, reply->size() - 2);
}

// 0x37 'f' status NUL as the status letter ('\0' when there is none).
char loadStatus(const std::optional<std::string>& reply)
{
    return reply && reply->size() == 4 && (*reply)[0] == 0x37 && (*reply)[1] == 'f' ? (*reply)[2] : '\0';
}

LONG failed(LONG* extended, LONG result, LONG ext)
{
    if (extended) *extended = ext;
    return result;
}

LONG compareVersions(const std::string& file, const std::string& printer)
{
    if (file == printer) return OPOS_CFV_FIRMWARE_SAME;
    auto f = firmwarelib::firmwareVersionNumber(file), p = firmwarelib::firmwareVersionNumber(printer);
    if (!f || !p) return OPOS_CFV_FIRMWARE_DIFFERENT;
    if (*f == *p) return OPOS_CFV_FIRMWARE_DIFFERENT;   // the same number, another text
    return *f > *p ? OPOS_CFV_FIRMWARE_NEWER : OPOS_CFV_FIRMWARE_OLDER;
}

class FirmwareObject : public CFirmwareObject {
public:
    FirmwareObject(CSetProgressBase* progress, std::u16string device)
        : m_progress(progress), m_device(std::move(device))
    {}

    LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) override
    {
        if (extended) *extended = 0;
        if (!fileName || !result) return failed(extended, OPOS_E_ILLEGAL, badArgument(fileName ? 2 : 1));
        auto file = firmwarelib::readFirmwareFile(plat::toUtf8(fileName));
        if (!file) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
        PrinterLink link;
        if (!link.open(m_device)) return failed(extended, OPOS_E_FAILURE, OPOS_EX_PRINTER_OFF);
        auto model = infoText(link.ask("\x1DI\x43", kInfoReply));
        auto firmware = model ? infoText(link.ask("\x1DI\x41", kInfoReply)) : std::nullopt;
        if (!firmware) return failed(extended, OPOS_E_FAILURE, OPOS_EX_NO_REPLY);
        if (*model != file->model) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
        *result = compareVersions(file->firmware, *firmware);
        return OPOS_SUCCESS;
    }

    LONG Update(const char16_t* fileName, LONG* extended) override
    {
        if (extended) *extended = 0;
        if (!fileName) return failed(extended, OPOS_E_ILLEGAL, badArgument(1));
        auto file = firmwarelib::readFirmwareFile(plat::toUtf8(fileName));
        if (!file) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
        PrinterLink link;
        if (!link.open(m_device)) return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        auto model = infoText(link.ask("\x1DI\x43", kInfoReply));
        if (!model) return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        if (*model != file->model) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);

        const std::string& image = file->image;
        const char begun =
            loadStatus(link.ask(loadCommand(0x01,
                                            le32(static_cast<std::uint32_t>(image.size())) + file->model +
                                                std::string(1, '\0') + file->firmware),
                                kHeaderReply));
        if (begun == 'M') return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
        if (begun != '0') return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        report(0);
        for (size_t at = 0; at < image.size(); at += kBlockBytes) {
            const std::string data = le32(static_cast<std::uint32_t>(at)) + image.substr(at, kBlockBytes);
            if (loadStatus(link.ask(loadCommand(0x02, data), kHeaderReply)) != '0')
                return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
            // The blocks take the progress to 990; the kept image and the restart make it 1000.
            report(static_cast<LONG>((at + data.size() - 4) * 990 / image.size()));
        }
        if (loadStatus(link.ask(loadCommand(0x03, le32(firmwarelib::crc32(image))), kHeaderReply)) != '0')
            return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        // The update has ended once the printer restarts with the image: until it went away it
        // still runs the old firmware and answers as before.
        if (!link.sendAll(loadCommand(0x04, {})) || !link.waitGone())
            return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        report(1000);
        return OPOS_SUCCESS;
    }

private:
    // Per mille, each value once.
    void report(LONG perMille)
    {
        if (!m_progress || perMille == m_reported) return;
        m_reported = perMille;
        m_progress->SetProgress(perMille);
    }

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
