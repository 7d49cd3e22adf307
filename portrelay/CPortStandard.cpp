#include "portrelay/CPortStandard.h"

#include "portrelay/PortWorker.h"
#include "portrelay/UsbProbe.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"

#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace portrelay {

namespace {

constexpr char16_t kDeviceKeys[] = u"Software\\OLEforRetail\\ServiceOPOS\\";

class DeviceKey {
public:
    explicit DeviceKey(const std::string& device)
    {
        const std::u16string path = kDeviceKeys + plat::toUtf16(device);
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
    }
    ~DeviceKey()
    {
        if (m_key) RegCloseKey(m_key);
    }
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;
    bool open() const { return m_key != nullptr; }
    std::optional<std::string> text(const char16_t* name) const
    {
        DWORD type = 0, size = 0;
        if (!m_key || RegQueryValueExW(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        std::vector<char16_t> data(size / 2 + 1, u'\0');
        if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
            return std::nullopt;
        return plat::toUtf8(std::u16string(data.data()));
    }
    std::optional<DWORD> number(const char16_t* name) const
    {
        DWORD type = 0, v = 0, size = sizeof v;
        if (!m_key || RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof v)
            return std::nullopt;
        return v;
    }

private:
    HKEY m_key = nullptr;
};

bool allDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

}   // namespace

int parsePortString(const std::string& text, bool bluetooth, PortName& out)
{
    out = PortName{};
    const std::string head = text.substr(0, 3);
    if (head == "NET") {
        if (text.size() > 21 || text.size() < 5) return PORT_E_ARGUMENT;
        std::string address = text.substr(4);
        if (address.size() > 17) return PORT_E_ARGUMENT;
        if (address.size() >= 2 && address.compare(address.size() - 2, 2, "KD") == 0) {
            address.resize(address.size() - 2);
            out.prefix = "KD";
        }
        out.kind = PortKind::Network;
        out.name = address;
        return PORT_OK;
    }
    if (head != "COM" && head != "LPT" && head != "USB") return PORT_E_ARGUMENT;
    if (text.size() > 7) return PORT_E_ARGUMENT;
    size_t at = 3;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    const std::string digits = text.substr(3, at - 3);
    const std::string suffix = text.substr(at);
    if (!suffix.empty()) {
        if (suffix.size() != 2) return PORT_E_ARGUMENT;   // a suffix is two letters; nothing after it
        if (!bluetooth || head != "COM") {
            if (suffix != "QV" && suffix != "KD") return PORT_E_ARGUMENT;
        } else if (!std::isalpha(static_cast<unsigned char>(suffix[0])) ||
                   !std::isalpha(static_cast<unsigned char>(suffix[1]))) {
            return PORT_E_ARGUMENT;
        }
        out.prefix = suffix;
    }
    if (head == "USB") {
        out.kind = PortKind::Usb;
        out.name = "USB";
        out.number = allDigits(digits) ? static_cast<std::uint32_t>(std::stoul(digits)) : 0;
        return PORT_OK;
    }
    if (!allDigits(digits)) return PORT_E_ARGUMENT;
    const unsigned long n = std::stoul(digits);
    if (n < 1 || n > 99) return PORT_E_ARGUMENT;
    out.kind = head == "LPT" ? PortKind::Parallel : bluetooth ? PortKind::Bluetooth : PortKind::Serial;
    out.name = head + std::to_string(n);
    out.number = head == "COM" && !bluetooth ? 0 : static_cast<std::uint32_t>(n);
    return PORT_OK;
}

int readSerialSettings(const std::string& device, SerialSettings& out)
{
    static constexpr std::uint32_t kBauds[] = {150,   300,   600,   1200,  2400,   4800,   9600,
                                               19200, 38400, 56000, 57600, 115200, 128000, 256000};
    static constexpr std::uint8_t kParity[] = {0, 2, 1, 3, 4};
    static constexpr std::uint8_t kStop[] = {0, 0, 2};
    const DeviceKey key(device);
    const auto baud = key.number(u"Baudrate");
    const auto bits = key.number(u"BitLength");
    const auto handshake = key.number(u"Handshake");
    const auto parity = key.number(u"Parity");
    const auto stop = key.number(u"Stop");
    const auto outputBuf = key.number(u"OutputBuf");
    if (!baud || !bits || !handshake || !parity || !stop || !outputBuf) return PORT_E_SETTINGS;
    if (*baud >= std::size(kBauds) || *bits > 1 || *handshake > 2 || *parity >= std::size(kParity) ||
        *stop >= std::size(kStop))
        return PORT_E_SETTINGS;
    out.baudRate = kBauds[*baud];
    out.dataBits = *bits == 0 ? 7 : 8;
    out.handshake = *handshake;
    out.parity = kParity[*parity];
    out.stopBits = kStop[*stop];
    out.outputBuf = *outputBuf;
    return PORT_OK;
}

CPortStandard::CPortStandard(std::string relayFolder)
    : m_relayFolder(std::move(relayFolder)), m_worker(std::make_unique<CPortIO>()),
      m_queueEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

CPortStandard::~CPortStandard()
{
    if (m_initialised) ClosePort();
    {
        std::lock_guard guard(m_queueLock);
        m_queue.clear();
        m_queuedBytes = 0;
    }
    m_worker.reset();
    if (m_queueEvent) CloseHandle(m_queueEvent);
}

int CPortStandard::Initialise(CPortDllEvents* events)
{
    if (!events || m_initialised) return PORT_E_ARGUMENT;
    if (!m_queueEvent || !m_worker->Initialise(this, events)) return PORT_E_RESOURCE;
    m_events = events;
    m_initialised = true;
    return PORT_OK;
}

bool CPortStandard::queue(std::shared_ptr<WriteRequest> request)
{
    std::lock_guard guard(m_queueLock);
    if (m_queuedBytes + request->length > 0xFFFFFFFFull) return false;
    m_queuedBytes += request->length;
    if (m_queue.empty() || (request->flags & 0x2))
        m_queue.push_front(std::move(request));
    else
        m_queue.push_back(std::move(request));
    SetEvent(m_queueEvent);
    return true;
}

void CPortStandard::removeLocked(std::list<std::shared_ptr<WriteRequest>>::iterator it)
{
    m_queuedBytes -= (*it)->length;
    m_queue.erase(it);
    if (m_queue.empty()) ResetEvent(m_queueEvent);
}

std::shared_ptr<WriteRequest> CPortStandard::TakeNext(CPortIO& worker)
{
    std::lock_guard guard(m_queueLock);
    m_sending.reset();
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if ((*it)->gated && !worker.SetSendMode(1, 0)) continue;
        std::shared_ptr<WriteRequest> r = *it;
        removeLocked(it);
        m_sending = r;
        return r;
    }
    return nullptr;
}

void CPortStandard::Finished(CPortIO&)
{
    std::lock_guard guard(m_queueLock);
    m_sending.reset();
}

bool CPortStandard::UngatedWaiting()
{
    std::lock_guard guard(m_queueLock);
    if (!m_openedOnce) return false;
    for (const auto& r : m_queue)
        if (!r->gated) return true;
    return false;
}

int CPortStandard::commonAttach(const PortSettingsRecord& record, const std::string& device, Client& client)
{
    // A drawer, display or scanner hangs on the device its ConnectionDevice names.
    client.device = device;
    if (contains(device, "CashDrawer") || contains(device, "LineDisplay") || contains(device, "Scanner")) {
        const auto connected = DeviceKey(device).text(u"ConnectionDevice");
        client.device = connected ? connected->substr(0, 100) : std::string();
    }
    if (!record.port) return PORT_E_ARGUMENT;
    const std::string text = record.port;
    const std::string head = text.substr(0, 3);
    const bool bluetooth = head == "COM" && contains(DeviceKey(device).text(u"GroupID").value_or(""), "_B");
    PortName name;
    SerialSettings serial;
    const bool isSerial = head == "COM" && !bluetooth;
    if (isSerial) {
        if (record.serialPresent && record.size >= kPortRecordFull) {
            serial.outputBuf = record.outputBuf;
            serial.handshake = record.handshake;
            serial.baudRate = record.baudRate;
            serial.dataBits = record.dataBits;
            serial.parity = record.parity;
            serial.stopBits = record.stopBits;
        } else if (const int r = readSerialSettings(device, serial); r != PORT_OK) {
            return r;
        }
        // Every serial client's handshake counts, also one refused below.
        std::lock_guard guard(m_clientLock);
        m_handshakeBits |= serial.handshake;
    }
    if (const int r = parsePortString(text, bluetooth, name); r != PORT_OK) return r;
    if (isSerial && serial.handshake > 2) return PORT_E_ARGUMENT;
    std::lock_guard guard(m_clientLock);
    if (m_clients.empty()) {
        m_port = name;
        m_timeout = record.timeout;
        if (isSerial) m_serial = serial;
    } else {
        bool same = m_timeout == record.timeout && m_port.kind == name.kind;
        switch (name.kind) {
        case PortKind::Serial:
            same = same && m_serial.outputBuf == serial.outputBuf && m_serial.baudRate == serial.baudRate &&
                   m_serial.dataBits == serial.dataBits && m_serial.parity == serial.parity &&
                   m_serial.stopBits == serial.stopBits;
            break;
        case PortKind::Network: same = same && m_port.name == name.name; break;
        default: same = same && m_port.number == name.number; break;
        }
        if (!same) return PORT_E_ARGUMENT;
    }
    if (m_counter == 0xFFFFFFFFu) return PORT_E_RESOURCE;
    client.number = ++m_counter;
    client.handshake = serial.handshake;
    m_clients.push_front(client);
    return PORT_OK;
}

int CPortStandard::Attach(const char* device, std::uint32_t* client)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if (!client || !device || !*device) return PORT_E_ARGUMENT;
    const DeviceKey key(device);
    auto port = key.text(u"Port");
    const auto timeout = key.number(u"Timeout");
    if (!port || port->empty() || !timeout || *timeout == 0) return PORT_E_SETTINGS;
    if (const auto pipe = key.text(u"PortPipe"); pipe && pipe->size() <= 4) *port += *pipe;
    PortSettingsRecord record{};
    record.size = kPortRecordShort;
    record.port = port->c_str();
    record.timeout = *timeout;
    Client made;
    int r = commonAttach(record, device, made);
    if (r == PORT_E_ARGUMENT) r = PORT_E_SETTINGS;
    *client = r == PORT_OK ? made.number : 0;
    // The port library for the device; its outcome does not change the attach's.
    if (r == PORT_OK && !m_worker->Running()) m_worker->Load(device, m_relayFolder);
    return r;
}

