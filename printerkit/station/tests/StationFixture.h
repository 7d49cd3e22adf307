// Station objects over a fresh machine root with the logical device "POSPrinter\Station1", and
// short reads of their values.
#pragma once

#include "platform/registry/Registry.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace printerkit::testing {

inline const char16_t kStationKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Station1";
inline const char16_t kStationDevice[] = u"POSPrinter\\Station1";

class StationTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kStationKeyPath, u"Port", u"SIM"), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The device key again with nothing but its port.
    void freshKey()
    {
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kStationKeyPath);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kStationKeyPath, u"Port", u"SIM"), ERROR_SUCCESS);
    }
    void regNumber(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kStationKeyPath, name, value), ERROR_SUCCESS);
    }
    void regText(const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kStationKeyPath, name, value), ERROR_SUCCESS);
    }
};

// A value as the service reads it (raw, in dots).
inline LONG raw(CPtrStCommonProperty& st, LONG id)
{
    LONG v = -12345;
    st.GetPropertyNumber(id, &v, 1, 1);
    return v;
}

inline std::u16string text(CPtrStCommonProperty& st, LONG id, LONG mapMode = 1)
{
    std::u16string t;
    st.GetPropertyString(id, &t, 1, mapMode);
    return t;
}

// An internal set, as the service's own parts make it.
inline LONG setRaw(CPtrStCommonProperty& st, LONG id, LONG value)
{
    LONG e = 0;
    return st.SetPropertyNumber(id, value, &e, 1, 1);
}

// The cells of FontList as "WxH/wxh kN" texts, joined by blanks.
inline std::string cells(const CPtrStCommonProperty& st)
{
    std::string out;
    for (size_t i = 0; i < st.FontCount(); ++i) {
        FontCell a{}, b{};
        st.Font(i)->GetMetrics(&a, &b);
        if (!out.empty()) out += ' ';
        out += std::to_string(a[kCellWidth]) + "x" + std::to_string(a[kCellHeight]) + "/" +
            std::to_string(b[kCellWidth]) + "x" + std::to_string(b[kCellHeight]) + " k" +
            std::to_string(a[kFontKind]);
    }
    return out;
}

}   // namespace printerkit::testing
