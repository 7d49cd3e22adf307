#include "couponsetup/ServiceControl.h"

#include "platform/svc/Service.h"

namespace couponsetup {
namespace {

// Opens the manager and the service; closes them at the end of the scope.
class ServiceHandles {
public:
    ServiceHandles(const char16_t* name, DWORD access)
    {
        m_manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        if (m_manager) m_service = OpenServiceW(m_manager, name, access);
    }
    ~ServiceHandles()
    {
        if (m_service) CloseServiceHandle(m_service);
        if (m_manager) CloseServiceHandle(m_manager);
    }
    ServiceHandles(const ServiceHandles&) = delete;
    ServiceHandles& operator=(const ServiceHandles&) = delete;
    SC_HANDLE service() const { return m_service; }

private:
    SC_HANDLE m_manager = nullptr;
    SC_HANDLE m_service = nullptr;
};

bool queryState(SC_HANDLE service, DWORD* state)
{
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return false;
    *state = status.dwCurrentState;
    return true;
}

bool sendStop(SC_HANDLE service)
{
    SERVICE_STATUS status{};
    return ControlService(service, SERVICE_CONTROL_STOP, &status) != FALSE;
}

}   // namespace

bool StartServiceByName(const char16_t* name)
{
    ServiceHandles h(name, SERVICE_START | SERVICE_QUERY_STATUS);
    DWORD state = 0;
    if (!h.service() || !queryState(h.service(), &state)) return false;
    if (state != SERVICE_STOPPED) return true;
    if (!StartServiceW(h.service(), 0, nullptr) || !queryState(h.service(), &state)) return false;
    if (state != SERVICE_STOPPED) return true;
    return StartServiceW(h.service(), 0, nullptr) != FALSE;
}

bool StopServiceByName(const char16_t* name)
{
    ServiceHandles h(name, SERVICE_STOP | SERVICE_QUERY_STATUS);
    DWORD state = 0;
    if (!h.service() || !queryState(h.service(), &state)) return false;
    if (state != SERVICE_RUNNING) return true;
    if (!sendStop(h.service()) || !queryState(h.service(), &state)) return false;
    if (state != SERVICE_RUNNING) return true;
    return sendStop(h.service());
}

DWORD ServiceExistCheck(const char16_t* name)
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service = OpenServiceW(manager, name, SERVICE_START | SERVICE_QUERY_STATUS);
    const DWORD code = service ? ERROR_SUCCESS : GetLastError();
    if (service) CloseServiceHandle(service);
    if (manager) CloseServiceHandle(manager);
    return code;
}

}   // namespace couponsetup
