// The standard families' controls beside their claim: the part factory each leaf builds with, and
// the port test of DirectIO 1001 (any configured port; a port of the port service only with its
// physical port beside it), the same on C466 and C467MultiFont.
#include "posprinter2/models/standard/c466/CPtrC466Ctl.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontInstanceFactory.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class C466ControlTest : public CompactControlFixture {
protected:
    template <class Factory> static bool builtWith(CPtrBaseInstanceFactory* f)
    {
        return dynamic_cast<Factory*>(f) != nullptr;
    }
    void deleteDeviceValue(const char16_t* name)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
};

// Each class builds its parts with the factory of its own stem.
TEST_F(C466ControlTest, FactoryByLeaf)
{
    EXPECT_TRUE(builtWith<CPtrC466InstanceFactory>(build<CPtrC466Ctl>().m_factory));
    EXPECT_FALSE(builtWith<CPtrC466AnkInstanceFactory>(build<CPtrC466Ctl>().m_factory));
    EXPECT_TRUE(builtWith<CPtrC466AnkInstanceFactory>(build<CPtrC466AnkCtl>().m_factory));
    EXPECT_TRUE(builtWith<CPtrC466MltInstanceFactory>(build<CPtrC466MltCtl>().m_factory));
    EXPECT_TRUE(builtWith<CPtrC467MultiFontInstanceFactory>(build<CPtrC467MultiFontCtl>().m_factory));
}

// DirectIO 1001's port test: a USB, serial or network port counts; a port of the port service
// ("QVPORT..." as written) only with its "PhysicalPort"; a key without a port value does not.
TEST_F(C466ControlTest, AnyConfiguredPortCounts)
{
    struct Row {
        const char16_t* port;
        const char16_t* physical;
        LONG configured;
    };
    const Row rows[] = {
        /* 0 */ {u"USB001", nullptr, 1},
        /* 1 */ {u"COM1", nullptr, 1},
        /* 2 */ {u"NET1", nullptr, 1},
        /* 3 */ {u"QVPORT1", nullptr, 0},
        /* 4 */ {u"QVPORT1", u"COM2", 1},
        /* 5 */ {u"qvport1", nullptr, 1},
        /* 6 */ {nullptr, nullptr, 0},
    };
    auto& c466 = build<CPtrC466AnkCtl>();
    OpenControl<CPtrC467MultiFontCtl> c467(nullptr, &base, &events);
    LONG ext = 0;
    clock.run([&] { ASSERT_EQ(c467.InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS); });
    // The value's name by the port service: "QVPort" where it is installed, else "Port".
    const char16_t* name = c466.GetProperty()->GetPortServiceInstalled() ? u"QVPort" : u"Port";
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        if (row.port) setString(kDeviceKey, name, row.port);
        else deleteDeviceValue(name);
        if (row.physical) setString(kDeviceKey, u"PhysicalPort", row.physical);
        else deleteDeviceValue(u"PhysicalPort");
        EXPECT_EQ(c466.IsNetworkPort(), row.configured);
        EXPECT_EQ(c467.IsNetworkPort(), row.configured);
    }
}

// On a USB port DirectIO 1001 kicks the drawer here (the common control answers 106/10006 there).
TEST_F(C466ControlTest, DrawerKickOnAUsbPort)
{
    auto& c = build<CPtrC466AnkCtl>();
    enable(c);
    setString(kDeviceKey, c.GetProperty()->GetPortServiceInstalled() ? u"QVPort" : u"Port", u"USB001");
    LONG pulse = 100, ext = -1;
    EXPECT_EQ(run([&] { return c.DirectIO(1001, &pulse, nullptr, &ext); }), OPOS_SUCCESS) << ext;
    EXPECT_FALSE(fake->writes().empty());
}

}   // namespace

}   // namespace posprinter2::testing