int CPortStandard::AttachWithSettings(const PortSettingsRecord* record, std::uint32_t* client)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if (!client || !record || (record->size != kPortRecordShort && record->size != kPortRecordFull))
        return PORT_E_ARGUMENT;
    std::string device;
    {
        std::lock_guard guard(m_clientLock);
        if (!m_clients.empty()) device = m_clients.front().device;
    }
    Client made;
    const int r = commonAttach(*record, device, made);
    *client = r == PORT_OK ? made.number : 0;
    return r;
}

int CPortStandard::Detach(std::uint32_t client)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if (client == 0) return PORT_E_ARGUMENT;
    std::lock_guard guard(m_clientLock);
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        if (it->number == client) {
            CancelOutput(1, -1, client);
            m_clients.erase(it);
            return PORT_OK;
        }
    return PORT_E_NOTREADY;
}

int CPortStandard::OpenPort(std::uint32_t startTimeoutMs)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    {
        std::lock_guard guard(m_clientLock);
        if (m_clients.empty()) return PORT_E_NOTREADY;
    }
    return m_worker->Start(startTimeoutMs);
}

int CPortStandard::ClosePort()
{
    if (!m_initialised) return PORT_E_NOTREADY;
    return m_worker->Stop();
}

int CPortStandard::WriteData(const void* data, std::uint32_t length, std::uint32_t requestId, std::uint32_t flags,
                             std::uint32_t client)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if ((!data && length != 0) || client == 0) return PORT_E_ARGUMENT;
    m_worker->ConnectCheck();
    {
        std::lock_guard guard(m_clientLock);
        bool known = false;
        for (const Client& c : m_clients) known = known || c.number == client;
        if (!known) return PORT_E_RESOURCE;
    }
    auto request = std::make_shared<WriteRequest>();
    if (length) request->data.assign(static_cast<const char*>(data), length);
    request->length = length;
    request->id = requestId;
    // Ungated sends are taken once the port was opened.
    request->flags = m_openedOnce ? flags : (flags & ~1u);
    request->gated = !(request->flags & 1u);
    request->client = client;
    const std::uint64_t deadline = plat::clock().nowMs() + m_timeout;
    for (;;) {
        const std::int32_t status = m_worker->DeviceStatus();
        if (!((request->gated && status != 0) || status == 2)) return queue(request) ? PORT_OK : PORT_E_RESOURCE;
        if (plat::clock().nowMs() >= deadline) return PORT_E_WRITETIMEOUT;
        plat::sleepMs(std::max<std::uint32_t>(1, m_timeout / 5));
    }
}

