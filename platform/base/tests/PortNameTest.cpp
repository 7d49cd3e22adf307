// The numbered port names and device files every port reader takes, with each reader's limits.
#include "platform/base/PortName.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using plat::DeviceFolders;
using plat::NumberedPort;
using plat::PortNumberLimit;

// The readers' limits: the DOS device names of the file layer, the port names of the port list,
// the port values of the device cores.
constexpr PortNumberLimit kDos{3, 999}, kPortList{5, 99999}, kCore{plat::kAnyDigits, 256};

// Each row runs one name through portNumber as narrow and as wide text, then turns an accepted
// number into its device file. Both halves of a limit bind on their own: under kPortList,
// COM000001 has the small value 1 but six digits and is refused, while kCore leaves the digits
// open and stops at the value, so COM00000000003 gives 3 and COM257 gives 0.
TEST(PortName, NumberedPortsAndTheirDevices)
{
    // A refused name yields 0, which can't clash with a real port because ports count from 1. Such
    // rows leave path empty, and it is not compared.
    struct Row {
        const char* name;
        NumberedPort kind;
        PortNumberLimit limit;
        unsigned number;   // 0: not a numbered port of that kind
        const char* path;
        const char* source;
    };
    const Row rows[] = {
        /*  0 */ {"COM1", NumberedPort::Serial, kDos, 1, "/dev/ttyS0", "the first serial line"},
        /*  1 */ {"com7", NumberedPort::Serial, kDos, 7, "/dev/ttyS6", "the prefix in any case"},
        /*  2 */ {"COM999", NumberedPort::Serial, kDos, 999, "/dev/ttyS998", "three digits at most"},
        /*  3 */ {"COM1000", NumberedPort::Serial, kDos, 0, "", "a fourth digit"},
        /*  4 */ {"COM0", NumberedPort::Serial, kDos, 0, "", "ports count from 1"},
        /*  5 */ {"COMX", NumberedPort::Serial, kDos, 0, "", "no number"},
        /*  6 */ {"COM", NumberedPort::Serial, kDos, 0, "", "the prefix alone"},
        /*  7 */ {"COM3:", NumberedPort::Serial, kDos, 0, "", "the colon is the caller's to strip"},
        /*  8 */ {"LPT2", NumberedPort::Parallel, kDos, 2, "/dev/lp1", "the second parallel port"},
        /*  9 */ {"LPT2", NumberedPort::Serial, kDos, 0, "", "another kind's prefix"},
        /* 10 */ {"COM3", NumberedPort::Parallel, kDos, 0, "", "another kind's prefix"},
        /* 11 */ {"COM01", NumberedPort::Serial, kPortList, 1, "/dev/ttyS0", "leading zeros count as digits"},
        /* 12 */ {"COM99999", NumberedPort::Serial, kPortList, 99999, "/dev/ttyS99998", "five digits"},
        /* 13 */ {"COM000001", NumberedPort::Serial, kPortList, 0, "", "a sixth digit"},
        /* 14 */ {"COM256", NumberedPort::Serial, kCore, 256, "/dev/ttyS255", "a core knows 256 lines"},
        /* 15 */ {"COM257", NumberedPort::Serial, kCore, 0, "", "beyond the core's lines"},
        /* 16 */ {"COM00000000003", NumberedPort::Serial, kCore, 3, "/dev/ttyS2", "any run of zeros"},
        /* 17 */
        {"COM99999999999999999999", NumberedPort::Serial, kCore, 0, "", "no overflow to a small number"},
        /* 18 */ {"COM3x", NumberedPort::Serial, kCore, 0, "", "digits only"},
        /* 19 */ {"COM-1", NumberedPort::Serial, kCore, 0, "", "no sign"},
        /* 20 */ {"COM 3", NumberedPort::Serial, kCore, 0, "", "no blank"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << r.source);
        // The kind picks the prefix that must match, so LPT2 read as Serial is refused, not taken
        // as port 2.
        unsigned n = plat::portNumber(std::string_view(r.name), r.kind, r.limit);
        EXPECT_EQ(n, r.number);
        // Widening char by char is enough here because the names in the table are plain ASCII.
        std::u16string wide(r.name, r.name + std::char_traits<char>::length(r.name));
        EXPECT_EQ(plat::portNumber(wide, r.kind, r.limit), r.number) << "the wide text reads alike";
        // Ports count from 1 and device files from 0, so the path carries the number less one:
        // COM7 becomes /dev/ttyS6 and LPT2 becomes /dev/lp1. A number of 0 has no device and must
        // not reach portDevicePath.
        if (n) {
            EXPECT_EQ(plat::portDevicePath(r.kind, n), r.path);
        }
    }
}

// portNumber refuses COM3: with its colon, so a caller holding a decorated name needs this step
// first. The leading device prefix and the trailing colon go independently of each other, and a
// plain name comes back as it was.
TEST(PortName, DosDeviceNamesLoseTheirDecoration)
{
    struct Row {
        const char16_t* text;
        const char16_t* name;
    };
    const Row rows[] = {
        /* 0 */ {u"\\\\.\\COM7", u"COM7"},
        /* 1 */ {u"COM7:", u"COM7"},
        /* 2 */ {u"\\\\.\\COM7:", u"COM7"},
        /* 3 */ {u"COM7", u"COM7"},
        /* 4 */ {u"\\\\?\\COM7", u"\\\\?\\COM7"},   // only the device namespace prefix
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(plat::dosDeviceName(rows[i].text), rows[i].name) << "row " << i;
}

// Each path is judged under both folder rules. Row 2 is the one row where they differ:
// /dev/usb/lp0 lies in a subfolder other than pts. Row 3 shows why comparing the start of the path
// is not enough: it begins with /dev/pts/ and still leads out through its .. elements.
TEST(PortName, DeviceFilesBelowDev)
{
    // The two flags are the expected answers for DevAndPts and AnyBelowDev, in that order.
    struct Row {
        const char* path;
        bool devAndPts, anyBelowDev;
        const char* source;
    };
    const Row rows[] = {
        /*  0 */ {"/dev/ttyUSB0", true, true, "a device directly below /dev"},
        /*  1 */ {"/dev/pts/7", true, true, "a pseudo-terminal"},
        /*  2 */ {"/dev/usb/lp0", false, true, "a USB printer one folder down"},
        /*  3 */ {"/dev/pts/../../etc/passwd", false, false, "climbing out"},
        /*  4 */ {"/dev/../etc/passwd", false, false, "climbing out"},
        /*  5 */ {"/etc/passwd", false, false, "outside /dev"},
        /*  6 */ {"/dev/", false, false, "the folder itself"},
        /*  7 */ {"/dev/usb/", false, false, "an empty last element"},
        /*  8 */ {"/dev//ttyS0", false, false, "an empty element"},
        /*  9 */ {"/dev/tty S0", false, false, "no safe name"},
        /* 10 */ {"dev/ttyS0", false, false, "a relative path"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(plat::isDeviceFile(r.path, DeviceFolders::DevAndPts), r.devAndPts)
            << "row " << i << ": " << r.source;
        EXPECT_EQ(plat::isDeviceFile(r.path, DeviceFolders::AnyBelowDev), r.anyBelowDev)
            << "row " << i << ": " << r.source;
    }
}

}   // namespace
