// The mobile families' paper as a person prints on it: the production module registered with
// regsvr, a logical device imported with reg for the device name on the simulated printer's port,
// and the checks of oposctl's result lines.
#pragma once

#include "posprinter/tests/DevsimInstallation.h"

#include <string>
#include <vector>

namespace posprinter::testing {

class MobileProcessFixture : public DevsimInstallation {
protected:
    void Install(const std::string& logical, const std::string& deviceName, int port)
    {
        std::string text;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kModule}, 20000, &text), std::optional<DWORD>(0)) << text;
        const std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                         "@=\"SOTALVO.POSPrinter.140\"\r\n"
                         "\"DeviceName\"=\"%s\"\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\r\n",
                         logical.c_str(), deviceName.c_str(), port);
        const std::string file = at(logical + ".reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &text), std::optional<DWORD>(0))
            << text;
    }
    // The result line of each call in order: "call NAME rc=..." and "claim rc=...", and so on.
    static std::vector<std::string> Results(const std::vector<std::string>& lines)
    {
        std::vector<std::string> results;
        for (const std::string& l : lines)
            if (l.find(" rc=") != std::string::npos) results.push_back(l);
        return results;
    }
    // Every result line says rc=0.
    static void ExpectSuccess(const std::vector<std::string>& lines)
    {
        for (const std::string& l : Results(lines)) EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}   // namespace posprinter::testing
