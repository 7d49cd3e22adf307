// The restart driver (tests/posprinter_restart_driver) as the printer-restart tests run it: a
// process of its own that keeps one claim of a logical device and prints a numbered receipt of
// three lines ("RESTART nn first/second/last line") each time the test sets its print event, and
// ends at the stop event; with the check that a receipt stands whole in the printer's command log,
// and the run of restarts the services' printer-restart tests share.
#pragma once

#include "testing/DevsimProgram.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace suitetest {

class RestartDriverRun {
public:
    // The driver on logical device `device`, its events named "EVENTS print" and "EVENTS stop";
    // more: its further arguments.
    RestartDriverRun(const std::string& device, const std::string& events,
                     const std::vector<std::string>& more = {})
        : m_print(CreateEventW(nullptr, FALSE, FALSE, plat::toUtf16(events + " print").c_str())),
          m_stop(CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(events + " stop").c_str()))
    {
        if (!m_print || !m_stop) return;
        std::vector<std::string> args = {device, events + " print", events + " stop"};
        args.insert(args.end(), more.begin(), more.end());
        plat::ProcessOptions options;
        options.captureOutput = true;
        m_driver.reset(
            plat::startProcess(std::string(POS_BIN_DIR) + "/tests/posprinter_restart_driver", args, options));
    }
    bool started() const { return static_cast<bool>(m_driver); }
    std::string output() const { return plat::processOutput(m_driver.get()); }

    // The driver's line that begins with head, once it is there (empty when the driver ended
    // without it).
    std::string lineOf(const std::string& head) const
    {
        std::string found;
        plat::testing::eventually(
            [&] {
                const bool ended = WaitForSingleObject(m_driver.get(), 0) == WAIT_OBJECT_0;
                const std::string text = output();
                for (const std::string& l : plat::testing::outputLines(text.substr(0, text.rfind('\n') + 1)))
                    if (l.starts_with(head)) found = l;
                return !found.empty() || ended;
            },
            90000);
        return found;
    }
    // Asks for the next receipt.
    void print() const { SetEvent(m_print.get()); }
    // Asks for receipt n and returns the driver's line about it.
    std::string printed(int n) const
    {
        print();
        return lineOf(plat::format("printed %d ", n));
    }
    // Stops the driver: whether it ended with 0.
    ::testing::AssertionResult stop() const
    {
        SetEvent(m_stop.get());
        if (WaitForSingleObject(m_driver.get(), 60000) != WAIT_OBJECT_0)
            return ::testing::AssertionFailure() << "the driver did not end\n" << output();
        DWORD code = 99;
        if (!GetExitCodeProcess(m_driver.get(), &code))
            return ::testing::AssertionFailure() << "no exit code";
        if (code != 0) return ::testing::AssertionFailure() << "exit code " << code << "\n" << output();
        return ::testing::AssertionSuccess();
    }

private:
    plat::UniqueHandle m_print;
    plat::UniqueHandle m_stop;
    plat::UniqueHandle m_driver;
};

// The receipt lines ("TEXT \"RESTART ...") of a devsim command log.
inline std::vector<std::string> restartReceiptLines(const std::string& commandsLog)
{
    std::vector<std::string> texts;
    for (const std::string& l : plat::testing::outputLines(plat::readFile(commandsLog).value_or("")))
        if (l.starts_with("TEXT \"RESTART ")) texts.push_back(l);
    return texts;
}

// Whether receipt k's three lines stand one after another among the receipt lines (a receipt cut
// short by a kill may stand before it, and one whose answer died with the printer may stand twice).
inline bool receiptWhole(const std::vector<std::string>& texts, int k)
{
    const auto line = [&](const char* part) {
        return plat::format("TEXT \"RESTART %02d %s line\"", k, part);
    };
    for (size_t i = 0; i + 2 < texts.size(); ++i)
        if (texts[i] == line("first") && texts[i + 1] == line("second") && texts[i + 2] == line("last"))
            return true;
    return false;
}

// The printer-restart run: the driver's first receipt, then the printer (devsim's `model`, writing
// into `out`, already started) killed and started again on the same port `restarts` times, each
// kill as a receipt is asked for. After each return the same claim prints again, the receipt the
// kill caught and the next one; then the driver stops and every receipt it reported printed stands
// whole in the printer's command log. `longestReturn`, when given: the longest time from the
// printer listening again to the caught receipt printed.
inline void printThroughRestarts(const RestartDriverRun& driver, DevsimProgram& devsim, const std::string& model,
                                 const std::string& out, int restarts,
                                 std::chrono::milliseconds* longestReturn = nullptr)
{
    const int port = devsim.port;
    ASSERT_TRUE(driver.started());
    ASSERT_EQ(driver.lineOf("ready "), "ready rc=0 ext=0") << driver.output();
    ASSERT_TRUE(driver.printed(0).starts_with("printed 0 rc=0 ")) << driver.output();
    int receipt = 0;
    std::chrono::milliseconds longest{0};
    for (int n = 1; n <= restarts; ++n) {
        // The printer dies as a receipt is asked for: before it, in the middle of it or after it.
        driver.print();
        const int caught = ++receipt;
        ASSERT_TRUE(devsim.kill()) << n;
        ASSERT_TRUE(devsim.start(model, out, port)) << n;
        const auto back = std::chrono::steady_clock::now();
        const std::string during = driver.lineOf(plat::format("printed %d ", caught));
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - back));
        ASSERT_TRUE(during.starts_with(plat::format("printed %d rc=0 ", caught)))
            << "restart " << n << ": " << during << "\n"
            << driver.output();
        const std::string after = driver.printed(++receipt);
        ASSERT_TRUE(after.starts_with(plat::format("printed %d rc=0 ", receipt)))
            << "restart " << n << ": " << after << "\n"
            << driver.output();
    }
    if (longestReturn) *longestReturn = longest;
    ASSERT_TRUE(driver.stop());

    // Each receipt reported printed stands whole on the printer: its three lines one after another
    // (a receipt cut short by the kill may stand before it, and one whose answer died with the
    // printer may stand twice).
    const std::vector<std::string> texts = restartReceiptLines(out + "/commands.log");
    for (int k = 0; k <= receipt; ++k) EXPECT_TRUE(receiptWhole(texts, k)) << "receipt " << k;
}

}   // namespace suitetest
