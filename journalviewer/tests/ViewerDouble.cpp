// A stand-in of the journal viewer for the tests of the programs that start it: it runs the
// viewer's start-up on its one argument, writes what it read to viewer-read.txt in the viewer's
// data folder (one "key=value" a line: Section, Model, Port, FontType, PaperWidth, Arguments),
// shows its window, becomes ready for input in its message loop and ends a moment later. When
// its section of RCMDParser.ini holds DoubleWaitsForFront=1 it waits (20 s at the most) until its
// starter brings its window to the front, adds "Front=<its caption>" to the file and ends then.
#include "journalviewer/StartUp.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/window/ReadyForInput.h"
#include "platform/window/Window.h"

#include <string>

namespace {

constexpr UINT kEndMs = 200;
constexpr UINT kFrontPatienceMs = 20000;

void endLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

LRESULT plainWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool registerWindowClass()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainWindow;
    wc.lpszClassName = u"ViewerDouble";
    return RegisterClassW(&wc) != 0;
}

bool waitsForFront(const std::string& section)
{
    char16_t value[8] = {};
    GetPrivateProfileStringW(plat::toUtf16(section).c_str(), u"DoubleWaitsForFront", u"0", value, 8,
                             plat::toUtf16(journalviewer::parserSettingsFile()).c_str());
    return std::u16string(value) == u"1";
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";
    journalviewer::StartUp startUp;
    startUp.ReadParserSettings(argument);
    const journalviewer::PrinterProfile& p = startUp.profile();
    std::string read = "Section=" + p.sectionName + "\nModel=" + p.model + "\nPort=" + p.port +
        "\nFontType=" + p.fontType + "\nPaperWidth=" + p.paperWidth +
        "\nArguments=" + std::to_string(argc - 1) + "\n";
    const std::string file = plat::joinPath(journalviewer::dataFolder(), "viewer-read.txt");
    if (!plat::writeFileAtomic(file, read)) return 1;
    if (!registerWindowClass()) return 1;
    HWND window = CreateWindowExW(0, u"ViewerDouble", u"Electronic Journal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                  480, nullptr, nullptr, nullptr, nullptr);
    const bool front = waitsForFront(p.sectionName);
    SetTimer(nullptr, 0, front ? kFrontPatienceMs : kEndMs, endLoop);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        DispatchMessageW(&m);
        if (front && !m.hwnd && m.message == plat::win::kBringToFrontMessage && GetForegroundWindow() == window) {
            read += "Front=" + plat::toUtf8(plat::win::windowText(window)) + "\n";
            if (!plat::writeFileAtomic(file, read)) return 1;
            SetTimer(nullptr, 0, kEndMs, endLoop);
        }
    }
    return 0;
}
