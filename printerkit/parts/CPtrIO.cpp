// The port part's core: its construction and the port's life (open, claim, release, close, the
// port's properties). The rest of the class is in the CPtrIO*.cpp files beside this one, one
// concern each (README.md).
#include "printerkit/parts/CPtrIO.h"

#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "posshared/PrinterReasons.h"

namespace printerkit {

using namespace plat::opos;

CPtrIO::CPtrIO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder,
               const PortCommandIds& commandIds)
    : m_ids(commandIds), m_propertyHolder(propertyHolder), m_stateHolder(stateHolder),
      m_rcmdHolder(rcmdHolder), m_events(events),
      m_sendDone(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_sendFailed(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_bufferCleared(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_powerOff(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_completion(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_reply(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_slipOutput(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_request101(plat::makeEvent(plat::ManualReset::No, plat::InitiallySet::No)), m_options(options),
      m_mainThread(GetCurrentThreadId()), m_storeHolder(storeHolder)
{}

CPtrIO::~CPtrIO() { CPtrIO::Close(); }

LONG CPtrIO::Open(const std::u16string& deviceName, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    *ext = 0;
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (!m_port) m_port = DeviceCore().MakePort();
    if (m_port->InitPort(deviceName.c_str(), 1, this, ext) != OPOS_SUCCESS) {
        m_port->ExitPort();
        posshared::explainPortRefused(plat::encode(CP_ACP, deviceName));
        return OPOS_E_ILLEGAL;
    }
    LONG kind = 0;
    if (m_port->GetProperty(CSoPort::PropPortKind, &kind) != OPOS_SUCCESS) {
        m_port->ExitPort();
        return OPOS_E_ILLEGAL;
    }
    if (kind == 1)
        SetProperty(pid::CapPowerReporting, 1);
    else if (kind == 2)
        SetProperty(pid::CapPowerReporting, 2);
    else if (kind == -1)
        SetProperty(pid::CapPowerReporting, 0);
    {
        std::lock_guard<plat::CriticalSection> reply(m_replyLock);
        if (!m_inputData) m_inputData.reset(CreateInputData());
    }
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    const std::u16string name = (p ? p->GetDeviceName() : std::u16string()) + u":EJState";
    m_ejState.reset(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name.c_str())));
    return OPOS_SUCCESS;
}

void CPtrIO::Close()
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (m_port) {
        // The port's threads end here, so no callback runs on what follows.
        m_port->ExitPort();
        m_port.reset();
    }
    {
        std::lock_guard<plat::CriticalSection> reply(m_replyLock);
        m_inputData.reset();
    }
    m_ejState.reset();
}

void CPtrIO::SetAsync(CPtrAsync* async) { m_async = async; }

LONG CPtrIO::Claim(LONG timeoutMs)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (!m_port) return OPOS_E_ILLEGAL;
    LONG r = m_port->Claim(timeoutMs);
    if (r == OPOS_SUCCESS) r = m_port->Enable(31);
    return r;
}

LONG CPtrIO::Release()
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->Release() : OPOS_E_ILLEGAL;
}

LONG CPtrIO::RemoveOutput(LONG kind, LONG id)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->Remove(kind, id) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::SetPortProperty(LONG id, LONG value)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (id == CSoPort::PropOutputBlocked) m_portBlocked = value;
    return m_port ? m_port->SetProperty(id, value) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::GetPortProperty(LONG id, LONG* value)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->GetProperty(id, value) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                   DWORD* returned)
{
    return m_port ? m_port->IOCtl(code, name, nameSize, value, valueSize, returned) : OPOS_E_ILLEGAL;
}

}   // namespace printerkit
