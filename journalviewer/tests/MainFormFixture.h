// What the main form's tests (headless and pictured) set up alike: the printer's section of
// RCMDParser.ini, a simulated printer on loopback holding logos, and the main form shown on the
// day the captured receipts were taken.
#pragma once

#include "journalviewer/forms/MainForm.h"
#include "journalviewer/RasterToneLib.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace journalviewer::formtest {

// The day the tests' receipts are listed on.
inline constexpr const char* kToday = "2026-03-14T12:00:00";

// RCMDParser.ini naming one printer (203 dpi, 80 mm paper), and the capture as `EJ`/`Path` when
// one is given (a folder ending in "/").
inline ::testing::AssertionResult writeParserSettings(const std::string& section, const std::string& model,
                                                      const std::string& port, const std::string& journal = "")
{
    std::string text = "[" + section + "]\nModel=" + model + "\n";
    if (!port.empty()) text += "Port=" + port + "\n";
    text += "DPI=203\nPaperWidth=80\n";
    if (!journal.empty()) text += "[EJ]\nPath=" + journal + "\n";
    return outtest::writeText(parserSettingsFile(), text);
}

// A logo for the printer: its picture (`ink` gives each dot's colour) made into a definition
// under '1' and `key2` by the raster library, in 2 or 16 tones.
struct Logo {
    int width, height;
    char key2;
    int tones;
    std::function<COLORREF(int x, int y)> ink;
};

// A simulated printer of a devsim model file on loopback, listed in the port list as WVNPRT012,
// holding the logos given.
struct LoopbackPrinter {
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;

    // `folder` takes the logos' pictures and definitions.
    ::testing::AssertionResult start(const std::string& modelFile, const std::vector<Logo>& logos,
                                     const std::string& folder)
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        std::string error;
        printer = devsim::Printer::create(modelFile, o, &error);
        if (!printer) return ::testing::AssertionFailure() << modelFile << ": " << error;
        CRasterToneLib raster;
        raster.bind(POS_BIN_DIR "/RasterToneLib.so");
        if (!raster.bound()) return ::testing::AssertionFailure() << "no raster library";
        if (!logos.empty() && !plat::createDirectories(folder)) return ::testing::AssertionFailure() << folder;
        for (const Logo& l : logos) {
            auto picture = plat::gdi::makeDib(l.width, l.height, 24);
            if (!picture) return ::testing::AssertionFailure() << "no picture";
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) picture->setPixel(x, y, l.ink(x, y));
            const std::string bmp = plat::joinPath(folder, std::string("logo") + l.key2 + ".bmp");
            const std::string commands = plat::joinPath(folder, std::string("logo") + l.key2 + ".bin");
            if (!plat::gdi::saveBmp(*picture, bmp) || !raster.convert(plat::toUtf16(bmp), commands, '1', l.key2, l.tones))
                return ::testing::AssertionFailure() << "logo " << l.key2 << " not converted";
            auto bytes = plat::readFile(commands);
            if (!bytes) return ::testing::AssertionFailure() << commands;
            printer->receive(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        }
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        if (!server) return ::testing::AssertionFailure() << "no loopback server";
        return outtest::writePortList("[WVNPRT012]\nKind=NET\nTarget=tcp://127.0.0.1:" +
                                        std::to_string(server->port()) + "\n");
    }
};

// The main form of a parser section as the program shows it, on `kToday`.
class ShownMainForm {
public:
    explicit ShownMainForm(const std::string& section, const std::string& programFolder = POS_BIN_DIR)
        : m_today(*plat::parseLocalTime(kToday)), m_form(read(m_startUp, section), programFolder)
    {
    }
    // Creates the form, runs its show handler and shows it.
    bool show()
    {
        if (!m_form.CreateForm()) return false;
        m_form.FormShow();
        m_form.ShowWindow(SW_SHOW);
        return true;
    }
    TMainForm& form() { return m_form; }
    StartUp& startUp() { return m_startUp; }

private:
    static StartUp& read(StartUp& startUp, const std::string& section)
    {
        startUp.ReadParserSettings(section);
        return startUp;
    }
    plat::ScopedLocalTime m_today;
    StartUp m_startUp;
    TMainForm m_form;
};

}   // namespace journalviewer::formtest
