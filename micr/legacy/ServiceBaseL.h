// The legacy service base as the MICR service object's base face: each operation goes to the
// service object's CSoBase (its property store, open flag, device key, convertible mode
// ClaimSetup / SecondClaim / ConvertibleModeC, event queue and tracer). Device core A's CSoBase has
// the same members (and the USB-serial compatible flag), so MicrServiceA uses this face too; the
// includer brings the base's headers through its seam (micr/devcore/).
#pragma once

#include "micr/base/ServiceBase.h"
#include "platform/base/Strings.h"

#include <string>

namespace micr::legacy {

template <typename Base> class ServiceBaseFace : public base::IServiceBase {
public:
    explicit ServiceBaseFace(Base& so) : m_so(so) {}

    LONG GetNumber(LONG index) override { return m_so.m_property ? m_so.m_property->GetNumber(index) : 0; }
    void SetNumber(LONG index, LONG value) override
    {
        if (m_so.m_property) m_so.m_property->SetNumber(index, value);
    }
    std::u16string GetText(LONG index) override
    {
        std::u16string text;
        if (m_so.m_property) m_so.m_property->GetString(text, index);
        return text;
    }
    void SetText(LONG index, const std::u16string& text) override
    {
        if (m_so.m_property) m_so.m_property->SetString(index, text);
    }
    LONG IsOpened() override { return m_so.m_open; }
    LONG IsDeferredAutoDisable() override { return m_so.m_deferredAutoDisable; }
    LONG OpenResult() override { return m_so.m_openResult; }
    void SetOpenResult(LONG value) override { m_so.m_openResult = value; }
    void SetDeviceKeyPath(const std::string& path) override { m_so.m_deviceKey = plat::decode(CP_ACP, path); }
    base::ConvertibleMode GetConvertibleMode() override
    {
        return {static_cast<DWORD>(m_so.m_claimSetup), static_cast<DWORD>(m_so.m_secondClaim),
                static_cast<DWORD>(m_so.m_convertibleModeC)};
    }
    // A base without a USB-serial compatible setting (the legacy one) answers 0.
    LONG UsbSerialCompatible() override
    {
        if constexpr (requires { m_so.m_usbSerialCompatible; })
            return m_so.m_usbSerialCompatible;
        else
            return 0;
    }
    // The base leaves its open flag to the service: set from a successful OpenInit to OpenExit.
    LONG OpenInit(const char* deviceClass, const char* deviceName, IDispatch* control, LONG kind, LONG option) override
    {
        const LONG rc = m_so.OpenInit(deviceClass, deviceName, control, kind, option);
        if (rc == 0) m_so.m_open = 1;
        return rc;
    }
    void OpenExit() override { m_so.OpenExit(); }
    LONG SOData(LONG status) override { return m_so.SOData(status); }
    LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text) override
    {
        return m_so.SODirectIO(eventNumber, data, text);
    }
    LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response) override
    {
        return m_so.Base::SOError(resultCode, extended, locus, response);
    }
    LONG SOStatusUpdate(LONG status) override { return m_so.Base::SOStatusUpdate(status); }
    LONG ConvertToASCII(const std::vector<BYTE>& bytes, std::u16string& text) override
    {
        return m_so.ConvertToASCII(std::string(bytes.begin(), bytes.end()), text);
    }
    LONG IsFrozen() override { return m_so.IsFrozen(); }
    void COFreeze(LONG freeze) override { m_so.COFreeze(freeze); }
    void Freeze(LONG freeze) override { m_so.Freeze(freeze); }
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) override
    {
        m_so.QueueEvent(type, n1, n2, n3, text);
    }
    void RemoveAllEvents(LONG kind) override
    {
        if (m_so.m_events) m_so.m_events->RemoveAll(kind);
    }
    void SleepWPM(DWORD ms) override { m_so.SleepWPM(ms, 1, 0); }
    DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms) override { return m_so.WaitForSingleObjectWPM(handle, ms, 1, 0); }
    LONG ModuleFolder(std::u16string& folder) override { return m_so.GetSoPath(folder); }

    bool Tracing() override { return m_so.m_traceSwitch != 0 && m_so.m_trace != nullptr; }
    void TraceOpen(const char* deviceClass, const char* deviceName, IDispatch* control) override
    {
        static constexpr BYTE kCodes[] = {0x0E, 0x0E, 0x09, 0};
        m_so.m_trace->TraceMethod("OpenService", 1, kCodes, deviceClass, deviceName, control);
    }
    void TraceResult(LONG result, LONG extended) override { m_so.m_trace->TraceResult(result, extended); }
    void TraceGetProp(const char* name, LONG value) override { m_so.m_trace->TraceGetProp(name, value); }
    void TraceGetProp(const char* name, const std::u16string& value) override { m_so.m_trace->TraceGetProp(name, value); }
    void TraceSetProp(const char* name, LONG value) override { m_so.m_trace->TraceSetProp(name, value); }
    void TraceSetProp(const char* name, const std::u16string& value) override { m_so.m_trace->TraceSetProp(name, value); }

private:
    Base& m_so;
};

}   // namespace micr::legacy
