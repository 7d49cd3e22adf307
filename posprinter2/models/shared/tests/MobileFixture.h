// What the mobile stores' tests share: a device key of its own in the test registry (F17II, or
// the key a family's fixture names), and the readings of a station in dots.
#pragma once

#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace mobiletest {

namespace stid = printerkit::stid;

inline const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\F17II";
inline const std::u16string kDevice = u"POSPrinter\\F17II";
constexpr LONG kDots = 1;

class MobileRegistryTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        setText(u"Port", u"SIM");
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, m_key, name, v), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* v)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, m_key, name, v), ERROR_SUCCESS);
    }

    const char16_t* m_key = kKey;
};

// A station value as the application reads it in dots (raw for the maker and run-time values).
inline LONG read(printerkit::CPtrStCommonProperty& st, LONG id)
{
    LONG v = -12345;
    st.GetPropertyNumber(id, &v, id >= 0x40000 ? 1 : 0, kDots);
    return v;
}
inline std::u16string text(printerkit::CPtrStCommonProperty& st, LONG id)
{
    std::u16string t;
    st.GetPropertyString(id, &t, 1, kDots);
    return t;
}
// The single-byte and double-byte cells of font i as "w x h #n / w x h #n".
inline std::string fontText(const printerkit::CPtrStCommonProperty& st, size_t i)
{
    const printerkit::CPtrFont* f = i == size_t(-1) ? st.DefaultFont() : st.Font(i);
    if (!f) return "none";
    printerkit::FontCell a{}, b{};
    f->GetMetrics(&a, &b);
    auto cell = [](const printerkit::FontCell& c) {
        return std::to_string(c[printerkit::kCellWidth]) + "x" + std::to_string(c[printerkit::kCellHeight]) + "#" +
            std::to_string(c[printerkit::kFontKind]);
    };
    return cell(a) + "/" + cell(b);
}

}   // namespace mobiletest
