// A test that pictures the setup sheet in its own process: the offscreen presentation attached for
// the object's life (or until detach), the pictures in POSSUITE_SCREENSHOT_DIR when a developer set it, else in a
// temporary folder of the object's own.
#pragma once

#include "platform/testing/PlatformTesting.h"
#include "platform/ui-qt/UiQt.h"
#include "platform/ui/Afx.h"
#include "platform/ui/UserInput.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace legacysheet {

class OffscreenSheet {
public:
    explicit OffscreenSheet(const char* program) : m_shots("legacy-sheet-shots"), m_name(program)
    {
        ::setenv("POSSUITE_UI", "offscreen", 1);
        const char* asked = std::getenv("POSSUITE_SCREENSHOT_DIR");
        m_folder = asked && *asked ? asked : m_shots.path();
        ::setenv("POSSUITE_SCREENSHOT_DIR", m_folder.c_str(), 1);
        ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
        m_argv[0] = m_name.data();
        m_mode = plat::uiqt::attach(m_argc, m_argv);
        m_attached = true;
    }
    ~OffscreenSheet() { detach(); }
    // Ends the presentation; the pictures stay until the object goes.
    void detach()
    {
        if (m_attached) plat::uiqt::detach();
        m_attached = false;
    }
    OffscreenSheet(const OffscreenSheet&) = delete;
    OffscreenSheet& operator=(const OffscreenSheet&) = delete;

    bool offscreen() const { return m_mode == plat::uiqt::Mode::Offscreen; }

    // From the sheet's modal start: each new picture (counted from first, the count before the
    // dialog) goes to step, which answers true to press OK; after 20000 timer ticks without
    // that Cancel is pressed.
    static void onEachPicture(CPropertySheet& sheet, HWND h, int first, std::function<bool(int pictures)> step)
    {
        auto shown = std::make_shared<int>(0), ticks = std::make_shared<int>(0);
        sheet.on(WM_TIMER, [=](WPARAM, LPARAM) {
            ++*ticks;
            const int saved = plat::uiqt::screenshotsSaved() - first;
            if (saved > *shown) {
                *shown = saved;
                if (step(saved)) {
                    KillTimer(h, 1);
                    plat::ui::user::click(GetDlgItem(h, IDOK));
                }
            } else if (*ticks > 20000) {
                KillTimer(h, 1);
                plat::ui::user::click(GetDlgItem(h, IDCANCEL));
            }
            return LRESULT{0};
        });
        SetTimer(h, 1, 2, nullptr);
    }
    const std::string& folder() const { return m_folder; }

private:
    plat::testing::TempFolder m_shots;
    std::string m_name;
    std::string m_folder;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    plat::uiqt::Mode m_mode{};
    bool m_attached = false;
};

}   // namespace legacysheet
