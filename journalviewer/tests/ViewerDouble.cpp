// A stand-in of the journal viewer for the tests of the programs that start it: it runs the
// viewer's start-up on its one argument, writes what it read to viewer-read.txt in the viewer's
// data folder (one "key=value" a line: Section, Model, Port, FontType, PaperWidth, Arguments),
// becomes ready for input in its message loop and ends a moment later.
#include "journalviewer/StartUp.h"

#include "platform/base/Path.h"
#include "platform/window/Window.h"

#include <string>

namespace {

void endLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

}   // namespace

int main(int argc, char** argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";
    journalviewer::StartUp startUp;
    startUp.ReadParserSettings(argument);
    const journalviewer::PrinterProfile& p = startUp.profile();
    const std::string read = "Section=" + p.sectionName + "\nModel=" + p.model + "\nPort=" + p.port +
        "\nFontType=" + p.fontType + "\nPaperWidth=" + p.paperWidth +
        "\nArguments=" + std::to_string(argc - 1) + "\n";
    if (!plat::writeFileAtomic(plat::joinPath(journalviewer::dataFolder(), "viewer-read.txt"), read))
        return 1;
    SetTimer(nullptr, 0, 200, endLoop);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}
