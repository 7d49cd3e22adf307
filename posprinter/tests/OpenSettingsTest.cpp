// The registry values the control's Open reads first: the kit key, the message-pump range and
// drop flag, and the device's internal version.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/RegistryRootTest.h"
#include "posprinter/control/OpenSettings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

namespace posprinter {
namespace {

using namespace plat::opos;

const char16_t kKit[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK";
const char16_t kDevice[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";

class OpenSettingsTest : public plat::testing::RegistryRootTest {};

TEST_F(OpenSettingsTest, Rows)
{
    constexpr DWORD kAbsent = 0xFFFFFFFF;
    struct Row {
        const char* what;
        bool kit;
        DWORD peekRange, removeKey, version;   // kAbsent: no value
        LONG rc, ext;
        LONG low, high, drop;
    } rows[] = {
        /* 0 */ {"all values", true, 0x01000010, 1, 2000000, 0, 0, 0x10, 0x100, 1},
        /* 1: high word below low word (0x0010 < 0x0200): the range stays 0..0 */
        {"reversed range", true, 0x00100200, 0, 2000000, 0, 0, 0, 0, 0},
        /* 2 */ {"one message", true, 0x00200020, kAbsent, 2000000, 0, 0, 0x20, 0x20, 0},
        /* 3 */ {"no kit key", false, kAbsent, kAbsent, 2000000, OPOS_E_NOEXIST, 0, 0, 0, 0},
        /* 4 */ {"no internal version", true, kAbsent, kAbsent, kAbsent, OPOS_E_NOEXIST, 0, 0, 0, 0},
        /* 5 */
        {"another version", true, kAbsent, kAbsent, 1000000, OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND, 0, 0,
         0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        plat::resetRegistry();
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail");
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevice, u"", u"SOTALVO.POSPrinter.140"),
                  ERROR_SUCCESS);
        if (r.kit) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"x", u""), ERROR_SUCCESS);
        }
        if (r.peekRange != kAbsent) plat::regSetDword(HKEY_LOCAL_MACHINE, kKit, u"PeekRange", r.peekRange);
        if (r.removeKey != kAbsent)
            plat::regSetDword(HKEY_LOCAL_MACHINE, kKit, u"RemoveKeyMessage", r.removeKey);
        if (r.version != kAbsent)
            plat::regSetDword(HKEY_LOCAL_MACHINE, kDevice, u"InternalVersion", r.version);
        OpenSettings s;
        LONG ext = -1;
        EXPECT_EQ(ReadOpenSettings("Printer1", s, &ext), r.rc) << "row " << i << " " << r.what;
        EXPECT_EQ(ext, r.ext) << "row " << i;
        EXPECT_EQ(s.pumpLow, r.low) << "row " << i;
        EXPECT_EQ(s.pumpHigh, r.high) << "row " << i;
        EXPECT_EQ(s.dropInput, r.drop) << "row " << i;
    }
}

}   // namespace
}   // namespace posprinter
