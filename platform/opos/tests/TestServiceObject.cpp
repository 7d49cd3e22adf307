// A service object for the tests of the control object: enough of a device to open, claim,
// enable and print, with events fired back through the control's IDispatch both during a call and
// from a thread of its own, as a real service object does. ProgID "OposTest.Device.1".
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/com/Automation.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/opos/OposConstants.h"

#include <functional>
#include <map>
#include <mutex>
#include <thread>

using namespace plat::opos;

namespace {

constexpr CLSID kClsid = plat::com::guid("{3F0A9B10-5C6D-4E7F-8A9B-0C1D2E3F4A5B}");
constexpr char16_t kProgId[] = u"OposTest.Device.1";
constexpr LONG kVersion = 1014001;

class CTestSo : public plat::com::DispatchObject {
public:
    CTestSo() : DispatchObject(dispatchMap(), this) {}
    ~CTestSo() override { joinWorker(); }

    LONG OpenService(LPCSTR deviceClass, LPCSTR name, IDispatch* control)
    {
        if (m_open) return finish(OPOS_E_ILLEGAL, 0, OPOS_OR_ALREADYOPEN);
        // A logical device named so plays a device whose open fails.
        if (std::string(name) == "FailOpen") return finish(OPOS_E_NOHARDWARE, 0, OPOS_OR_FAILEDOPEN);
        m_class = deviceClass;
        m_name = name;
        m_control = plat::com::ComPtr<IDispatch>(control);
        m_open = true;
        return finish(OPOS_SUCCESS, 0, 0);
    }
    LONG CloseService()
    {
        if (!m_open) return finish(OPOS_E_CLOSED, 0);
        joinWorker();
        m_control.reset();
        m_open = m_claimed = m_enabled = false;
        return finish(OPOS_SUCCESS, 0);
    }
    LONG ClaimDevice(LONG timeout)
    {
        if (!m_open) return finish(OPOS_E_CLOSED, 0);
        if (timeout < -1) return finish(OPOS_E_ILLEGAL, badArgument(1));
        m_claimed = true;
        return finish(OPOS_SUCCESS, 0);
    }
    LONG ReleaseDevice()
    {
        if (!m_claimed) {
            plat::traceFailure("release without a claim");
            return finish(OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
        }
        m_claimed = m_enabled = false;
        return finish(OPOS_SUCCESS, 0);
    }
    LONG GetOpenResult() { return m_openResult; }
    LONG CheckHealth(LONG level)
    {
        if (!m_enabled) return finish(OPOS_E_DISABLED, 0);
        m_strings[PIDX_CheckHealthText] = "Internal HCheck: Successful (level " + std::to_string(level) + ")";
        return finish(OPOS_SUCCESS, 0);
    }
    // 1: answers through the arguments. 2: fires SODirectIO. 3: fires SOError and keeps the
    // response as the extended result. 4: fires SOData. 5: fires SOStatusUpdate with the data.
    LONG DirectIO(LONG command, LONG* data, BSTR* text)
    {
        if (!m_open) return finish(OPOS_E_CLOSED, 0);
        switch (command) {
        case 1: {
            *data += 1;
            std::u16string s = u"echo:" + std::u16string(plat::com::bstrView(*text));
            SysFreeString(*text);
            *text = plat::com::allocBstr(s);
            return finish(OPOS_SUCCESS, 0);
        }
        case 2: {
            LONG n = *data;
            BSTR s = plat::com::allocBstr(plat::com::bstrView(*text));
            fire(u"SODirectIO", {command, &n, &s});
            SysFreeString(s);
            return finish(OPOS_SUCCESS, 0);
        }
        case 3: {
            LONG response = OPOS_ER_RETRY;
            fire(u"SOError", {OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, &response});
            return finish(OPOS_SUCCESS, response);
        }
        case 4: fire(u"SOData", {*data}); return finish(OPOS_SUCCESS, 0);
        case 5: fire(u"SOStatusUpdate", {*data}); return finish(OPOS_SUCCESS, 0);
        default: return finish(OPOS_E_ILLEGAL, 0);
        }
    }
    // Completes at once, and reports it from the worker thread as an asynchronous output does.
    LONG PrintNormal(LONG station, LPCSTR data)
    {
        if (!m_enabled) return finish(OPOS_E_DISABLED, 0);
        if (station != 2) return finish(OPOS_E_ILLEGAL, 0);
        m_printed += data;
        LONG id = ++m_outputId;
        startWorker([this, id] { fire(u"SOOutputComplete", {id}); });
        return finish(OPOS_SUCCESS, 0);
    }
    LONG COFreezeEvents(LONG freeze)
    {
        m_numbers[PIDX_FreezeEvents] = freeze;
        return OPOS_SUCCESS;
    }
    LONG GetPropertyNumber(LONG index)
    {
        switch (index) {
        case PIDX_Claimed: return m_claimed;
        case PIDX_DeviceEnabled: return m_enabled;
        case PIDX_ResultCode: return m_resultCode;
        case PIDX_ResultCodeExtended: return m_resultCodeExtended;
        case PIDX_ServiceObjectVersion: return kVersion;
        case PIDX_State: return m_open ? OPOS_S_IDLE : OPOS_S_CLOSED;
        case PIDX_OutputID: return m_outputId;
        default: {
            auto it = m_numbers.find(index);
            return it == m_numbers.end() ? 0 : it->second;
        }
        }
    }
    void SetPropertyNumber(LONG index, LONG value)
    {
        if (!m_open) {
            finish(OPOS_E_CLOSED, 0);
            return;
        }
        if (index == PIDX_DeviceEnabled) {
            if (!m_claimed) {
                finish(OPOS_E_NOTCLAIMED, 0);
                return;
            }
            bool was = m_enabled;
            m_enabled = value != 0;
            // The printer reports itself idle once it is enabled.
            if (m_enabled && !was) startWorker([this] { fire(u"SOStatusUpdate", {1001}); });
        } else {
            m_numbers[index] = value;
        }
        finish(OPOS_SUCCESS, 0);
    }
    BSTR GetPropertyString(LONG index)
    {
        std::string text;
        if (index == PIDX_DeviceName)
            text = m_name;
        else if (index == PIDX_ServiceObjectDescription)
            text = "Test service object";
        else if (auto it = m_strings.find(index); it != m_strings.end())
            text = it->second;
        return plat::com::allocBstrUtf8(text);
    }
    void SetPropertyString(LONG index, const std::string& value)
    {
        if (!m_open) {
            finish(OPOS_E_CLOSED, 0);
            return;
        }
        m_strings[index] = value;
        finish(OPOS_SUCCESS, 0);
    }
    BSTR Printed() { return plat::com::allocBstrUtf8(m_printed); }

    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    LONG finish(LONG rc, LONG ext, LONG openResult = -1)
    {
        m_resultCode = rc;
        m_resultCodeExtended = ext;
        if (openResult >= 0) m_openResult = openResult;
        return rc;
    }
    void fire(const char16_t* name, std::initializer_list<plat::com::CallArg> args)
    {
        plat::com::ComPtr<IDispatch> control;
        {
            std::lock_guard lock(m_mutex);
            control = m_control;
        }
        if (control) {
            plat::com::Variant r;
            plat::com::invokeByName(control.get(), name, args, &r);
        }
    }
    void startWorker(std::function<void()> fn)
    {
        joinWorker();
        m_worker = std::thread(std::move(fn));
    }
    void joinWorker()
    {
        if (m_worker.joinable()) m_worker.join();
    }

    std::mutex m_mutex;
    plat::com::ComPtr<IDispatch> m_control;
    std::thread m_worker;
    std::string m_class, m_name, m_printed;
    bool m_open = false, m_claimed = false, m_enabled = false;
    LONG m_resultCode = 0, m_resultCodeExtended = 0, m_openResult = 0, m_outputId = 0;
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::string> m_strings;
};

const plat::com::DispatchEntry kTable[] = {
    POS_DISP_FUNCTION(CTestSo, OpenService, 1),        POS_DISP_FUNCTION(CTestSo, CloseService, 2),
    POS_DISP_FUNCTION(CTestSo, ClaimDevice, 3),        POS_DISP_FUNCTION(CTestSo, ReleaseDevice, 4),
    POS_DISP_FUNCTION(CTestSo, GetOpenResult, 5),      POS_DISP_FUNCTION(CTestSo, CheckHealth, 6),
    POS_DISP_FUNCTION(CTestSo, DirectIO, 7),           POS_DISP_FUNCTION(CTestSo, PrintNormal, 8),
    POS_DISP_FUNCTION(CTestSo, COFreezeEvents, 9),     POS_DISP_FUNCTION(CTestSo, GetPropertyNumber, 10),
    POS_DISP_FUNCTION(CTestSo, SetPropertyNumber, 11), POS_DISP_FUNCTION(CTestSo, GetPropertyString, 12),
    POS_DISP_FUNCTION(CTestSo, SetPropertyString, 13), POS_DISP_FUNCTION(CTestSo, Printed, 14),
};

std::span<const plat::com::DispatchEntry> CTestSo::dispatchMap() { return kTable; }

plat::com::ClassFactory<CTestSo> g_factory;
const plat::com::ClassEntry kClasses[] = {{&kClsid, &g_factory}};

}   // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
{
    return plat::com::getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return plat::com::ModuleLock::canUnloadNow(); }

STDAPI DllRegisterServer()
{
    plat::com::InprocServerEntry e;
    e.clsid = kClsid;
    e.progId = kProgId;
    e.description = u"Control object test service object";
    e.modulePath = plat::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    return plat::com::registerInprocServer(e);
}

STDAPI DllUnregisterServer() { return plat::com::unregisterInprocServer(kClsid, kProgId); }
