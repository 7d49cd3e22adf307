// Where a port record leads, the port list file, and the devices found below a device folder.
#include "outside/PortCommLib/PortList.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace portcomm;

struct TargetRow {
    const char16_t* kind;
    const char16_t* name;
    const char* path;
    const char* key;   // nullptr: refused
    const char* source;
};

TEST(PortList, ResolvesRecordsToTargets)
{
    const TargetRow rows[] = {
        /*  0 */ {u"COM", u"COM3", "", "dev:/dev/ttyS2", "the system's first serial port is COM1"},
        /*  1 */ {u"SERIAL", u"ttyUSB0", "", "dev:/dev/ttyUSB0", "device name as port name"},
        /*  2 */ {u"LPT", u"LPT1", "", "dev:/dev/lp0", "LPT1 is the first parallel port"},
        /*  3 */ {u"USB", u"lp0", "", "dev:/dev/usb/lp0", "USB printer class"},
        /*  4 */ {u"BT", u"rfcomm0", "", "dev:/dev/rfcomm0", "Bluetooth serial"},
        /*  5 */ {u"NET", u"192.168.0.5", "", "tcp:192.168.0.5:9100", "raw port 9100 by default"},
        /*  6 */ {u"NET", u"printer.local:9200", "", "tcp:printer.local:9200", "another port"},
        /*  7 */ {u"USB", u"x", "sim://RC80T/x", "sim:RC80T", "the simulator in process"},
        /*  8 */
        {u"NET", u"x", "tcp://127.0.0.1:9105/x", "tcp:127.0.0.1:9105", "a port path wins over the name"},
        /*  9 */ {u"COM", u"x", "/dev/pts/7", "dev:/dev/pts/7", "a pseudo-terminal"},
        /* 10 */ {u"COM", u"x", "/dev/../etc/passwd", nullptr, "outside /dev"},
        /* 11 */ {u"COM", u"x", "/etc/passwd", nullptr, "outside /dev"},
        /* 12 */ {u"USB", u"../../etc", "", nullptr, "unsafe name"},
        /* 13 */ {u"NET", u"host:99999", "", nullptr, "port out of range"},
        /* 14 */ {u"NET", u"x", "/dev/ttyS0", nullptr, "a network port is no device file"},
        /* 15 */ {u"MODEM", u"COM1", "", nullptr, "unknown kind"},
        /* 16 */ {u"USB", u"x", "sim://../x", nullptr, "unsafe model name"},
        /* 17 */ {u"COM", u"COM0", "", "dev:/dev/COM0", "no COM0: taken as a device name"},
        /* 18 */ {u"BT", u"WVNPRT1", "/dev/null/WVNPRT1", "dev:/dev/null", "a device path with its port's name"},
        /* 19 */ {u"COM", u"x", "/dev/w55-none/x", "dev:/dev/w55-none/x", "no device above the name"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const TargetRow& r = rows[i];
        PortEntry e{};
        setText(e.szInterface, r.kind);
        setText(e.szPortName, r.name);
        setText(e.szPortPath, plat::toUtf16(r.path));
        auto t = resolveTarget(e, {});
        if (!r.key) {
            EXPECT_FALSE(t) << "row " << i << ": " << r.source;
            continue;
        }
        ASSERT_TRUE(t) << "row " << i << ": " << r.source;
        EXPECT_EQ(t->key(), r.key) << "row " << i << ": " << r.source;
    }
}

// A remote port record names only its path (and says so with bUsePortPath); a record without a
// kind that does not use its path stays refused.
TEST(PortList, RemoteRecordsTakeTheirKindFromThePath)
{
    const struct {
        const char* path;
        int usePath;
        const char* key;
    } rows[] = {
        /* 0 */ {"tcp://127.0.0.1:9105/WVNPRT1", 1, "tcp:127.0.0.1:9105"},
        /* 1 */ {"sim://RC80T/x", 1, "sim:RC80T"},
        /* 2 */ {"/dev/ttyS0", 1, "dev:/dev/ttyS0"},
        /* 3 */ {"/dev/usb/lp0", 1, "dev:/dev/usb/lp0"},
        /* 4 */ {"/dev/null/WVNPRT1", 1, "dev:/dev/null"},
        /* 5 */ {"tcp://127.0.0.1:9105/x", 0, nullptr},
        /* 6 */ {"/etc/passwd", 1, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        PortEntry e{};
        setText(e.szPortPath, plat::toUtf16(rows[i].path));
        e.bUsePortPath = rows[i].usePath;
        auto t = resolveTarget(e, {});
        if (!rows[i].key) {
            EXPECT_FALSE(t) << "row " << i;
            continue;
        }
        ASSERT_TRUE(t) << "row " << i;
        EXPECT_EQ(t->key(), rows[i].key) << "row " << i;
    }
}

// The path a record carries ends in its port's name, so that the port is found by its name; the
// path leads back to the same target.
TEST(PortList, DevicePathsEndInThePortsName)
{
    const struct {
        const char* device;
        const char16_t* name;
        const char* path;
    } rows[] = {
        /* 0 */ {"/dev/null", u"WVNPRT1", "/dev/null/WVNPRT1"},
        /* 1 */ {"/dev/rfcomm0", u"rfcomm0", "/dev/rfcomm0"},
        /* 2 */ {"/dev/null", u"", "/dev/null"},
        /* 3 */ {"/dev/null", u"../x", "/dev/null"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Target t;
        t.way = Target::Way::Device;
        t.kind = PortKind::Bluetooth;
        t.device = rows[i].device;
        EXPECT_EQ(t.path(rows[i].name), rows[i].path) << "row " << i;
        auto back = parseTarget(rows[i].path, PortKind::Bluetooth);
        ASSERT_TRUE(back) << "row " << i;
        EXPECT_EQ(back->key(), t.key()) << "row " << i;
    }
}

class PortListFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.emplace("portcommlib-list");
        m_dir = m_folder->path();
    }
    void TearDown() override { m_folder.reset(); }
    void touch(const std::string& rel, const std::string& content = "")
    {
        std::string p = plat::joinPath(m_dir, rel);
        ASSERT_TRUE(plat::createDirectories(plat::parentPath(p)));
        ASSERT_TRUE(plat::writeFileAtomic(p, content));
    }
    std::optional<outtest::TempFolder> m_folder;
    std::string m_dir;
};

TEST_F(PortListFiles, ListedPortsWinOverTheirNames)
{
    std::string file = plat::joinPath(m_dir, "ports.ini");
    std::vector<KnownPort> list(2);
    list[0].name = u"Front";
    list[0].kind = PortKind::Usb;
    list[0].kindText = u"USB";
    list[0].target = "sim://RC58M";
    list[0].deviceName = u"RC-58M";
    list[1].name = u"COM7";
    list[1].kind = PortKind::Serial;
    list[1].kindText = u"COM";
    list[1].serial = SerialSettings{19200, 2, 7, 2, 1};
    ASSERT_TRUE(savePortList(file, list));
    EXPECT_TRUE(isValidPortList(file));

    auto back = loadPortList(file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].deviceName, u"RC-58M");
    ASSERT_TRUE(back[1].serial);
    EXPECT_EQ(back[1].serial->baud, 19200);
    EXPECT_EQ(back[1].serial->parity, 2);
    EXPECT_EQ(back[1].serial->stopBits, 2);

    PortEntry e{};
    setText(e.szInterface, u"USB");
    setText(e.szPortName, u"Front");
    auto t = resolveTarget(e, back);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->key(), "sim:RC58M");
    EXPECT_EQ(t->path(u"Front"), "sim://RC58M/Front");

    touch("bad.ini", "[P]\nKind=USB\nTarget=/etc/passwd\n");
    EXPECT_FALSE(isValidPortList(plat::joinPath(m_dir, "bad.ini")));
}