int CPortStandard::CancelOutput(std::uint32_t kind, std::int32_t requestId, std::uint32_t client)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if (kind == 0x10000) return PORT_OK;
    if (kind < 1 || kind > 3) return PORT_E_NOMATCH;
    const auto matches = [&](const WriteRequest& r) {
        return (client == 0 || r.client == client) && (requestId == -1 || static_cast<std::int32_t>(r.id) == requestId);
    };
    bool matched = false;
    std::list<std::shared_ptr<WriteRequest>> cancelled;
    {
        std::lock_guard guard(m_queueLock);
        if (kind == 1 || kind == 3)
            for (auto it = m_queue.begin(); it != m_queue.end();) {
                auto next = std::next(it);
                if (matches(**it)) {
                    cancelled.push_back(*it);
                    removeLocked(it);
                }
                it = next;
            }
        if ((kind == 2 || kind == 3) && m_sending && matches(*m_sending)) {
            m_worker->SignalCancel();
            matched = true;
        }
    }
    for (const auto& r : cancelled) m_worker->OnOutputComplete(1, r->flags, r->id, 0, r->client);
    return matched || !cancelled.empty() ? PORT_OK : PORT_E_NOMATCH;
}

int CPortStandard::GetValue(std::uint32_t number, std::int32_t* value, std::intptr_t)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    if (!value) return PORT_E_ARGUMENT;
    *value = 0;
    switch (number) {
    case 1: {
        std::lock_guard guard(m_queueLock);
        *value = static_cast<std::int32_t>(m_queuedBytes);
        return PORT_OK;
    }
    case 2: *value = m_worker->DeviceStatus(); return PORT_OK;
    case 3: *value = m_worker->LinkState(); return PORT_OK;
    case 4: *value = m_worker->SendMode() == -1 ? -1 : m_worker->SendMode() == 1 ? 1 : 0; return PORT_OK;
    case 5: *value = m_worker->Item1(); return PORT_OK;
    case 7: *value = m_worker->Running() ? 1 : -1; return PORT_OK;
    case 11: *value = 1; return PORT_OK;
    default: return PORT_E_VALUE;
    }
}

