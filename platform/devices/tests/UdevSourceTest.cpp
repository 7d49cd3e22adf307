// What the udev source makes of what the kernel gives: the 1284 id behind usblp's length bytes,
// and serials an interface path can hold. Real printers are not needed for these.
#include "platform/devices/UdevSource.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

using namespace plat::devices::udevsource;

TEST(UdevSource, DeviceIdLosesItsLengthBytes)
{
    const struct {
        std::string raw;
        std::string id;
    } rows[] = {
        {std::string("\x00\x0E" "MFG:TALVO;X", 13) + std::string(10, '\0'), "MFG:TALVO;X"},   // cut at a zero
        {std::string("\x00\x08" "MDL:QV-C47II;", 15), "MDL:QV"},                            // cut at the length
        {std::string("\x00\x40" "MDL:A;", 8), "MDL:A;"},                                    // longer than given
        {std::string("\x00\x01", 2), ""},
        {std::string("\x00", 1), ""},
    };
    for (const auto& row : rows) EXPECT_EQ(deviceIdOfLpAnswer(row.raw), row.id) << row.id;
}

TEST(UdevSource, SerialsOfPathsAreLettersAndDigits)
{
    const struct {
        const char* serial;
        const char* sysname;
        const char* path;
    } rows[] = {
        {"AB12CD", "1-1", "AB12CD"},
        {"", "1-1.4", "S114"},
        {"12-34", "3-2", "S32"},
        {"A#B", "1-1", "S11"},
    };
    for (const auto& row : rows) EXPECT_EQ(pathSerial(row.serial, row.sysname), row.path) << row.serial;
}

TEST(UdevSource, TheEnvironmentLeavesRealDevicesOut)
{
    ::setenv("POSSUITE_REAL_USB", "0", 1);
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(printers().empty());
    Monitor off;
    EXPECT_EQ(off.fd(), -1);
    ::unsetenv("POSSUITE_REAL_USB");
    EXPECT_TRUE(enabled());
    printers();   // whatever this machine has: the call holds
}

}   // namespace
