// TMainForm: the viewer's main window. The receipt list on the left, the rendered receipt on the
// right with the received data beside it, the menu bar above and the status bar below. What it
// shows comes from journalviewer_core; the form only shows it.
#pragma once

#include "journalviewer/JournalCmdLib.h"
#include "journalviewer/JournalStore.h"
#include "journalviewer/OptionRows.h"
#include "journalviewer/RasterToneLib.h"
#include "journalviewer/ReceiptRender.h"
#include "journalviewer/StartUp.h"
#include "journalviewer/ViewerSettings.h"
#include "platform/gdi/Image.h"
#include "platform/ui/Afx.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace journalviewer {

class TMainForm : public CFrameWnd {
public:
    enum : UINT {
        // Controls.
        IDC_LISTVIEW = 101,
        IDC_IMAGE = 102,
        IDC_MEMO = 103,
        IDC_STATUSBAR = 104,
        IDC_CALENDAR = 105,
        IDC_TOOLBAR = 106,
        IDC_ZOOMEDIT = 107,
        IDC_SCROLLBOX = 108,   // holds the picture
        IDC_HSPLITTER = 109,   // between the left panel and the scroll box
        IDC_VSPLITTER = 110,   // between the list and the calendar
        // Menu items.
        ID_EXPORTTEXTFILE = 201,
        ID_EXPORTBMPFILE,
        ID_PRINT,
        ID_EXIT,
        ID_REFRESH,
        ID_ENGLISH,
        ID_JAPANESE,
        ID_CHINESESIMPLIFIED,
        ID_CHINESETRADITIONAL,
        ID_KOREAN,
        ID_SOUTHASIA,
        ID_OPTION,
        ID_RESULT,
        ID_SETFOLDER,
        ID_RECVDATA,
        ID_ABOUT,
        ID_ZOOMOUT,   // StretchToolButton1
        ID_ZOOMIN,    // StretchToolButton2
    };
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 788;
    static constexpr int kLeftPanelWidth = 281;
    static constexpr int kSplitterWidth = 3;
    static constexpr int kMemoWidth = 185;
    static constexpr int kCalendarHeight = 180;
    static constexpr int kMaxSelectionDays = 366;
    static constexpr int kMinPane = 30;   // what a splitter leaves on either side
    static constexpr int kLanguagePosition = 2;   // the Language popup in View
    static constexpr int kZoomEditWidth = 50;
    static constexpr int kZoomStep = 5, kZoomMin = 10, kZoomMax = 200;
    // A rendering gives up after this long without its last ready (messages run meanwhile).
    static constexpr DWORD kRenderLimitMs = 60000;

    // programFolder: the renderer library; the data folder holds the settings and the pictures.
    TMainForm(StartUp& startUp, std::string programFolder);
    ~TMainForm() override;

    // Creates the window (hidden) with its controls and menu.
    BOOL CreateForm();
    // The show handler: renderer, settings, language, paper set-up, today's receipts.
    void FormShow();

    // The calendar's selection (as a person picks it) and its listing (MonthCalendarClick).
    void selectDays(Date first, Date last);
    void MonthCalendarClick();
    void RecvDataItemClick();
    void languageClick(UiLanguage language);
    // A change of a list item: renders the selected receipt (the item's state changed).
    void ListViewChange(int item, bool stateChange);
    // Lets messages run until the rendering under way ends (bounded); false when it did not.
    bool waitForRender();
    bool renderBusy() const { return m_renderBusy; }
    std::u16string statusText() const;
    // The picture as shown (stretched to the zoom) and its natural size.
    HBITMAP picture() const { return m_picture; }
    HWND pictureControl() const { return m_scrollBox.m_hWnd ? ::GetDlgItem(m_scrollBox.m_hWnd, IDC_IMAGE) : nullptr; }
    HWND scrollBox() const { return m_scrollBox.m_hWnd; }
    int naturalWidth() const { return m_naturalWidth; }
    int naturalHeight() const { return m_naturalHeight; }
    int zoom() const { return m_zoom; }
    // The tool buttons' zoom.
    void StretchToolButton1Click();
    void StretchToolButton2Click();
    void ExportTextFileItemClick();
    void ExportBMPFileItemClick();
    void PrintItemClick();
    void SetFolderClick();
    // Lists the selection in report mode and shows the result form.
    void ResultItemClick();
    // Shows the option form; after its OK the selected receipt is rendered again.
    void OptionItemClick();
    // The option form's side. Reads the printer (false without a port or when the library fails);
    // fills the printer-information list from the reading; OK: feeds the setting commands and the
    // logos to the renderer and keeps the reading (false without a setting-command file).
    bool GetPrinterSettings();
    void fillPrinterInformation();
    bool applyOptions();
    const std::vector<OptionRow>& optionRows() const { return m_optionRows; }
    std::function<void(const SettingsProgress&)> optionProgress;
    // The first of the files dropped on the form.
    void dropFiles(HDROP drop);
    const std::string& droppedFile() const { return m_droppedFile; }
    bool searchedMode() const { return m_searchedMode; }
    static constexpr UINT WM_DEFERRED_SELECTION = WM_USER + 1;

