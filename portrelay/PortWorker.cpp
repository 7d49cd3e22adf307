#include "portrelay/PortWorker.h"

#include "portrelay/CPortStandard.h"
#include "portrelay/RelayKey.h"
#include "portrelay/UsbProbe.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <vector>

namespace portrelay {

namespace {

constexpr char16_t kDeviceKeys[] = u"Software\\OLEforRetail\\ServiceOPOS\\";
constexpr char16_t kPortMutexPrefix[] = u"TALVO OPOS RXK Port Manger Version 1.0 - ";

std::optional<std::u16string> deviceText(const std::string& device, const char16_t* name)
{
    return plat::regGetString(HKEY_LOCAL_MACHINE, kDeviceKeys + plat::toUtf16(device), name);
}

std::uint32_t categoryOf(const std::string& device)
{
    static const char* const kCategories[] = {"POSPrinter", "LineDisplay", "CashDrawer", "ElectronicJournal", "MICR",
                                              "CheckScanner"};
    for (std::uint32_t i = 0; i < std::size(kCategories); ++i)
        if (device.find(kCategories[i]) != std::string::npos) return i + 1;
    return 0;
}

struct NetworkValue {
    const char16_t* name;
    std::uint32_t fallback;
};
constexpr NetworkValue kNetworkValues[12] = {
    {u"ModifyMonitorInterval", 3000},         {u"ModifyMonitorTimeout", 2000},
    {u"ModifyWiredOfflineCount", 1},          {u"ModifyWiredOffCount", 3},
    {u"ModifyWirelessOfflineCount", 1},       {u"ModifyWirelessOffCount", 3},
    {u"ModifyPowerOffMonitorInterval", 1000}, {u"ModifyPowerOffMonitorTimeout", 2000},
    {u"ModifyPowerOffMonitorRetryCount", 3},  {u"ModifyKeepAliveEnable", 1},
    {u"ModifyKeepAliveInterval", 600000},     {u"ModifyKeepAliveTimeout", 3000},
};

std::uint64_t nowMs() { return plat::clock().nowMs(); }

bool signalled(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

}   // namespace

CPortIO::CPortIO()
{
    m_started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_reply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CPortIO::~CPortIO()
{
    {
        std::lock_guard guard(m_stateLock);
        m_receiver = nullptr;
    }
    Stop();
    if (m_stop) SetEvent(m_stop);
    if (m_thread.joinable()) m_thread.join();
    unload();
    for (HANDLE h : {m_started, m_stop, m_cancel, m_reply, m_portMutex})
        if (h) CloseHandle(h);
}

void CPortIO::unload()
{
    if (m_control && m_delete) m_delete(m_control);
    m_control = nullptr;
    if (m_library && m_terminate) m_terminate();
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
    m_initialize = nullptr;
    m_terminate = nullptr;
    m_create = nullptr;
    m_delete = nullptr;
}

bool CPortIO::Initialise(CPortStandard* owner, CPortDllEvents* receiver)
{
    if (!owner || !receiver || !m_started || !m_stop || !m_cancel || !m_reply) return false;
    std::lock_guard guard(m_stateLock);
    m_owner = owner;
    m_receiver = receiver;
    m_initialised = true;
    return true;
}

int CPortIO::Load(const std::string& device, const std::string& relayFolder)
{
    // The port kind's key: "BT" for a COM port of a Bluetooth group.
    const auto physical = deviceText(device, u"PhysicalPort");
    if (!physical || physical->size() < 2) return PORT_E_RESOURCE;
    std::string kind = plat::toUtf8(*physical);
    if (kind.rfind("COM", 0) == 0) {
        const auto group = deviceText(device, u"GroupID");
        if (!group) return PORT_E_RESOURCE;
        kind = plat::toUtf8(*group).find("_B") != std::string::npos ? "BT" : kind.substr(0, 3);
    }
    const auto library =
        plat::regGetString(HKEY_LOCAL_MACHINE, kRelayKey, plat::toUtf16(kind.substr(0, 3)));
    if (!library || library->empty()) return PORT_E_RESOURCE;
    m_category = categoryOf(device);

    const PortName& port = m_owner->port();
    m_block = PortParameterBlock{0x10000, 0, m_category, nullptr};
    if (kind.rfind("BT", 0) == 0) {
        m_name = plat::toUtf16(port.name).substr(0, 5);
        m_nameBlock = NameBlock{m_name.c_str(), 7000};
        m_block.kind = kBlockBluetooth;
        m_block.kindBlock = &m_nameBlock;
    } else if (kind.rfind("COM", 0) == 0) {
        const SerialSettings& s = m_owner->serial();
        m_name = plat::toUtf16(port.name).substr(0, 5);
        m_serialBlock = SerialBlock{m_name.c_str(), s.baudRate, s.dataBits, s.parity, s.stopBits,
                                    m_owner->handshakeBits(), m_owner->handshakeBits()};
        m_block.kind = kBlockSerial;
        m_block.kindBlock = &m_serialBlock;
    } else if (kind.rfind("LPT", 0) == 0) {
        m_name = plat::toUtf16(port.name).substr(0, 5);
        m_nameBlock = NameBlock{m_name.c_str(), 0};
        m_block.kind = kBlockParallel;
        m_block.kindBlock = &m_nameBlock;
    } else if (kind.rfind("USB", 0) == 0) {
        m_name = probeUsb(device).substr(0, 1023);
        m_nameBlock = NameBlock{m_name.c_str(), 0};
        m_block.kind = kBlockUsb;
        m_block.kindBlock = &m_nameBlock;
    } else if (kind.rfind("NET", 0) == 0) {
        m_name = plat::toUtf16(port.name).substr(0, 15);
        m_networkBlock.address = m_name.c_str();
        for (size_t i = 0; i < 12; ++i) {
            const auto v =
                plat::regGetDword(HKEY_LOCAL_MACHINE, kDeviceKeys + plat::toUtf16(device), kNetworkValues[i].name);
            m_networkBlock.values[i] = v && *v != 0xFFFFFFFFu ? *v : kNetworkValues[i].fallback;
        }
        m_block.kind = kBlockNetwork;
        m_block.kindBlock = &m_networkBlock;
    } else {
        return PORT_E_RESOURCE;
    }

    unload();
    // Only a plain file name in the relay's folder is loaded.
    m_library = plat::loadModuleFromFolder(relayFolder, plat::toUtf8(*library));
    if (!m_library) return PORT_E_LIBRARY;
    m_initialize = plat::symbol<PortIoInitialize_t>(m_library, "Initialize");
    m_terminate = plat::symbol<PortIoTerminate_t>(m_library, "Terminate");
    m_create = plat::symbol<PortIoCreateControl_t>(m_library, "CreateControl");
    m_delete = plat::symbol<PortIoDeleteControl_t>(m_library, "DeleteControl");
    const bool alive = plat::symbol<PortIoIsPortAlive_t>(m_library, "IsPortAlive") != nullptr;
    if (!m_initialize || !m_terminate || !m_create || !m_delete || !alive) {
        m_terminate = nullptr;
        unload();
        return PORT_E_LIBRARY;
    }
    if (m_initialize(this) != 0) {
        m_terminate = nullptr;
        unload();
        return PORT_E_LIBRARY;
    }
    m_control = nullptr;
    m_create(this, &m_control);
    return m_control ? PORT_OK : PORT_E_NOTRUNNING;
}

std::u16string portMutexSuffix(const PortName& p)
{
    return plat::toUtf16(p.name + std::to_string(p.number) + p.prefix).substr(0, 63 - 41);
}

std::u16string CPortIO::PortMutexName() const { return portMutexSuffix(m_owner->port()); }

int CPortIO::Start(DWORD startTimeoutMs)
{
    if (!m_initialised) return PORT_E_NOTREADY;
    {
        std::lock_guard guard(m_stateLock);
        if (m_running || m_threadExists) {
            m_running = true;
            return PORT_E_STARTED;
        }
        ResetEvent(m_stop);
        ResetEvent(m_started);
        m_startTimeout = startTimeoutMs;
        m_threadCode = 0;
        m_threadExists = true;
    }
    if (m_thread.joinable()) m_thread.join();
    try {
        m_thread = std::thread([this] { run(); });
    } catch (...) {
        std::lock_guard guard(m_stateLock);
        m_threadExists = false;
        return PORT_E_RESOURCE;
    }
    // Started, or the thread ended first.
    for (;;) {
        if (WaitForSingleObject(m_started, 50) == WAIT_OBJECT_0) {
            std::lock_guard guard(m_stateLock);
            m_running = true;
            return PORT_OK;
        }
        std::lock_guard guard(m_stateLock);
        if (!m_threadExists) break;
    }
    m_thread.join();
    std::lock_guard guard(m_stateLock);
    return m_threadCode == PORT_E_BUSY ? PORT_E_BUSY : PORT_E_CONNECT;
}

int CPortIO::Stop()
{
    if (!m_initialised) return PORT_E_NOTREADY;
    {
        std::lock_guard guard(m_stateLock);
        if (!m_running && !m_threadExists && !m_thread.joinable()) return PORT_E_NOTRUNNING;
        m_running = false;
    }
    m_owner->CancelOutput(1, -1, 0);
    SetEvent(m_stop);
    if (m_thread.joinable()) m_thread.join();
    return PORT_OK;
}

int CPortIO::ExitCode() const
{
    std::lock_guard guard(m_stateLock);
    return m_threadCode;
}

bool CPortIO::Running() const
{
    std::lock_guard guard(m_stateLock);
    return m_running;
}

void CPortIO::run()
{
    int code = PORT_OK;
    bool holding = false;
    if (!m_portMutex) m_portMutex = CreateMutexW(nullptr, FALSE, (kPortMutexPrefix + PortMutexName()).c_str());
    if (!m_portMutex) {
        code = PORT_E_RESOURCE;
    } else {
        HANDLE waits[2] = {m_portMutex, m_stop};
        const DWORD w = WaitForMultipleObjects(2, waits, FALSE, m_startTimeout);
        // An abandoned mutex is obtained all the same.
        holding = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED_0;
        if (!holding) code = PORT_E_BUSY;
    }
    if (holding) {
        std::unique_lock control(m_controlLock);
        if (m_portHandle != 0) {
            code = PORT_E_STARTED;
        } else {
            code = openPort();
            control.unlock();
            if (code == PORT_OK) {
                SetEvent(m_started);
                for (;;) {
                    HANDLE waits[2] = {m_stop, m_owner->QueueEvent()};
                    const DWORD w = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
                    if (w != WAIT_OBJECT_0 + 1 || signalled(m_stop)) break;
                    std::shared_ptr<WriteRequest> request = m_owner->TakeNext(*this);
                    if (request) {
                        {
                            std::lock_guard guard(m_stateLock);
                            m_current = request;
                        }
                        send(*request);
                        m_owner->Finished(*this);
                        std::lock_guard guard(m_stateLock);
                        m_current.reset();
                    } else {
                        WaitForSingleObject(m_stop, m_sendTimeout);
                    }
                }
            }
        }
        exitSteps();
        ReleaseMutex(m_portMutex);
    }
    // A failed open or connect clears the running flag, so that a later OpenPort tries again.
    std::lock_guard guard(m_stateLock);
    if (code != PORT_OK) m_running = false;
    m_threadCode = code;
    m_threadExists = false;
}

int CPortIO::openPort()
{
    if (m_portHandle != 0 && m_control) m_control->Close();
    m_connected = false;
    m_block.device = m_owner->port().prefix == "KD" ? 2 : 1;
    if (!m_control || m_control->Open(&m_block, &m_portHandle) != 0) {
        std::lock_guard guard(m_stateLock);
        m_running = false;
        m_portHandle = 0;
        return PORT_E_OPEN;
    }
    {
        std::lock_guard guard(m_stateLock);
        m_running = true;
    }
    OnPortState(0, 0);
    std::int32_t w0 = 3, w1 = 0;
    m_control->GetItem(m_category, 4, &w0, &w1);
    if (!m_connected) {
        const std::uint32_t r = m_control->Connect();
        if (r == kControlRecover) return PORT_E_RECOVER;
        if (r == kControlRetryLater) return PORT_E_CONNECT1;
        if (r == kControlBusy) return PORT_E_BUSY;
        if (r != 0) return PORT_E_CONNECT;
    }
    m_connected = true;
    m_sendTimeout = m_owner->timeout();
    m_sendMode = 1;
    m_owner->SetOpenedOnce();
    return PORT_OK;
}

void CPortIO::exitSteps()
{
    m_sendMode = -1;
    std::lock_guard control(m_controlLock);
    if (m_control) {
        if (m_connected && m_control->Disconnect() == 0) m_connected = false;
        if (m_portHandle != 0) {
            m_control->Close();
            OnPortState(1, 0);
        }
    }
    m_portHandle = 0;
}

void CPortIO::ConnectCheck()
{
    std::lock_guard control(m_controlLock);
    if (!m_connected && m_control && m_portHandle != 0 && m_control->Connect() == 0) m_connected = true;
}

bool CPortIO::statusQualifier()
{
    std::int32_t w0 = 0, w1 = 0;
    if (!m_control || m_control->GetItem(m_category, 8, &w0, &w1) != 0) return false;
    return (w0 & 0x2) && (static_cast<std::uint32_t>(w1) & (1u << 27));
}

std::int32_t CPortIO::kdMapped(std::int32_t status) const
{
    return m_owner->port().prefix == "KD" && (status == 1 || status == 2) ? 3 : status;
}

std::int32_t CPortIO::DeviceStatus()
{
    std::int32_t w0 = 0, w1 = 0;
    if (!m_control || m_control->GetItem(m_category, 4, &w0, &w1) != 0) return -1;
    std::int32_t status = -1;
    switch (w0) {
    case 0: status = 0; break;
    case 1: status = statusQualifier() ? m_lastStatus : 1; break;
    case 2: status = 2; break;
    case 3: status = 3; break;
    default: status = -1; break;
    }
    m_lastStatus = kdMapped(status);
    return m_lastStatus;
}

std::int32_t CPortIO::LinkState()
{
    if (!Running()) return m_owner->port().name.rfind("COM", 0) == 0 ? 1 : 2;
    std::int32_t w0 = 8, w1 = 0;
    if (!m_control || m_control->GetLineState(m_category, 0, &w0, &w1) != 0 || !(w0 & 1)) return -1;
    if (w0 & 0x8) return 1;
    if ((w0 & 0x6) == 0x6) return 2;
    if ((w0 & 0x5) == 0x5) return 1;
    return -1;
}

std::int32_t CPortIO::Item1()
{
    std::int32_t w0 = 0, w1 = 0;
    if (!m_control || m_control->GetItem(m_category, 1, &w0, &w1) != 0) return -1;
    return w0;
}

bool CPortIO::SetSendMode(std::int32_t mode, std::uint32_t client)
{
    if ((mode != 0 && mode != 1) || m_sendMode == -1 || (mode == 0 && !m_owner->OpenedOnce())) return false;
    {
        std::lock_guard guard(m_stateLock);
        if (client != 0 && m_current && m_current->client != client) return false;
    }
    if (!m_control || m_control->SetItem(m_category, 1, mode == 0 ? 1 : 0, 0) != 0) return false;
    m_sendMode = mode;
    return true;
}

bool CPortIO::SetFlowMode(std::int32_t mode, std::uint32_t client)
{
    if (mode != 0 && mode != 1) return false;
    {
        std::lock_guard guard(m_stateLock);
        if (client != 0 && m_current && m_current->client != client) return false;
    }
    return m_control && m_control->SetItem(m_category, 1, mode == 0 ? 2 : 0, 0) == 0;
}

void CPortIO::Reset()
{
    std::lock_guard control(m_controlLock);
    if (m_control) m_control->Reset();
}

void CPortIO::SignalCancel() { SetEvent(m_cancel); }

void CPortIO::supervise(WriteRequest& request, std::uint32_t bytes, int& state)
{
    if (state == -1) {
        m_deadline = nowMs() + m_sendTimeout;
        m_progress = 0;
        return;
    }
    if (bytes > m_progress) {
        m_progress = bytes;
        m_deadline = nowMs() + m_sendTimeout;
        return;
    }
    if (nowMs() < m_deadline && !(request.flags & 0x8)) return;
    if (!request.gated || m_sendMode == 0 || state == 2) {
        SetSendMode(0, 0);
        return;
    }
    if (!m_owner->UngatedWaiting()) {
        if (state == 0 && !signalled(m_stop)) {
            OnOutputComplete(100, request.flags, request.id, bytes, request.client);
            state = 1;
        }
        return;
    }
    if (state < 2 && !signalled(m_stop)) OnOutputComplete(2, request.flags, request.id, bytes, request.client);
    state = 2;
    SetSendMode(0, 0);
}

void CPortIO::send(WriteRequest& request)
{
    {
        HANDLE waits[2] = {m_stop, m_cancel};
        const DWORD w = WaitForMultipleObjects(2, waits, FALSE, 0);
        if (w == WAIT_OBJECT_0) return;
        if (w == WAIT_OBJECT_0 + 1) {
            ResetEvent(m_cancel);
            OnOutputComplete(1, request.flags, request.id, 0, request.client);
            return;
        }
        std::lock_guard control(m_controlLock);
    }
    int state = -1;
    supervise(request, 0, state);
    state = 0;
    ResetEvent(m_reply);
    if (!request.gated || m_sendMode == 0) SetSendMode(0, 0);
    std::uint32_t sent = 0;
    while (sent < request.length) {
        std::uint32_t written = 0;
        std::uint32_t r = 0;
        {
            std::lock_guard control(m_controlLock);
            r = m_control ? m_control->Write(m_category, 0, request.data.data() + sent, request.length - sent, &written)
                          : kControlRecover;
            if (r == kControlRecover && m_control) m_control->Recover();
        }
        sent += std::min(written, request.length - sent);
        if (written == 0) WaitForSingleObject(m_stop, 10);
        supervise(request, sent, state);
        if (signalled(m_cancel)) {
            ResetEvent(m_cancel);
            if (state < 2 && !signalled(m_stop)) OnOutputComplete(1, request.flags, request.id, sent, request.client);
            return;
        }
        if (m_lastStatus == 2 || DeviceStatus() == 2) {
            if (state < 2 && !signalled(m_stop)) OnOutputComplete(3, request.flags, request.id, sent, request.client);
            return;
        }
        if (signalled(m_stop) && (!m_owner->OpenedOnce() || nowMs() > m_deadline + 5000)) return;
    }
    if (state >= 2) return;
    if (request.flags & 0x4) {
        HANDLE waits[2] = {m_stop, m_reply};
        WaitForMultipleObjects(2, waits, FALSE, m_sendTimeout);
    }
    if (!signalled(m_stop)) OnOutputComplete(0, request.flags, request.id, sent, request.client);
}

void CPortIO::OnData(std::intptr_t data, std::intptr_t length, std::intptr_t reserved)
{
    std::lock_guard guard(m_stateLock);
    if (m_receiver) m_receiver->OnData(data, length, reserved);
}
void CPortIO::OnPortState(std::intptr_t state, std::intptr_t reserved)
{
    std::lock_guard guard(m_stateLock);
    if (m_receiver) m_receiver->OnPortState(state, reserved);
}
void CPortIO::OnStatus(std::intptr_t status, std::intptr_t reserved)
{
    std::lock_guard guard(m_stateLock);
    if (m_receiver) m_receiver->OnStatus(status, reserved);
}
void CPortIO::OnOutputComplete(std::intptr_t result, std::intptr_t flags, std::intptr_t requestId, std::intptr_t bytes,
                               std::intptr_t client)
{
    std::lock_guard guard(m_stateLock);
    if (m_receiver) m_receiver->OnOutputComplete(result, flags, requestId, bytes, client);
}

std::int32_t CPortIO::OnPortEvent(std::uint32_t code, std::uint32_t subCode, const std::int32_t* value,
                                  std::intptr_t word4, std::intptr_t word5)
{
    if (code == kPortEventData) {
        if (word5 != 0) OnData(word5, word4, 0);
        SetEvent(m_reply);
    } else if (code == kPortEventStatus && value) {
        if (!(*value == 1 && statusQualifier())) {
            const std::int32_t status = *value >= 0 && *value <= 3 ? *value : -1;
            OnStatus(kdMapped(status), 0);
        }
    } else if (code == kPortEventDisconnect && subCode == 1 && value && *value == 0) {
        m_connected = false;
    }
    return 0;
}

}   // namespace portrelay
