// A dialog with one control of every kind, built from a template: the headless tests drive it and
// the screen demo shows it.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/ImageList.h"

#include <string>
#include <utility>
#include <vector>

namespace plat::ui::demo {

constexpr UINT IDD_DEMO = 9000;
enum : int {
    IDC_NAME_LABEL = 1000,
    IDC_NAME = 1001,
    IDC_TIMEOUT = 1002,
    IDC_PICTURE = 1003,
    IDC_APPLY = 1004,
    IDC_LOGGING = 1005,
    IDC_SMALL = 1006,
    IDC_LARGE = 1007,
    IDC_SIZE_GROUP = 1008,
    IDC_COLOUR = 1009,
    IDC_PORTS = 1010,
    IDC_DEVICES = 1011,
    IDC_MENU = 1012,
    IDC_ADDRESS = 1013,
    IDC_PROGRESS = 1014,
    IDC_LEVEL = 1015,
    IDC_COPIES_SPIN = 1016,
    IDC_COPIES = 1017,
    IDC_TABS = 1018,
    IDC_DATE = 1019,
    IDC_ANIMATION = 1020,
    IDC_SWATCH = 1021,
    IDC_STATUS = 1022,
    IDC_TOOLS = 1023,        // the panel the tool bar lies in
    IDC_TOOLBAR = 1024,
    IDC_SCROLLER = 1025,     // a window with its own scroll bars over a picture larger than it
    IDC_SCROLLED = 1026,     // the picture in it
    IDC_DROPPED = 1027,      // the names of the files dropped on the dialog
    IDC_FOLDER_BUTTON = 1028,
    IDC_FOLDER = 1029,       // the folder chosen
    IDC_PANE_LEFT = 1030,
    IDC_SPLITTER = 1031,     // between the two panes
    IDC_PANE_RIGHT = 1032,
    IDM_LOGGING = 1101,
    IDM_SMALL = 1102,
    IDM_LARGE = 1103,
    IDM_PRINT = 1104,
};

// The template (dialog units, 8-point font) and its registration in the program's resources.
const DialogTemplate& demoTemplate();
void registerDemoResources();

// Records what its controls report and exchanges its values with DoDataExchange.
class DemoDialog : public CDialog {
public:
    explicit DemoDialog(CWnd* parent = nullptr);

    CString m_name = u"Front Printer";
    int m_timeout = 45;   // 5 .. 300
    int m_logging = BST_CHECKED;
    int m_size = 1;     // radio group: 0 small, 1 large
    int m_colour = 0;   // combo index
    DWORD m_address = MAKEIPADDRESS(192, 168, 192, 168);
    int m_level = 3;     // slider
    int m_applied = 0;   // Apply clicks
    int m_drawn = 0;     // owner-draw paints
    // A menu bar (File: Apply, Print greyed, Exit; View: Logging ticked, Size radio items) above
    // the controls, and a status bar below them.
    bool m_withMenu = false;

    // (control id, code) of every WM_COMMAND, WM_NOTIFY and scroll message from a control.
    std::vector<std::pair<int, UINT>> m_seen;
    bool saw(int id, UINT code) const;

    // The folder chooser starts in m_folder and leaves the answer there.
    std::u16string m_folder = u"/";
    // The left pane's width in pixels; the splitter moves it (kMinPane stay on either side).
    static constexpr int kMinPane = 15;
    int m_split = 0;

    CListCtrl m_devices;
    CTreeCtrl m_menu;
    HTREEITEM m_settingsItem = nullptr;
    HTREEITEM m_paperItem = nullptr;

    ~DemoDialog() override;
    BOOL OnInitDialog() override;
    void addMenuBar();
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void addToolBar();
    void addScroller();
    LRESULT scroll(int bar, WPARAM request);
    void chooseFolder();
    void takeDrop(HDROP drop);
    void placePanes();

    CWnd m_tools, m_scroller;
    CImageList m_toolImages;
    HBITMAP m_scrolledPicture = nullptr;
};

}   // namespace plat::ui::demo
