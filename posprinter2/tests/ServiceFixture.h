// What the service object's tests share: the logical device in the registry, a service object over
// device core B's double whose families all make the scripted control, and the script's log.
#pragma once

#include "platform/base/Trace.h"
#include "platform/com/Automation.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter2/CReDovCtl.h"
#include "posprinter2/tests/ScriptedControl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace posprinter2::testing {

// The control object as the service sees it: it records the error and status events it is given
// and answers an error with OPOS_ER_CLEAR.
class EventSink : public plat::com::DispatchObject {
public:
    EventSink() : DispatchObject(dispatchMap(), this) {}
    void SOData(LONG) {}
    void SODirectIO(LONG, LONG*, BSTR*) {}
    // The event goes into the same log as the control's operations, so a test can check the order
    // between them. The response must be filled in, as the service passes it on to the control.
    void SOError(LONG rc, LONG ext, LONG locus, LONG* response)
    {
        script().add("event error " + std::to_string(rc) + " " + std::to_string(ext) + " " + std::to_string(locus));
        *response = plat::opos::OPOS_ER_CLEAR;
    }
    void SOOutputComplete(LONG) {}
    void SOStatusUpdate(LONG status) { script().add("event status " + std::to_string(status)); }
    static std::span<const plat::com::DispatchEntry> dispatchMap()
    {
        // The table is a function static because the returned span only points at it and must stay
        // valid after the return.
        static const plat::com::DispatchEntry table[] = {
            POS_DISP_FUNCTION(EventSink, SOData, 1),
            POS_DISP_FUNCTION(EventSink, SODirectIO, 2),
            POS_DISP_FUNCTION(EventSink, SOError, 3),
            POS_DISP_FUNCTION(EventSink, SOOutputComplete, 4),
            POS_DISP_FUNCTION(EventSink, SOStatusUpdate, 5),
        };
        return table;
    }
};

// The last two parts of the path are the device class and the logical name that open() passes to
// OpenService; they have to change together.
inline constexpr char16_t kDeviceKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";

class ServiceFixture : public plat::testing::MachineRootTest {
protected:
    // The registry and the script are cleared before anything is written, so that no test sees
    // what an earlier one left. The model set here is the default, which a test replaces with
    // setModel before it opens.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        script().reset();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"", u"SOTALVO.POSPrinter.200"),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"DeviceName", u"QV-C46VI"),
                  ERROR_SUCCESS);
        sink = new EventSink();
        so = new CReDovCtl();
    }
    void TearDown() override
    {
        // The null checks matter when an ASSERT in SetUp returned before the objects were made.
        // The service object goes first, since an open has handed it the sink.
        if (so) so->Release();
        so = nullptr;
        if (sink) sink->Release();
        sink = nullptr;
        stopTrace();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        // A failed ASSERT returns from this helper only; the test is marked as failed but goes on.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDeviceKey, name, v), ERROR_SUCCESS);
    }
    void setModel(const char16_t* model)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"DeviceName", model), ERROR_SUCCESS);
    }
    // Deletes just the value and keeps the key, so that an open still finds the logical device but
    // no model for it.
    void removeModel()
    {
        HKEY h = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
        RegDeleteValueW(h, u"DeviceName");
        RegCloseKey(h);
    }
    // The "trace" prefix is what calls() and traces() sort the lines by.
    static void collectTrace(std::string_view line, void*) { script().add("trace " + std::string(line)); }
    void startTrace()
    {
        // The sink is in place before tracing starts, and stopTrace goes the other way round, so
        // tracing is on only while there is a sink.
        plat::setTraceSink(&collectTrace, nullptr);
        plat::setTraceEnabled(true);
    }
    void stopTrace()
    {
        plat::setTraceEnabled(false);
        plat::setTraceSink(nullptr, nullptr);
    }
    LONG open(const char* name = "B46") { return so->OpenService("POSPrinter", name, sink); }
    // Reads the property store directly. That works on a closed object too and puts no operation
    // of the control into the log.
    LONG rc() { return so->m_property->GetNumber(plat::opos::PIDX_ResultCode); }
    LONG rce() { return so->m_property->GetNumber(plat::opos::PIDX_ResultCodeExtended); }
    // Sets the stored property only; the control is not claimed by it.
    void claimed(bool on) { so->m_property->SetNumber(plat::opos::PIDX_Claimed, on ? 1 : 0); }
    void enabled(bool on) { so->m_property->SetNumber(plat::opos::PIDX_DeviceEnabled, on ? 1 : 0); }
    std::vector<std::string> log() { return printerkit::testing::logOf(script()); }
    void clearLog() { printerkit::testing::clearLogOf(script()); }
    // The log without the trace lines and the state checks.
    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the line only. ":CheckState" is looked for
        // anywhere, because the control's number stands before it.
        for (const auto& l : log())
            if (l.rfind("trace", 0) != 0 && l.find(":CheckState") == std::string::npos) out.push_back(l);
        return out;
    }
    std::vector<std::string> traces()
    {
        std::vector<std::string> out;
        for (const auto& l : log())
            if (l.rfind("trace", 0) == 0) out.push_back(l);
        return out;
    }
    bool logged(const std::string& line)
    {
        auto l = log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the scripted
    // maker is in place for as long as the service object lives.
    ScriptedFamilies families;
    EventSink* sink = nullptr;
    CReDovCtl* so = nullptr;
};

}   // namespace posprinter2::testing