int CPortStandard::SetValue(std::uint32_t number, std::intptr_t a, std::intptr_t b)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    m_worker->ConnectCheck();
    switch (number) {
    case 1:
    case 2:
    case 3:
    case 7: return PORT_E_CANNOTSET;
    case 4:
        return m_worker->SetSendMode(static_cast<std::int32_t>(a), static_cast<std::uint32_t>(b)) ? PORT_OK
                                                                                                  : PORT_E_ARGUMENT;
    case 5:
        return m_worker->SetFlowMode(static_cast<std::int32_t>(a), static_cast<std::uint32_t>(b)) ? PORT_OK
                                                                                                  : PORT_E_ARGUMENT;
    case 8: return PORT_OK;
    case 1000: return IoControl(0x60060004, 0, 0, nullptr, 0, nullptr);
    default: return PORT_E_VALUE;
    }
}

const char* CPortStandard::GetDeviceName()
{
    std::lock_guard guard(m_clientLock);
    return m_clients.empty() ? "" : m_clients.front().device.c_str();
}

int CPortStandard::IoControl(std::uint32_t code, std::intptr_t, std::intptr_t, void* buffer, std::intptr_t value,
                             std::intptr_t* out)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    switch (code) {
    case 0x40040012:
        if (buffer) std::memset(buffer, 0, 2 * sizeof(std::uint32_t));
        break;
    case 0x4007000C:
        // At most 1023 characters and a zero: callers give 1024.
        if (buffer) {
            const std::u16string name = m_worker->BlockName().substr(0, 1023);
            std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
        }
        break;
    case 0x4007000D:
        if (!out) return PORT_E_ARGUMENT;
        *out = buffer ? readClassFlag(plat::toUtf8(static_cast<const char16_t*>(buffer))) : 1;
        return PORT_OK;
    case 0x60060004: m_worker->Reset(); break;
    default: break;
    }
    if (out) *out = value;
    return PORT_OK;
}

}   // namespace portrelay
