// The slip printers' process rows share this: devsim's model served over loopback with a folder
// for its pictures and its command log, its log awaited, the pictures of the faces copied for a
// person to look at and read for their text, and the slip's status updates.
#pragma once

#include "platform/testing/PlatformTesting.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace posprinter::testing::slip {

inline bool inked(const devsim::Bitmap& picture)
{
    return std::any_of(picture.dots.begin(), picture.dots.end(), [](auto d) { return d != 0; });
}

// The leftmost inked column, -1 on a blank picture.
inline int leftInk(const devsim::Bitmap& picture)
{
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            if (picture.at(x, y) != 0) return x;
    return -1;
}

// Whether the picture of a face holds `text` as its leftmost print, in the printer's own font.
inline bool holdsText(const devsim::Bitmap& picture, const std::string& text)
{
    const devsim::Bitmap line = devsim::renderTextLine(text);
    const int left = leftInk(picture);
    return left >= 0 && posprinter::testing::pageRowOf(picture, line, left - leftInk(line)) >= 0;
}

// The slip's status updates (StatusUpdate): empty, near empty, paper OK.
inline constexpr int kSlipEmpty = 27, kSlipNearEmpty = 28, kSlipPaperOk = 29;

template <const char* Model> class Y8kProcess : public posprinter::testing::DevsimInstallation {
public:
    Y8kProcess() : DevsimInstallation(Model) {}
    void SetUp() override
    {
        DevsimInstallation::SetUp();
        // The printer again, with a folder for its pictures and its command log.
        server.reset();
        out = at("out");
        std::filesystem::create_directories(out);
        devsim::Options options;
        options.outFolder = out;
        printer = devsim::Printer::create(Model, options);
        ASSERT_TRUE(printer);
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }

protected:
    std::string Log() const
    {
        std::string s;
        for (const std::string& line : printer->commandLog()) s += line + "\n";
        return s;
    }
    // Waits until the printer logged a line holding `text` after the first `from` lines.
    bool WaitLogged(const std::string& text, size_t from = 0)
    {
        return printer->waitForLog(
            [&](const std::vector<std::string>& log) {
                for (size_t i = from; i < log.size(); ++i)
                    if (log[i].find(text) != std::string::npos) return true;
                return false;
            },
            60000);
    }
    // The picture of a face the printer wrote, copied for a person to look at.
    bool Picture(const std::string& name, devsim::Bitmap* picture)
    {
        const std::string file = out + "/" + name;
        if (!std::filesystem::exists(file)) return false;
        if (const char* shots = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            std::filesystem::copy_file(file, std::string(shots) + "/" + Model + "-" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        auto read = devsim::readPng(file);
        if (!read) return false;
        *picture = *read;
        return true;
    }
    // A receipt line between a form's insertion and its removal, the last output before the
    // feed-out (a form held refuses receipt lines, so it goes while the form is laid in): the form
    // laid in once oposctl asks for it and taken once fed out; every call ends with 0 (no 112 of a
    // feed-out that went with the receipt's settings) and the receipt line was printed.
    void ExpectReceiptLineBetweenInsertionAndRemoval(const std::string& device)
    {
        auto app = startOposctl({"POSPrinter", device, "claim", "1000", "enable", "get", "SlpEmpty", "call",
                                 "BeginInsertion", "10000", "call", "PrintNormal", "2", "Receipt between\\n",
                                 "call", "EndInsertion", "call", "BeginRemoval", "10000", "call", "EndRemoval",
                                 "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_EQ(app.waitForLine("get SlpEmpty"), "get SlpEmpty value=1") << Log();
        EXPECT_TRUE(printer->insertSlip("120")) << Log();
        if (!WaitLogged("FF: slip fed out")) {
            std::vector<std::string> lines;
            (void)finish(app, lines, OposctlExit::StepFailed);
            FAIL() << "the form not fed out\n" << joined(lines) << Log();
        }
        EXPECT_TRUE(printer->removeSlip()) << Log();
        std::vector<std::string> lines;
        ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
        const std::string said = joined(lines);
        for (const char* call : {"call BeginInsertion", "call EndInsertion", "call PrintNormal", "call BeginRemoval",
                                 "call EndRemoval", "release"})
            EXPECT_NE(said.find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << said;
        EXPECT_EQ(said.find("rc=112"), std::string::npos) << said;
        const std::string commands = plat::readFile(out + "/commands.log").value_or("");
        EXPECT_NE(commands.find("TEXT \"Receipt between\""), std::string::npos) << commands;
    }
    std::string out;
};

}   // namespace posprinter::testing::slip
