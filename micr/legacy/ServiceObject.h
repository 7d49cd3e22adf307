// The MICR service object on a service base's CSoBase: the 26 dispatch rows (ids by position), the
// method trace of each call, and the hand-over to the service object's core (micr/CSoMICRCtl.h)
// with the base's face and binding. The base calls FireData and FireError back here; they go to
// the model object.
#pragma once

#include "micr/CSoMICRCtl.h"
#include "platform/com/Bstr.h"
#include "platform/base/Strings.h"
#include "posshared/DispatchRows.h"
#include "posshared/ServiceCall.h"

#include <mutex>
#include <span>
#include <string>

namespace micr::legacy {

// The MICR class's own rows, after the eleven common ones.
enum MicrRow : DISPID {
    kGetOpenResultRow = posshared::kFirstOwnDispatchId,
    kReleaseDeviceRow,
    kClaimDeviceRow,
    kCloseServiceRow,
    kBeginInsertionRow,
    kBeginRemovalRow,
    kClearInputRow,
    kEndInsertionRow,
    kEndRemovalRow,
    kStatisticsRows,
    kClearInputPropertiesRow = kStatisticsRows + posshared::kStatisticsDispatchRows,
};

// Base: the base's CSoBase; Face: the base's IServiceBase over it; Binding: the base's objects.
template <typename Base, template <typename> class Face, typename Binding> class ServiceObject : public Base {
public:
    explicit ServiceObject(MicrVariant variant = MicrVariant::ServiceL)
        : Base(dispatchMap(), this), m_face(*this), m_core(m_face, m_binding, variant)
    {}
    ~ServiceObject() override = default;

    static std::span<const plat::com::DispatchEntry> dispatchMap() { return kTable; }
    CSoMICRCtl& core() { return m_core; }
    Binding& binding() { return m_binding; }

    LONG OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
    {
        return m_core.OpenService(deviceClass, deviceName, control);
    }
    LONG Close() { return traced(posshared::kCloseRow, [&] { return m_core.Close(); }); }
    LONG Claim(LONG timeout) { return traced(posshared::kClaimRow, [&] { return m_core.Claim(timeout); }, timeout); }
    // Exposed as "Release"; the C++ name Release is IUnknown's.
    LONG OposRelease() { return traced(posshared::kReleaseRow, [&] { return m_core.Release(); }); }
    LONG CheckHealth(LONG level)
    {
        return traced(posshared::kCheckHealthRow, [&] { return m_core.CheckHealth(level); }, level);
    }
    LONG DirectIO(LONG command, LONG* data, BSTR* text)
    {
        return traced(posshared::kDirectIORow, [&] {
            LONG value = data ? *data : 0;
            std::u16string s = text ? std::u16string(plat::com::bstrView(*text)) : std::u16string();
            const LONG rc = m_core.DirectIO(command, value, s);
            if (data) *data = value;
            if (text) {
                SysFreeString(*text);
                *text = plat::com::allocBstr(s);
            }
            return rc;
        }, command, data, text);
    }
    LONG GetPropertyNumber(LONG index) { return m_core.GetPropertyNumber(index); }
    BSTR GetPropertyString(LONG index) { return plat::com::allocBstr(m_core.GetPropertyString(index)); }
    void SetPropertyNumber(LONG index, LONG number) { m_core.SetPropertyNumber(index, number); }
    void SetPropertyString(LONG index, const std::string& text)
    {
        m_core.SetPropertyString(index, plat::decode(CP_ACP, text));
    }
    LONG COFreezeEvents(LONG freeze) { return m_core.COFreezeEvents(freeze); }
    LONG GetOpenResult() { return m_core.GetOpenResult(); }
    LONG ReleaseDevice() { return traced(kReleaseDeviceRow, [&] { return m_core.ReleaseDevice(); }); }
    LONG ClaimDevice(LONG timeout)
    {
        return traced(kClaimDeviceRow, [&] { return m_core.ClaimDevice(timeout); }, timeout);
    }
    LONG CloseService() { return traced(kCloseServiceRow, [&] { return m_core.CloseService(); }); }
    LONG BeginInsertion(LONG timeout)
    {
        return traced(kBeginInsertionRow, [&] { return m_core.BeginInsertion(timeout); }, timeout);
    }
    LONG BeginRemoval(LONG timeout)
    {
        return traced(kBeginRemovalRow, [&] { return m_core.BeginRemoval(timeout); }, timeout);
    }
    LONG ClearInput() { return traced(kClearInputRow, [&] { return m_core.ClearInput(); }); }
    LONG EndInsertion() { return traced(kEndInsertionRow, [&] { return m_core.EndInsertion(); }); }
    LONG EndRemoval() { return traced(kEndRemovalRow, [&] { return m_core.EndRemoval(); }); }
    LONG ResetStatistics(const std::string& list)
    {
        return traced(statisticsRow(posshared::StatisticsRow::ResetStatistics),
                      [&] { return m_core.ResetStatistics(list); }, list);
    }
    LONG RetrieveStatistics(BSTR* buffer)
    {
        return traced(statisticsRow(posshared::StatisticsRow::RetrieveStatistics), [&] {
            std::string text = buffer ? plat::encode(CP_ACP, plat::com::bstrView(*buffer)) : std::string();
            const LONG rc = m_core.RetrieveStatistics(text);
            if (rc == 0 && buffer) {
                SysFreeString(*buffer);
                *buffer = plat::com::allocBstr(plat::decode(CP_UTF8, text));
            }
            return rc;
        }, buffer);
    }
    LONG UpdateStatistics(const std::string& list)
    {
        return traced(statisticsRow(posshared::StatisticsRow::UpdateStatistics),
                      [&] { return m_core.UpdateStatistics(list); }, list);
    }
    LONG CompareFirmwareVersion(const std::string& fileName, LONG* result)
    {
        return traced(statisticsRow(posshared::StatisticsRow::CompareFirmwareVersion), [&] {
            LONG value = 0;
            const LONG rc = m_core.CompareFirmwareVersion(fileName, value);
            if (result) *result = value;
            return rc;
        }, fileName, result);
    }
    LONG UpdateFirmware(const std::string& fileName)
    {
        return traced(statisticsRow(posshared::StatisticsRow::UpdateFirmware),
                      [&] { return m_core.UpdateFirmware(fileName); }, fileName);
    }
    LONG ClearInputProperties()
    {
        return traced(kClearInputPropertiesRow, [&] { return m_core.ClearInputProperties(); });
    }

    LONG FireData(LONG status) override { return m_core.FireData(status); }
    LONG FireError(LONG resultCode, LONG extended, LONG locus) override
    {
        return m_core.FireError(resultCode, extended, locus);
    }

private:
    friend struct posshared::ServiceCall;
    static constexpr auto kTable = posshared::serviceDispatchTable<ServiceObject>(
        POS_DISP_FUNCTION(ServiceObject, GetOpenResult, kGetOpenResultRow),
        POS_DISP_FUNCTION(ServiceObject, ReleaseDevice, kReleaseDeviceRow),
        POS_DISP_FUNCTION(ServiceObject, ClaimDevice, kClaimDeviceRow),
        POS_DISP_FUNCTION(ServiceObject, CloseService, kCloseServiceRow),
        POS_DISP_FUNCTION(ServiceObject, BeginInsertion, kBeginInsertionRow),
        POS_DISP_FUNCTION(ServiceObject, BeginRemoval, kBeginRemovalRow),
        POS_DISP_FUNCTION(ServiceObject, ClearInput, kClearInputRow),
        POS_DISP_FUNCTION(ServiceObject, EndInsertion, kEndInsertionRow),
        POS_DISP_FUNCTION(ServiceObject, EndRemoval, kEndRemovalRow),
        posshared::statisticsDispatchRows<ServiceObject>(kStatisticsRows),
        POS_DISP_FUNCTION(ServiceObject, ClearInputProperties, kClearInputPropertiesRow));
    static_assert(kTable.size() == 26 && posshared::idsByPosition(kTable));

    static DISPID statisticsRow(posshared::StatisticsRow row) { return kStatisticsRows + row; }
    // The call's trace line under the service lock, then the core.
    template <typename Body, typename... A> LONG traced(DISPID id, Body&& body, const A&... args)
    {
        std::lock_guard guard(m_core.Lock());
        posshared::ServiceCall::traceCall(*this, kTable[static_cast<size_t>(id) - 1], args...);
        return body();
    }
    CSoTrace* callTracer(const plat::com::DispatchEntry&) const
    {
        return this->m_traceSwitch != 0 ? this->m_trace : nullptr;
    }

    Binding m_binding;
    Face<Base> m_face;
    CSoMICRCtl m_core;
};

}   // namespace micr::legacy
