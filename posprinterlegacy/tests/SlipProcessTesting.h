// The slip printers as a person uses them, for the process tests: devsim's model served on
// loopback with its pictures in out/, the module registered with regsvr, the logical device
// imported with reg, and what the tests read back (devsim's log, its pictures).
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"
#include "testing/ModuleInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace posprinterlegacy::tests {

inline const std::string kBin = POS_BIN_DIR;
inline const std::string kModule = kBin + "/PrinterServiceL.so";

inline bool inked(const devsim::Bitmap& picture)
{
    for (const auto d : picture.dots)
        if (d) return true;
    return false;
}

// Whether the picture holds the line devsim draws for `text` (font A, once), anywhere.
inline bool holds(const devsim::Bitmap& picture, const std::string& text)
{
    const devsim::Bitmap line = devsim::renderTextLine(text);
    int right = 0;   // the line's drawn width: its last inked column and one
    for (int x = 0; x < line.width; ++x)
        for (int y = 0; y < line.height; ++y)
            if (line.at(x, y)) right = x + 1;
    for (int top = 0; top + line.height <= picture.height; ++top)
        for (int left = 0; left + right <= picture.width; ++left) {
            bool same = true;
            for (int y = 0; y < line.height && same; ++y)
                for (int x = 0; x < right && same; ++x) same = (picture.at(left + x, top + y) != 0) == (line.at(x, y) != 0);
            if (same) return true;
        }
    return false;
}

class SlipProcess : public plat::testing::MachineRootTest {
protected:
    void TearDown() override
    {
        server.reset();
        printer.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // devsim's `model` with its pictures in out/, the module registered, and the logical device
    // `name` of that model on it (its DeviceName the model's, or deviceName when given).
    void Start(const std::string& name, const std::string& model, const std::string& deviceName = "")
    {
        plat::resetRegistry();
        out = at("out");
        std::filesystem::create_directories(out);
        devsim::Options options;
        options.outFolder = out;
        printer = devsim::Printer::create(model, options);
        ASSERT_TRUE(printer) << model;
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
        ASSERT_TRUE(suitetest::registerModule(kModule));
        const std::string file = at("devices.reg");
        ASSERT_TRUE(suitetest::importRegistry(
            file,
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                         "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"%s\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                         "\"PeekRange\"=dword:00000000\r\n",
                         name.c_str(), (deviceName.empty() ? model : deviceName).c_str(), server->port())));
    }
    // Waits until devsim logged a line that begins with `head`, from line `from` on.
    bool Logged(const std::string& head, size_t from = 0)
    {
        return printer->waitForLog(
            [&](const std::vector<std::string>& log) {
                for (size_t i = from; i < log.size(); ++i)
                    if (log[i].starts_with(head)) return true;
                return false;
            },
            60000);
    }
    std::string Log() const { return plat::readFile(out + "/commands.log").value_or(""); }
    // Whether `lines` follow one another in the printer's log (others between them).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& lines, size_t from = 0)
    {
        const std::string log = Log();
        size_t at = from;
        for (const std::string& line : lines) {
            at = log.find("\n" + line, at);
            if (at == std::string::npos) return ::testing::AssertionFailure() << "no " << line << " in order\n" << log;
            at += line.size() + 1;
        }
        return ::testing::AssertionSuccess();
    }
    static std::string Line(const plat::testing::OposctlRun& run, const std::string& head)
    {
        for (const std::string& l : run.lines)
            if (l.starts_with(head)) return l;
        return "";
    }

    // oposctl with `args` while a person lays a form in first and takes it away once devsim
    // wrote its picture; every call must answer 0.
    plat::testing::OposctlRun RunWithForm(const std::vector<std::string>& args)
    {
        EXPECT_TRUE(printer->insertSlip());
        plat::testing::OposctlProcess app(kBin, args);
        EXPECT_TRUE(app.started());
        EXPECT_TRUE(Logged("-- slip written: slip-0001.png")) << Log();
        EXPECT_TRUE(printer->removeSlip()) << Log();
        plat::testing::OposctlRun run = app.finish(120000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
        for (const std::string& l : run.lines) {
            if (l.starts_with("call ")) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
        }
        return run;
    }

    std::string out;
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
};


}   // namespace posprinterlegacy::tests