    UiLanguage language() const { return m_language; }
    const std::vector<ReceiptItem>& items() const { return m_items; }
    const ViewerSettings& settings() const { return m_settings; }
    const RenderProfile& renderProfile() const { return m_renderer->profile; }
    int renders() const { return m_renders; }
    const CJournalCmdLib& journal() const { return m_journal; }
    const CRasterToneLib& raster() const { return m_raster; }
    bool kanjiChecked = true;   // the option form's Kanji box
    bool useUpos = false;       // the option form's UPOS box
    bool initChecked = false;   // the option form's Init box
    std::u16string folderPrompt = u"Please select target folder for EJ.";

    void OnClose() override;
    // F5 is the accelerator of Refresh, from any control of the form.
    BOOL PreTranslateMessage(MSG* msg) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void PostNcDestroy() override {}

private:
    void buildMenu();
    void ApplyRenderSettings();
    // Renders the data and lets messages run until its last ready (bounded): true when it ended.
    bool renderAndWait();
    void startRender();
    void showPicture(const std::string& bmpPath);
    void buildToolBar();
    void placePicture();
    void moveSplitter(bool across, int by);
    LRESULT scrollBy(int bar, WPARAM request);
    // The ticked language's texts on the form and its menus.
    void applyCaptions();
    void enableReceiptActions(bool enable);
    void stretchPicture();
    // No picture shown: the listing starts without one.
    void clearPicture();
    // Renders one receipt's bytes (a dropped file), as the selection does.
    void renderFile(const std::string& path);
    void setStatus(const std::u16string& text);
    HWND control(UINT id) const { return ::GetDlgItem(m_hWnd, static_cast<int>(id)); }

    StartUp& m_startUp;
    std::string m_programFolder;
    std::unique_ptr<CReceiptRenderLib> m_renderer;
    std::unique_ptr<CReceiptRenderLibData> m_data;
    ViewerSettings m_settings;
    UiLanguage m_language = UiLanguage::English;
    std::string m_fontType;   // the ticked language's font type
    std::vector<ReceiptItem> m_items;
    Date m_first{2000, 1, 1}, m_last{2000, 1, 1};
    CListCtrl m_list;
    CWnd m_scrollBox;
    int m_leftWidth = kLeftPanelWidth;
    int m_calendarHeight = kCalendarHeight;
    HBITMAP m_picture = nullptr;   // stretched to the zoom
    std::optional<plat::gdi::Dib> m_natural;
    int m_naturalWidth = 0, m_naturalHeight = 0;
    int m_zoom = 100;
    CImageList m_toolImages;
    std::string m_droppedFile;
    CJournalCmdLib m_journal;
    CRasterToneLib m_raster;
    Report* m_report = nullptr;   // report mode
    bool m_renderBusy = false;
    bool m_renderDone = false;
    bool m_searchedMode = false;
    bool m_memoShown = true;
    int m_renders = 0;
    std::u16string m_memoText;
    std::vector<OptionRow> m_optionRows;
};

}   // namespace journalviewer
