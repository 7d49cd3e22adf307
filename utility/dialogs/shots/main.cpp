// dialogshots: shows the splash on its own thread, then the language dialog and the communication
// dialog with their texts from the program's language folder, for the presentation's pictures
// (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pagekit/LangResMgr.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "utility/dialogs/BusyDialogs.h"
#include "utility/dialogs/SelectLangDlg.h"
#include "utility/dialogs/Shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Whether the presentation has saved a picture whose name starts with prefix.
bool pictureSaved(const std::string& folder, const std::string& prefix)
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

}   // namespace

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "dialogshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    const char* shotsEnv = std::getenv("POSSUITE_SCREENSHOT_DIR");
    const std::string shots = shotsEnv ? shotsEnv : "";

    // The splash as the utility starts it; this thread's waits keep the presentation going until
    // its picture is taken (or it was closed), at most about ten seconds.
    {
        CSplash splash(
            nullptr, [] { return true; }, 10000, kSplashIgnoreMainWnd);
        for (int i = 0; i < 500 && !splash.WaitForEnd(0) && !shots.empty() && !pictureSaved(shots, "window-");
             ++i)
            plat::win::pumpingSleep(GetCurrentThreadId(), 20, 0, 0);
    }

    const std::u16string langFolder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));

    SharedAppInfo block{};
    block.nLangId = kEnglishLangId;
    std::copy_n(langFolder.begin(), std::min<size_t>(langFolder.size(), MAX_PATH - 1), block.szLangFolder);
    CSelectLangDlg language;
    if (language.SetAppInfo(block) < 0) {
        std::fprintf(stderr, "dialogshots: no language file in the program's LANG folder\n");
        return 1;
    }
    language.DoModal();

    // The main window's string 0 is the communication dialog's title.
    CLangResMgr mainTexts;
    std::u16string title;
    if (mainTexts.Open(langFolder, kEnglishLangId, kEnglishLangId) > 0 &&
        mainTexts.LoadSection(u"MAIN_WINDOW") == 0)
        LookupLangText(mainTexts.m_mapStr, 0, &title);
    CCommStateDlg comm;
    if (!comm.CreateHidden(nullptr, title.c_str())) return 1;
    HWND dialog = comm.m_hWnd;
    const std::string prefix = plat::toUtf8(title).substr(0, 5);
    HANDLE step = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The "request": it runs until the dialog's picture is taken (at most about ten seconds).
    HANDLE worker = plat::startThread([&]() -> DWORD {
        SendMessageW(dialog, WM_COMMDLG_STEP, 60, 0);
        SetEvent(step);
        for (int i = 0; i < 500 && !shots.empty() && !pictureSaved(shots, prefix); ++i) plat::sleepMs(20);
        // Pictures taken: no need to keep the dialog up for its usual second.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return 0;
    });
    comm.RunRequest(CommRunBlock{&worker, &step, 0, 1});
    WaitForSingleObject(worker, 15000);
    CloseHandle(worker);
    CloseHandle(step);
    std::printf("dialogshots: %d pictures (%s)\n", plat::uiqt::screenshotsSaved(),
                plat::uiqt::modeName(screen.mode()));
    return 0;
}
