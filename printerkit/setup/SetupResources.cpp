/*
 * Builds the dialog templates of the setup pages and of the interactive health check, and
 * registers them together with the module's strings. Small helpers each fill one DialogItem, one
 * function per dialog places the items, and page gives the setup pages their common size, font and
 * style. The constructor of kResources takes all of it when the module's static objects are built,
 * so a template or string left out of its lists is not registered here. loadText reads the strings
 * back through the same module handle.
 */
#include "printerkit/setup/SetupResources.h"

#include "platform/ui/Afx.h"

namespace printerkit::setup {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

// In dialog units, which scale with the dialog's font. Each page layout has to end inside 330 by
// 150; the widest ones now end at 246 (a group box at 6, 240 wide).
constexpr int kPageWidth = 330, kPageHeight = 150;

// The order of items is kept and matters: it is the Tab order of the page, and it decides which
// radio buttons form a group.
DialogTemplate page(UINT id, const char16_t* caption, std::vector<DialogItem> items)
{
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.fontName = u"MS Sans Serif";
    t.cx = kPageWidth;
    t.cy = kPageHeight;
    // WS_CHILD and DS_CONTROL let the page sit inside the sheet with its controls in the sheet's
    // Tab order. DS_SETFONT says that the template names a font, so it belongs with fontName.
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    t.items = std::move(items);
    return t;
}

// Many labels of a page share IDC_STATIC, so GetDlgItem cannot pick out a particular one. A label
// that a page has to disable or hide needs an id of its own, such as IDC_REC_CHARS_LABEL.
DialogItem label(const char16_t* text, int x, int y, int cx, int id = IDC_STATIC)
{
    return DialogItem{id, ControlKind::Static, text, x, y, cx, 8};
}

// One line of text fits the default height of 10. A longer text needs both a larger cy and
// BS_MULTILINE, as IDC_SEND_SYNC has; height alone would not wrap it.
DialogItem check(int id, const char16_t* text, int x, int y, int cx, int cy = 10, DWORD style = 0)
{
    return DialogItem{id, ControlKind::CheckBox, text, x, y, cx, cy, style};
}

// The height of 80 covers the opened drop-down list, not the closed box, which is why the
// Gradation list at y 118 may reach 198 on a page 150 high.
DialogItem list(int id, int x, int y, int cx)
{
    return DialogItem{id, ControlKind::ComboBox, u"", x, y, cx, 80};
}

DialogItem edit(int id, int x, int y, int cx, DWORD style = 0)
{
    return DialogItem{id, ControlKind::Edit, u"", x, y, cx, 14, style};
}

// A group box is a frame with a caption. The controls drawn inside it are its siblings, so hiding
// the box does not hide them.
DialogItem group(const char16_t* text, int x, int y, int cx, int cy, int id = IDC_STATIC)
{
    return DialogItem{id, ControlKind::GroupBox, text, x, y, cx, cy};
}

DialogTemplate general()
{
    return page(IDD_GENERAL, u"General",
                {check(IDC_PANEL, u"Disable panel buttons", 10, 10, 200),
                 check(IDC_SEND_SYNC, u"Assume print complete when data output finishes", 10, 26, 200, 20,
                       BS_MULTILINE),
                 check(IDC_ERROR_CODES, u"Homogenize Error Codes", 10, 50, 200),
                 check(IDC_FIRM_VERSION, u"Ignore firmware version check", 10, 66, 200),
                 label(u"Output complete timeout [s]", 10, 88, 110), edit(IDC_PRINT_TIMEOUT, 124, 86, 40)});
}

DialogTemplate options()
{
    return page(IDD_OPTIONS, u"Options",
                {check(IDC_OPTION1, u"Check1", 10, 10, 220), check(IDC_OPTION2, u"Check2", 10, 28, 220),
                 check(IDC_OPTION3, u"Check3", 10, 46, 220)});
}

DialogTemplate paper()
{
    // The heading names the parts of a width entry in the order in which paperText of the station
    // store writes them, for example "80.0[mm] : 512[dot] : 42,56".
    return page(IDD_PAPER, u"Paper",
                {label(u"Paper Type", 10, 10, 200), list(IDC_PAPER_TYPE, 10, 22, 120),
                 label(u"Paper Width[mm] : LineWidth[dot] : LineCharsList", 10, 46, 230),
                 list(IDC_PAPER_WIDTH, 10, 58, 230)});
}

DialogTemplate bitmap()
{
    // check has no parameter for notStyle, so the item is made first and changed before it enters
    // the list. Without WS_VISIBLE the box starts hidden, and its row at y 26 stays blank between
    // Download and NVRAM.
    DialogItem raster = check(IDC_BMP_RASTER, u"Raster", 10, 26, 80);
    raster.notStyle = WS_VISIBLE;
    return page(IDD_BITMAP, u"Bitmap",
                {check(IDC_BMP_DOWNLOAD, u"Download", 10, 10, 80), raster,
                 check(IDC_BMP_NVRAM, u"NVRAM", 10, 42, 80),
                 DialogItem{IDC_LOGOTOOL, ControlKind::PushButton, u"&LogoTool...", 10, 64, 70, 14}});
}

DialogTemplate colorBitmap()
{
    // The Gradation frame, label and list each have an id, so a page can hide or disable the whole
    // block. The frames and labels of the other two blocks share IDC_STATIC.
    return page(IDD_COLOR_BITMAP, u"Color Bitmap",
                {group(u"Halftone", 6, 4, 240, 52), label(u"Method", 12, 18, 50),
                 list(IDC_HALFTONE, 64, 16, 110), label(u"Brightness", 12, 38, 50),
                 label(u"Light", 64, 38, 24),
                 DialogItem{IDC_BRIGHTNESS, ControlKind::Slider, u"", 88, 34, 110, 16},
                 label(u"Dark", 202, 38, 24), group(u"Color", 6, 60, 240, 44), label(u"Primary", 12, 74, 50),
                 list(IDC_PRIMARY, 64, 72, 80), label(u"Secondary", 12, 90, 50),
                 list(IDC_SECONDARY, 64, 88, 80), group(u"Gradation", 6, 108, 240, 28, IDC_GRADATION_GROUP),
                 label(u"Method", 12, 120, 50, IDC_GRADATION_LABEL), list(IDC_GRADATION, 64, 118, 110)});
}

DialogTemplate statusLog()
{
    return page(IDD_STATUS_LOG, u"Status Log",
                {group(u"Log Information", 6, 4, 240, 32), check(IDC_LOG_ERROR, u"ERROR", 14, 18, 60),
                 check(IDC_LOG_OFFLINE, u"OFFLINE", 90, 18, 60),
                 label(u"Log filename (full path name)", 10, 44, 200), edit(IDC_LOG_FILE, 10, 56, 206),
                 DialogItem{IDC_LOG_BROWSE, ControlKind::PushButton, u"...", 220, 56, 24, 14},
                 label(u"Maximum file size [KB]", 10, 80, 100), edit(IDC_LOG_MAX, 112, 78, 40, ES_NUMBER)});
}

DialogTemplate printingProperties()
{
    // The slip settings stand in two columns, Face at x 124 and Back at x 188, which share the row
    // labels at y 62 and 80. Labels and frames have ids here, so a station's rows can be switched
    // off with their texts.
    return page(IDD_PRINTING_PROPERTIES, u"Printing Properties",
                {label(u"Receipt Characters per Line", 10, 10, 110, IDC_REC_CHARS_LABEL),
                 list(IDC_REC_LINE_CHARS, 124, 8, 60),
                 label(u"Receipt Line Spacing [dots]", 10, 28, 110, IDC_REC_SPACING_LABEL),
                 edit(IDC_REC_SPACING, 124, 26, 40, ES_NUMBER),
                 label(u"Slip Characters per Line", 10, 62, 110, IDC_SLP_CHARS_LABEL),
                 label(u"Slip Line Spacing [dots]", 10, 80, 110, IDC_SLP_SPACING_LABEL),
                 group(u"Face", 120, 48, 60, 52, IDC_FACE_GROUP), list(IDC_SLP_LINE_CHARS, 124, 60, 52),
                 edit(IDC_SLP_SPACING, 124, 78, 40, ES_NUMBER),
                 group(u"Back", 184, 48, 60, 52, IDC_BACK_GROUP), list(IDC_SLP2_LINE_CHARS, 188, 60, 52),
                 edit(IDC_SLP2_SPACING, 188, 78, 40, ES_NUMBER),
                 label(u"CharacterSet [CodePage Number]", 10, 112, 110, IDC_CHARACTER_SET_LABEL),
                 list(IDC_CHARACTER_SET, 124, 110, 60)});
}

DialogTemplate slip()
{
    // Both parts of the interval row are built apart because both start without WS_VISIBLE. The
    // edit still exists in the page, so GetDlgItem finds it.
    DialogItem interval = label(u"Insertion interval time [ms]", 10, 100, 110);
    interval.notStyle = WS_VISIBLE;
    DialogItem intervalEdit = edit(IDC_INSERT_TIME, 124, 98, 40);
    intervalEdit.notStyle = WS_VISIBLE;
    return page(IDD_SLIP, u"Slip",
                {label(u"Removal feed length [line]", 10, 12, 110), edit(IDC_REMOVE_LEN, 124, 10, 40),
                 check(IDC_REVERSE_REMOVE, u"Reverse feed removal", 10, 30, 200),
                 check(IDC_LED_CONTROL, u"Blink LED with BeginInsertion", 10, 46, 200),
                 check(IDC_ENDORSE_FONT, u"EndorseMultiFont", 10, 62, 200),
                 label(u"Paper Type", 10, 82, 60, IDC_SLIP_PAPER_LABEL),
                 list(IDC_SLIP_PAPER_TYPE, 124, 80, 80), interval, intervalEdit});
}

DialogTemplate defaultValue()
{
    // The check boxes step by 14 units and the last, at y 132, ends at 142. One more at 146 would
    // end at 156, past the page height of 150.
    return page(IDD_DEFAULT_VALUE, u"Default Value",
                {label(u"Multilingual font", 10, 10, 110), list(IDC_MULTILINGUAL_FONT, 124, 8, 120),
                 label(u"Slip font size type", 10, 26, 110), list(IDC_SLP_FONT_SIZE, 124, 24, 120),
                 label(u"Receipt font size type", 10, 42, 110), list(IDC_REC_FONT_SIZE, 124, 40, 120),
                 label(u"Receipt paper layout type", 10, 58, 110), list(IDC_REC_PAPER_LAYOUT, 124, 56, 120),
                 check(IDC_PEELER, u"Peeler installation", 10, 76, 150),
                 check(IDC_ENDORSEMENT, u"Endorsement installation", 10, 90, 150),
                 check(IDC_AUTO_CUTTER, u"Auto cutter installation", 10, 104, 150),
                 check(IDC_OCRB_FONT, u"OCR-B font installation", 10, 118, 150),
                 check(IDC_N124_COMPATIBLE, u"N124 compatible ", 10, 132, 150)});
}

DialogTemplate gbMode()
{
    return page(IDD_GB_MODE, u"GB Mode", {label(u"GB Mode", 10, 12, 60), list(IDC_GB_MODE, 74, 10, 140)});
}

DialogTemplate multiBytePrint()
{
    // WS_GROUP on the first radio button starts the group and the second joins it by not having
    // the flag. With the flag on both, each would be a group of its own.
    return page(
        IDD_MULTI_BYTE_PRINT, u"Multi-byte Character Print",
        {check(IDC_AVOID_MULTI_BYTE, u"Avoid setting printing method of multi-byte character", 10, 10, 220,
               20, BS_MULTILINE),
         DialogItem{IDC_UNIDIRECTIONAL, ControlKind::RadioButton, u"Unidirectional Print", 20, 36, 150, 10,
                    WS_GROUP},
         DialogItem{IDC_BIDIRECTIONAL, ControlKind::RadioButton, u"Bi-directional Print", 20, 52, 150, 10}});
}

DialogTemplate specialFont()
{
    return page(IDD_SPECIAL_FONT, u"Special Font", {check(IDC_SPECIAL_FONT, u"Special Font", 10, 10, 150)});
}

DialogTemplate f47PrintingProperties()
{
    return page(IDD_F47_PRINTING_PROPERTIES, u"Printing Properties",
                {label(u"Receipt Characters per Line (Font Size)", 10, 12, 150, IDC_F47_CHARS_LABEL),
                 list(IDC_F47_LINE_CHARS, 164, 10, 80),
                 label(u"Receipt Line Spacing [dots]", 10, 32, 150, IDC_F47_SPACING_LABEL),
                 edit(IDC_F47_SPACING, 164, 30, 40, ES_NUMBER),
                 label(u"CharacterSet [CodePage Number]", 10, 52, 150, IDC_F47_CHARACTER_SET_LABEL),
                 list(IDC_F47_CHARACTER_SET, 164, 50, 80)});
}

DialogTemplate v13Paper()
{
    // IDC_PAPER_TYPE is used again here, since an id has to be unique within one dialog only. The
    // width is a number edit with an id of its own, so code that fills IDC_PAPER_WIDTH as a list
    // finds nothing on this page.
    return page(IDD_V13_PAPER, u"Paper",
                {label(u"Paper Type", 10, 10, 200), list(IDC_PAPER_TYPE, 10, 22, 120),
                 label(u"Paper Width[mm]", 10, 46, 120), edit(IDC_V13_PAPER_WIDTH, 10, 58, 40, ES_NUMBER)});
}

DialogTemplate linerFreeOptions()
{
    // The group binds by template order (0 Default ... 4 44 characters); the page shows it the other
    // way up.
    auto radio = [](int id, const char16_t* text, int y, DWORD style = 0) {
        return DialogItem{id, ControlKind::RadioButton, text, 20, y, 160, 10, style};
    };
    // WS_GROUP has to stay on the first button of the list. y falls from 80 to 16 while the index
    // rises from 0 to 4, so a button put between two others would shift the index of those after
    // it.
    return page(IDD_V13_LINER_FREE_OPTIONS, u"Options",
                {group(u"Characters per line", 6, 4, 200, 92),
                 radio(IDC_COLUMN_DEFAULT, u"Default", 80, WS_GROUP),
                 radio(IDC_COLUMN_AUTOSCALING, u"AutoScaling mode", 64),
                 radio(IDC_COLUMN_30, u"30 characters per line", 48),
                 radio(IDC_COLUMN_42, u"42 characters per line", 32),
                 radio(IDC_COLUMN_44, u"44 characters per line", 16)});
}

DialogTemplate linerFreePaper()
{
    return page(IDD_V13_LINER_FREE_PAPER, u"Paper",
                {label(u"Paper Type", 10, 10, 200), list(IDC_PAPER_TYPE, 10, 22, 120),
                 label(u"Paper Width[mm] : LineWidth[dot]", 10, 46, 230),
                 list(IDC_PAPER_WIDTH, 10, 58, 230)});
}

// Does not go through page: this is a dialog of its own and not a child of the sheet, so it sets
// its own size and leaves style at the DialogTemplate default.
DialogTemplate checkHealthInteractive()
{
    DialogTemplate t;
    t.id = IDD_CHECKHEALTH_INTERACTIVE;
    t.caption = u"POS Printer Check Health Interactive";
    t.fontName = u"MS Sans Serif";
    t.cx = 230;
    t.cy = 110;
    // Cancel is in the template under IDCANCEL but starts hidden. The visible Close button has
    // IDOK, and Start carries BS_DEFPUSHBUTTON, so Enter in the dialog means Start and not Close.
    DialogItem cancel{IDCANCEL, ControlKind::PushButton, u"Cancel", 170, 92, 50, 14};
    cancel.notStyle = WS_VISIBLE;
    t.items = {
        label(u"Push the [Start] button to start the CheckHealth method.", 8, 8, 214),
        group(u"Station", 8, 22, 150, 28),
        DialogItem{IDC_HC_RECEIPT, ControlKind::RadioButton, u"&Receipt", 14, 34, 44, 10, WS_GROUP},
        DialogItem{IDC_HC_JOURNAL, ControlKind::RadioButton, u"&Journal", 62, 34, 44, 10},
        DialogItem{IDC_HC_SLIP, ControlKind::RadioButton, u"S&lip", 110, 34, 40, 10},
        DialogItem{IDC_HC_START, ControlKind::PushButton, u"&Start", 170, 24, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDOK, ControlKind::PushButton, u"&Close", 170, 42, 50, 14},
        cancel,
        label(u"Result", 8, 58, 60),
        DialogItem{IDC_HC_RESULT, ControlKind::Edit, u"", 8, 70, 214, 14, ES_READONLY},
    };
    return t;
}

// A new page needs its function called in this list as well as written above. Several ids carry
// the same text, such as "Normal" for the paper, slip and gradation lists, so one list can be
// reworded without touching the others.
const plat::ui::ResourceRegistration
    kResources(plat::ui::thisModule(),
               {general(), options(), paper(), slip(), bitmap(), colorBitmap(), statusLog(), defaultValue(),
                printingProperties(), gbMode(), multiBytePrint(), specialFont(), f47PrintingProperties(),
                v13Paper(), linerFreeOptions(), linerFreePaper(), checkHealthInteractive()},
               {
                   {IDS_SHEET_CAPTION, u"Device Specific Settings"},
                   {IDS_REGISTRY_KEY_NOT_FOUND, u"Registry key not found."},
                   {IDS_REGISTRY_VALUE_NOT_FOUND, u"Registry value not found."},
                   {IDS_REGISTRY_VALUE_INVALID, u"Registry value invalid."},
                   {IDS_OUT_OF_RESOURCES, u"Insufficient memory or resources."},
                   {IDS_BAD_EXE_FORMAT, u"Invalid .EXE file format (non-Win32 .EXE or error in .EXE image)."},
                   {IDS_FILE_NOT_FOUND, u"The specified file was not found."},
                   {IDS_PATH_NOT_FOUND, u"The specified path was not found."},
                   {IDS_INVALID_FILE_PATH, u"The file path is invalid."},
                   {IDS_PAPER_NORMAL, u"Normal"},
                   {IDS_PAPER_TWO_COLOR, u"2 Color Thermal"},
                   {IDS_PAPER_LABEL, u"Label"},
                   {IDS_PAPER_THICK, u"Thick"},
                   {IDS_HCHECK_CANCELED, u"Interactive HCheck: Canceled"},
                   {IDS_HCHECK_COMPLETE, u"Interactive HCheck: Complete"},
                   {IDS_INSERT_SLIP, u"Please insert a slip."},
                   {IDS_REMOVE_SLIP, u"Please remove the slip."},
                   {IDS_SETTINGS_NOT_SAVED,
                    u"The settings could not be saved: the device's registry key cannot be written "
                    u"(administrator rights "
                    u"are needed)."},
                   {IDS_PAPER_TACKPAD, u"Tackpad"},
                   {IDS_GRADATION_NORMAL, u"Normal"},
                   {IDS_GRADATION_MULTI_TONE, u"Multi-tone"},
                   {IDS_INSTALL_UTILITY, u"Please install the specific utility for each device."},
                   {IDS_SLIP_PAPER_NORMAL, u"Normal"},
                   {IDS_SLIP_PAPER_COPY, u"Copy"},
                   {IDS_V13_PAPER_NORMAL, u"Normal"},
                   {IDS_V13_PAPER_TWO_COLOR, u"2 Color Thermal"},
                   {IDS_V13_PAPER_LABEL, u"Label"},
                   {IDS_V13_PAPER_THICK, u"Thick"},
                   {IDS_LINER_FREE_PAPER_NORMAL, u"Normal"},
                   {IDS_LINER_FREE_PAPER_TWO_COLOR, u"2 Color Thermal"},
                   {IDS_LINER_FREE_PAPER_LABEL, u"Label"},
                   {IDS_LINER_FREE_PAPER_THICK, u"Thick"},
                   {IDS_GB18030_MODE, u"GB18030 mode"},
                   {IDS_GB2312_MODE, u"Compatible GB2312 mode"},
               });

}   // namespace

// Answers a copy that the caller may keep or change. An id that is not registered gives an empty
// string and no error, so a forgotten entry shows up as blank text.
std::u16string loadText(UINT id)
{
    const std::u16string* s = plat::ui::findStringIn(plat::ui::thisModule(), id);
    return s ? *s : std::u16string();
}

}   // namespace printerkit::setup
