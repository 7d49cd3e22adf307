// The compare and the update over a printer link, shared by the firmware libraries.
#include "outside/FirmwareLib2/FirmwareOperations.h"
#include "outside/FirmwareLib2/FirmwareFile.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstdint>

using namespace plat::opos;

namespace firmwarelib {

namespace {

// Replies and send reports are waited for on the platform clock.
constexpr DWORD kReplyWaitMs = 10000;
constexpr LONG kPowerGone = 2;

// Image bytes per load command (the command's length field holds 16 bits).
constexpr size_t kBlockBytes = 32768;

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
    auto f = firmwareVersionNumber(file), p = firmwareVersionNumber(printer);
    if (!f || !p) return OPOS_CFV_FIRMWARE_DIFFERENT;
    if (*f == *p) return OPOS_CFV_FIRMWARE_DIFFERENT;   // the same number, another text
    return *f > *p ? OPOS_CFV_FIRMWARE_NEWER : OPOS_CFV_FIRMWARE_OLDER;
}

}   // namespace

bool WaitingLink::send(const std::string& bytes)
{
    return output(bytes, ++m_id);
}

std::optional<std::string> WaitingLink::ask(const std::string& bytes, Reply kind)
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
            auto r = std::move(m_replies.front());
            m_replies.pop_front();
            if (r.first == kind) return std::move(r.second);
        }
        if (!plat::clock().waitUntil(m_cv, l, until) && m_replies.empty()) return std::nullopt;
    }
}

bool WaitingLink::sendAll(const std::string& bytes)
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
bool WaitingLink::waitGone()
{
    std::unique_lock<std::mutex> l(m_mutex);
    const std::uint64_t until = plat::deadlineAfter(kReplyWaitMs);
    while (!m_gone)
        if (!plat::clock().waitUntil(m_cv, l, until)) break;
    return m_gone;
}

void WaitingLink::powerReport(LONG state)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (state == kPowerGone) m_gone = true;
    plat::notifyAll(m_cv);
}

void WaitingLink::sendReport(LONG kind, LONG outputId)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (kind == 0)
        m_sent = std::max(m_sent, outputId);
    else if (kind != 100)
        m_sendFailed = true;
    plat::notifyAll(m_cv);
}

void WaitingLink::received(const std::function<void(Replies&)>& fill)
{
    std::lock_guard<std::mutex> l(m_mutex);
    fill(m_replies);
    plat::notifyAll(m_cv);
}

LONG compareFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* result,
                     LONG* extended)
{
    if (extended) *extended = 0;
    if (!fileName || !result) return failed(extended, OPOS_E_ILLEGAL, badArgument(fileName ? 2 : 1));
    auto file = readFirmwareFile(plat::toUtf8(fileName));
    if (!file) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
    if (!link.open(device)) return failed(extended, OPOS_E_FAILURE, OPOS_EX_PRINTER_OFF);
    auto model = infoText(link.ask("\x1DI\x43", PrinterLink::Reply::Info));
    auto firmware = model ? infoText(link.ask("\x1DI\x41", PrinterLink::Reply::Info)) : std::nullopt;
    if (!firmware) return failed(extended, OPOS_E_FAILURE, OPOS_EX_NO_REPLY);
    if (*model != file->model) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
    *result = compareVersions(file->firmware, *firmware);
    return OPOS_SUCCESS;
}

LONG updateFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* extended,
                    const std::function<void(LONG perMille)>& progress)
{
    if (extended) *extended = 0;
    if (!fileName) return failed(extended, OPOS_E_ILLEGAL, badArgument(1));
    auto file = readFirmwareFile(plat::toUtf8(fileName));
    if (!file) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
    if (!link.open(device)) return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
    auto model = infoText(link.ask("\x1DI\x43", PrinterLink::Reply::Info));
    if (!model) return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
    if (*model != file->model) return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
    auto report = [&progress](LONG perMille) {
        if (progress) progress(perMille);
    };

    const std::string& image = file->image;
    const char begun = loadStatus(link.ask(
        loadCommand(0x01, le32(static_cast<std::uint32_t>(image.size())) + file->model + std::string(1, '\0') +
                              file->firmware),
        PrinterLink::Reply::Header));
    if (begun == 'M') return failed(extended, OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE);
    if (begun != '0') return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
    report(0);
    for (size_t at = 0; at < image.size(); at += kBlockBytes) {
        const std::string data = le32(static_cast<std::uint32_t>(at)) + image.substr(at, kBlockBytes);
        if (loadStatus(link.ask(loadCommand(0x02, data), PrinterLink::Reply::Header)) != '0')
            return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
        // The blocks take the progress to 990; the kept image and the restart make it 1000.
        report(static_cast<LONG>((at + data.size() - 4) * 990 / image.size()));
    }
    if (loadStatus(link.ask(loadCommand(0x03, le32(crc32(image))), PrinterLink::Reply::Header)) != '0')
        return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
    // The update has ended once the printer restarts with the image: until it went away it still
    // runs the old firmware and answers as before.
    if (!link.sendAll(loadCommand(0x04, {})) || !link.waitGone())
        return failed(extended, OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD);
    report(1000);
    return OPOS_SUCCESS;
}

}   // namespace firmwarelib