TEST_F(PortListFiles, FindsTheDevicesPresent)
{
    for (const char* n : {"dev/ttyUSB0", "dev/ttyACM1", "dev/ttyS0", "dev/ttyS1", "dev/tty", "dev/lp0",
                          "dev/usb/lp0", "dev/usb/hiddev0", "dev/rfcomm0", "dev/ttyUSBx"})
        touch(n);
    touch("sys/class/tty/ttyS0/type", "4\n");   // a 16550A is there
    touch("sys/class/tty/ttyS1/type", "0\n");   // nothing behind ttyS1
    touch("sys/class/usbmisc/lp0/device/dummy");
    touch("sys/class/usbmisc/lp0/idVendor", "04b8\n");
    touch("sys/class/usbmisc/lp0/idProduct", "0e28\n");
    touch("sys/class/usbmisc/lp0/serial", "X5ZK001\n");
    std::string dev = plat::joinPath(m_dir, "dev"), sys = plat::joinPath(m_dir, "sys");

    struct Row {
        PortKind kind;
        std::vector<std::u16string> names;
    };
    const Row rows[] = {
        /* 0 */ {PortKind::Serial, {u"ttyS0", u"ttyACM1", u"ttyUSB0"}},
        /* 1 */ {PortKind::Parallel, {u"lp0"}},
        /* 2 */ {PortKind::Usb, {u"lp0"}},
        /* 3 */ {PortKind::Bluetooth, {u"rfcomm0"}},
        /* 4 */ {PortKind::Net, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::vector<std::u16string> names;
        for (const FoundDevice& d : scanDevices(rows[i].kind, dev, sys)) names.push_back(d.name);
        EXPECT_EQ(names, rows[i].names) << "row " << i;
    }
    auto usb = scanDevices(PortKind::Usb, dev, sys);
    ASSERT_EQ(usb.size(), 1u);
    EXPECT_EQ(usb[0].path, plat::joinPath(dev, "usb/lp0"));
    EXPECT_EQ(usb[0].deviceId, u"USB#VID_04B8&PID_0E28#X5ZK001#lp0");
}

TEST(PortList, ReadsTheModelFromADeviceId)
{
    const struct {
        const char* id;
        const char* model;
    } rows[] = {
        /* 0 */ {"MFG:TALVO;CMD:ESC/POS;MDL:RC-80T;CLS:PRINTER;", "RC-80T"},
        /* 1 */ {"MANUFACTURER:TALVO;MODEL: RC-58M ;", "RC-58M"},
        /* 2 */ {"MFG:TALVO;", ""},
        /* 3 */ {"", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(modelFromDeviceId(rows[i].id), rows[i].model) << "row " << i;
}

}   // namespace
