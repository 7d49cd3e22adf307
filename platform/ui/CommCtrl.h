// The standard controls: window class names, styles, messages, notification codes and the
// records they carry. Standard values, so that numbers in the system's tables mean the same here.
#pragma once

#include "platform/base/Types.h"
#include "platform/base/WallClock.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/Messages.h"

// ---- Window classes ----
#define WC_BUTTONW u"Button"
#define WC_EDITW u"Edit"
#define WC_STATICW u"Static"
#define WC_COMBOBOXW u"ComboBox"
#define WC_LISTBOXW u"ListBox"
#define WC_LISTVIEWW u"SysListView32"
#define WC_TREEVIEWW u"SysTreeView32"
#define WC_IPADDRESSW u"SysIPAddress32"
#define WC_TABCONTROLW u"SysTabControl32"
#define PROGRESS_CLASSW u"msctls_progress32"
#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define UPDOWN_CLASSW u"msctls_updown32"
#define DATETIMEPICK_CLASSW u"SysDateTimePick32"
#define ANIMATE_CLASSW u"SysAnimate32"
// The class name of dialog windows themselves; the leading # belongs to the string.
#define WC_DIALOGW u"#32770"
#define STATUSCLASSNAMEW u"msctls_statusbar32"
#define MONTHCAL_CLASSW u"SysMonthCal32"

// An image list (ImageList.h).
struct IMAGELIST_;
using HIMAGELIST = IMAGELIST_*;

// A colour made of red, green and blue leaves the top byte 0. These two set it to 0xFF, so they
// can't be mistaken for a real colour and must be checked for before painting.
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;


// ---- Buttons ----
constexpr DWORD BS_PUSHBUTTON = 0x0;
// The button kinds up to BS_OWNERDRAW are numbers, not flags. BS_AUTORADIOBUTTON is 9, which
// contains the bit of BS_DEFPUSHBUTTON, so mask with BS_TYPEMASK and compare for equality.
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_USERBUTTON = 0x8;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
// From here on the styles are single bits above the mask and can be combined with one kind.
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr DWORD BS_BITMAP = 0x80;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
// Unlike the check states 0 to 2, which exclude one another, this and BST_FOCUS are bits added to
// them in a BM_GETSTATE answer: 5 is checked and pushed.
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;
// Numbers from WM_USER up are private to a window class and repeat in this header: WM_USER + 1 is
// also PBM_SETRANGE, TBM_GETRANGEMIN, TB_ENABLEBUTTON and SPM_GETMOVE. The class of the receiving
// window decides the meaning, so a message sent to the wrong window is taken for another one.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of the DM_GETDEFID answer, with the id in the low word, so that "no
// default button" differs from an id of 0.
constexpr WORD DC_HASDEFID = 0x534B;

// ---- Statics ----
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKRECT = 0x4;
constexpr DWORD SS_WHITERECT = 0x6;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
// The static kinds are numbers within these five bits: SS_BITMAP, 0xE, contains the bits of
// SS_RIGHT. Compare the masked value; the styles from 0x100 up are flags.
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
// The image kind passed in wParam of STM_SETIMAGE and BM_SETIMAGE, telling which type of handle
// lParam carries.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;

// ---- Edits ----
constexpr DWORD ES_LEFT = 0x0;
// Alignment takes the two lowest bits, with left as 0, so left can't be found by testing a bit.
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_UPPERCASE = 0x8;
constexpr DWORD ES_LOWERCASE = 0x10;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_NOHIDESEL = 0x100;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// The same number as EM_LIMITTEXT under a second name; a switch can have a case for only one of
// them.
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// ---- Combo boxes ----
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so testing either bit also matches a drop-down list. Compare
// the lowest two bits as a number.
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
// Copies the text into the caller's buffer without being told its size. Ask CB_GETLBTEXTLEN first
// and allow one unit more for the terminator.
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_OKAY = 0;
// Indexes start at 0, so a result is tested against -1 and not for being zero. Item data of -1
// looks the same as this error.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// ---- List boxes ----
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD LBS_MULTIPLESEL = 0x8;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD LBS_HASSTRINGS = 0x40;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
constexpr DWORD LBS_EXTENDEDSEL = 0x800;
// The low bits are LBS_NOTIFY | LBS_SORT, 0x3. The upper part, 0x00A00000, is WS_BORDER,
// 0x00800000, plus WS_VSCROLL, 0x00200000.
constexpr DWORD LBS_STANDARD = 0x00A00003;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
// Like CB_GETLBTEXT, this has no size parameter; LB_GETTEXTLEN gives the room needed, without the
// terminator.
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;

// ---- List views ----
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
// The four views are the values 0 to 3 in these bits. LVS_LIST is 3 and so contains the bit of
// LVS_REPORT.
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_SORTASCENDING = 0x10;
constexpr DWORD LVS_SORTDESCENDING = 0x20;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// The LVS_EX_ values are a separate set, applied with LVM_SETEXTENDEDLISTVIEWSTYLE. They overlap
// the window styles: LVS_EX_CHECKBOXES and LVS_SINGLESEL are both 0x4, so one put in the wrong
// place turns on something else.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x10000;
// The base is shared with DTM_FIRST and MCM_FIRST: 0x1001 is LVM_SETBKCOLOR for a list view,
// DTM_GETSYSTEMTIME for a date picker and MCM_GETCURSEL for a month calendar.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;   // wParam LVSIL_*, lParam the HIMAGELIST (ImageList.h)
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
// Set in LVITEMW::mask to say which fields count. A field whose bit is missing is ignored,
// whatever it holds.
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
constexpr UINT LVIF_INDENT = 0x10;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIS_CUT = 0x4;
constexpr UINT LVIS_DROPHILITED = 0x8;
// Four bits of the item state hold a number, the state image index, and not four flags.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Moves a state image index into those bits: 1 becomes 0x1000 and 2 becomes 0x2000, by convention
// the unchecked and the checked box. Indexes above 15 fall outside LVIS_STATEIMAGEMASK.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
// Rectangle kinds of LVM_GETSUBITEMRECT and hit-test results of LVM_SUBITEMHITTEST.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_LABEL = 2;
constexpr UINT LVHT_NOWHERE = 0x1;
constexpr UINT LVHT_ONITEMLABEL = 0x4;
// 0xE is 0x2 | 0x4 | 0x8, so it includes LVHT_ONITEMLABEL. Test with & to accept a hit on any part
// of the item.
constexpr UINT LVHT_ONITEM = 0xE;
// The caller fills in pt, in client coordinates; the remaining fields take the answer.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
    int iGroup;
};
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
// Says which fields of LVCOLUMNW count. The bits are numbered differently from LVIF_: text is 0x4
// here and 0x1 there.
constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr UINT LVCF_SUBITEM = 0x8;
constexpr UINT LVCF_IMAGE = 0x10;
constexpr UINT LVCF_ORDER = 0x20;
constexpr int LVCFMT_LEFT = 0x0;
constexpr int LVCFMT_RIGHT = 0x1;
constexpr int LVCFMT_CENTER = 0x2;
// The alignments are values in two bits; mask before comparing, since left is 0.
constexpr int LVCFMT_JUSTIFYMASK = 0x3;
constexpr UINT LVFI_PARAM = 0x1;
constexpr UINT LVFI_STRING = 0x2;
// Negative widths are requests to measure, not pixels: -1 fits the items and -2 takes the header
// text into account too.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
// A pointer value that means "ask the parent for the text". It must be compared before pszText is
// read, since nothing lies at that address. It is a macro because reinterpret_cast is not allowed
// in a constant expression.
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<std::intptr_t>(-1)))

// One record for setting and for getting. When setting, pszText is the text; when getting, the
// caller points it at a buffer of cchTextMax units. stateMask names the state bits that are to
// change or be read.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEM = LVITEMW;
// As with items, mask picks the fields, and reading the text needs a caller's buffer with its size
// in cchTextMax.
struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LVCOLUMN = LVCOLUMNW;
// flags decides the key: psz with LVFI_STRING, lParam with LVFI_PARAM.
struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
// hdr comes first so that the NMHDR pointer of a WM_NOTIFY can be cast to this type once its code
// is known. The order must stay; the same holds for the other NM records here.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// Repeats the fields of NMLISTVIEW in the same order and adds uKeyFlags at the end.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
// Notification codes are negative numbers kept in an unsigned type: 0u - 100u wraps to 0xFFFFFF9C,
// which is -100 as an int. Later codes count downwards, so LVN_ITEMCHANGED is -101. Compare them
// as UINT to avoid mixing signs.
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_BEGINSCROLL = LVN_FIRST - 80;
constexpr UINT LVN_ENDSCROLL = LVN_FIRST - 81;
// Header notifications, sent by a list view's header to the list view's parent.
constexpr UINT HDN_FIRST = 0u - 300u;
// Comes to -326.
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;

// ---- Tree views ----
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
// Handles that are markers and not items. -0x10000 has the low 32 bits 0xFFFF0000, and the three
// below follow as 0xFFFF0001 to 0xFFFF0003. Going through intptr_t extends the sign to the full
// pointer width. Root serves as a parent, the others as places to insert.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD)))
constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_EDITLABELS = 0x8;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
constexpr DWORD TVS_NOTOOLTIPS = 0x80;
constexpr DWORD TVS_CHECKBOXES = 0x100;
constexpr DWORD TVS_TRACKSELECT = 0x200;
constexpr DWORD TVS_SINGLEEXPAND = 0x400;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr UINT TVM_FIRST = 0x1100;
// An item's children are deleted with it, so handles kept to them are no longer valid either.
constexpr UINT TVM_DELETEITEM = TVM_FIRST + 1;
constexpr UINT TVM_EXPAND = TVM_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TVM_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TVM_FIRST + 5;
constexpr UINT TVM_GETINDENT = TVM_FIRST + 6;
constexpr UINT TVM_SETINDENT = TVM_FIRST + 7;
constexpr UINT TVM_SETIMAGELIST = TVM_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TVM_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TVM_FIRST + 11;
constexpr UINT TVM_ENSUREVISIBLE = TVM_FIRST + 20;
constexpr UINT TVM_SETITEMHEIGHT = TVM_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TVM_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TVM_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TVM_FIRST + 30;
constexpr UINT TVM_GETITEMSTATE = TVM_FIRST + 39;
constexpr UINT TVM_INSERTITEMW = TVM_FIRST + 50;
constexpr UINT TVM_GETITEMW = TVM_FIRST + 62;
constexpr UINT TVM_SETITEMW = TVM_FIRST + 63;
constexpr UINT TVM_SETEXTENDEDSTYLE = TVM_FIRST + 44;
constexpr UINT TVM_HITTEST = TVM_FIRST + 17;
// Where a point lies: on an item's row (TVHT_ONITEM), or nowhere (TVHT_NOWHERE).
constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMICON = 0x2;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
// Adds up to 0x46: icon, label and the state image bit 0x40.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | 0x40;
// Not part of TVHT_ONITEM, so a point to the right of the label fails a test with that mask and
// needs this bit as well.
constexpr UINT TVHT_ONITEMRIGHT = 0x20;
// pt goes in; flags and hItem come back, with hItem null when no item is hit.
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
// Equals TVE_COLLAPSE | TVE_EXPAND, so actions are compared as numbers. A test for the expand bit
// would also match a toggle.
constexpr UINT TVE_TOGGLE = 0x3;
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_DROPHILITE = 0x8;
// The selected item, both when asked for with TVM_GETNEXTITEM and when set with TVM_SELECTITEM.
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVIF_TEXT = 0x1;
constexpr UINT TVIF_IMAGE = 0x2;
constexpr UINT TVIF_PARAM = 0x4;
constexpr UINT TVIF_STATE = 0x8;
// Marks hItem as valid in a TVITEMW; the bit value is LVIF_INDENT in a list view, so the two sets
// must not be mixed.
constexpr UINT TVIF_HANDLE = 0x10;
constexpr UINT TVIF_SELECTEDIMAGE = 0x20;
constexpr UINT TVIF_CHILDREN = 0x40;
constexpr UINT TVIS_SELECTED = 0x2;
constexpr UINT TVIS_CUT = 0x4;
constexpr UINT TVIS_DROPHILITED = 0x8;
constexpr UINT TVIS_BOLD = 0x10;
constexpr UINT TVIS_EXPANDED = 0x20;
constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;
// Works like LVITEMW but names its item by handle instead of by row and column. iSelectedImage is
// the picture shown while the item is selected.
struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;
// hParent is an item or TVI_ROOT; hInsertAfter is a child of that parent or one of the other TVI_
// markers.
struct TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
// Carries two item records, so a selection change can report the item left and the item entered.
// The masks and the notification decide which fields hold something; read the text only where it
// is known to be supplied.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
// Wraps to -400, clear of the list view's codes, so one WM_NOTIFY handler can tell the two apart
// by code.
constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
// Names without the suffix for the same values; use one of each pair in a switch.
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMW;

// ---- Custom draw ----
constexpr DWORD CDDS_PREPAINT = 0x1;
constexpr DWORD CDDS_POSTPAINT = 0x2;
constexpr DWORD CDDS_ITEM = 0x10000;
// 0x10001. A stage is a combination and is compared whole: testing only CDDS_PREPAINT would also
// match the start of the entire control.
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
// Added to an item stage: a cell about to be drawn is CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0x30001.
constexpr DWORD CDDS_SUBITEM = 0x20000;
constexpr LRESULT CDRF_DODEFAULT = 0x0;
constexpr LRESULT CDRF_NEWFONT = 0x2;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x4;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
// The same value as CDRF_NOTIFYITEMDRAW. The stage it answers gives the meaning: returned for the
// control it asks for items, returned for an item it asks for cells.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
constexpr UINT CDIS_SELECTED = 0x1;
constexpr UINT CDIS_GRAYED = 0x2;
constexpr UINT CDIS_DISABLED = 0x4;
constexpr UINT CDIS_CHECKED = 0x8;
constexpr UINT CDIS_FOCUS = 0x10;
constexpr UINT CDIS_HOT = 0x40;
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
// Begins with the general record, so a handler can read the stage through NMCUSTOMDRAW and then
// cast to this type. The handler writes the colours back for the control to draw with.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iLevel;
};

// ---- Owner draw ----
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x1;
// These bits say why drawing is asked for; the ODS_ bits say how the item looks now. ODS_SELECTED
// and ODA_DRAWENTIRE are both 1, so keep itemAction and itemState apart.
constexpr UINT ODA_SELECT = 0x2;
constexpr UINT ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_GRAYED = 0x2;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_CHECKED = 0x8;
constexpr UINT ODS_FOCUS = 0x10;
// Draw inside rcItem on hDC. itemID is unsigned, so the -1 of an empty list appears as 0xFFFFFFFF
// and must be ruled out before it is used as an index.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// The handler answers by writing itemHeight, and itemWidth where it matters, into the record.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- IP-address field ----
constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101;
constexpr UINT IPM_GETADDRESS = WM_USER + 102;
constexpr UINT IPM_SETRANGE = WM_USER + 103;
constexpr UINT IPM_SETFOCUS = WM_USER + 104;
constexpr UINT IPM_ISBLANK = WM_USER + 105;
// Wraps to -860, and the one code after it is the base itself.
constexpr UINT IPN_FIRST = 0u - 860u;
constexpr UINT IPN_FIELDCHANGED = IPN_FIRST - 0;
struct NMIPADDRESS {
    NMHDR hdr;
    int iField;
    int iValue;
};
using LPNMIPADDRESS = NMIPADDRESS*;
constexpr DWORD MAKEIPADDRESS(BYTE b1, BYTE b2, BYTE b3, BYTE b4)
{
    // Each byte is widened to DWORD before the shift; as an int, a first byte of 128 or more would
    // be shifted into the sign bit. 192, 168, 1, 10 gives 0xC0A8010A, the first field on top
    // whatever the machine's byte order.
    return (static_cast<DWORD>(b1) << 24) | (static_cast<DWORD>(b2) << 16) | (static_cast<DWORD>(b3) << 8) |
        b4;
}
constexpr LPARAM MAKEIPRANGE(BYTE low, BYTE high)
{
    // The upper limit goes into the high byte: 10 to 200 gives 0xC80A.
    return static_cast<LPARAM>((static_cast<WORD>(high) << 8) + low);
}
// These four undo MAKEIPADDRESS: 0xC0A8010A shifted right by 24 leaves 0xC0, which is 192.
constexpr BYTE FIRST_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 24) & 0xFF); }
constexpr BYTE SECOND_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 16) & 0xFF); }
constexpr BYTE THIRD_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 8) & 0xFF); }
constexpr BYTE FOURTH_IPADDRESS(DWORD x) { return static_cast<BYTE>(x & 0xFF); }

// ---- Progress bar ----
constexpr DWORD PBS_SMOOTH = 0x1;
constexpr DWORD PBS_VERTICAL = 0x4;
constexpr DWORD PBS_MARQUEE = 0x8;
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
// Takes the limits in wParam and lParam as full integers, where PBM_SETRANGE packs both into
// 16-bit halves of lParam.
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;
struct PBRANGE {
    int iLow;
    int iHigh;
};

// ---- Slider (trackbar) ----
constexpr DWORD TBS_AUTOTICKS = 0x1;
constexpr DWORD TBS_VERT = 0x2;
// Zero, so a horizontal slider is recognised by the absence of TBS_VERT.
constexpr DWORD TBS_HORZ = 0x0;
constexpr DWORD TBS_NOTICKS = 0x10;
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
// What the user did to a slider, received in the low word of wParam of WM_HSCROLL or WM_VSCROLL.
// The prefix is shared with the tool bar messages further down, which are numbers from WM_USER up.
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;
// The scroll bar's names for the values of TB_THUMBPOSITION and TB_ENDTRACK. The status bar
// messages below use the same prefix for something else.
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_ENDSCROLL = 8;

// ---- Up-down ----
constexpr DWORD UDS_WRAP = 0x1;
constexpr DWORD UDS_SETBUDDYINT = 0x2;
constexpr DWORD UDS_ALIGNRIGHT = 0x4;
constexpr DWORD UDS_ALIGNLEFT = 0x8;
constexpr DWORD UDS_AUTOBUDDY = 0x10;
constexpr DWORD UDS_ARROWKEYS = 0x20;
constexpr DWORD UDS_HORZ = 0x40;
constexpr DWORD UDS_NOTHOUSANDS = 0x80;
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// The 32 forms carry full integers; UDM_SETRANGE and UDM_SETPOS work with 16-bit values, so larger
// limits need these.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
constexpr UINT UDN_FIRST = 0u - 721u;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
// Tells of a step about to be made: iPos is the position before it and iDelta the proposed change,
// so 5 and -1 lead to 4.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// ---- Tab control ----
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_IMAGE = 0x2;
// 0x8, not 0x4 as in LVIF_PARAM and TVIF_PARAM. With either of those in mask lParam would not be
// selected.
constexpr UINT TCIF_PARAM = 0x8;
// mask picks the fields, and reading the text needs a caller's buffer with its size in cchTextMax.
struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TCITEM = TCITEMW;
constexpr UINT TCN_FIRST = 0u - 550u;
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
// Sent before the selection moves, although its code, -552, comes after TCN_SELCHANGE, -551.
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// ---- Date picker ----
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0;
constexpr DWORD DTS_UPDOWN = 0x1;
constexpr DWORD DTS_SHOWNONE = 0x2;
constexpr DWORD DTS_LONGDATEFORMAT = 0x4;
// 0x9 contains DTS_UPDOWN, 0x1, so a time picker also passes a test for the up-down style.
constexpr DWORD DTS_TIMEFORMAT = 0x9;
constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;
constexpr LRESULT GDT_ERROR = -1;
// Success is 0 here, so the result of DTM_GETSYSTEMTIME must be compared and not used as a truth
// value. GDT_NONE, 1, means that no date is chosen.
constexpr LRESULT GDT_VALID = 0;
constexpr LRESULT GDT_NONE = 1;
// Each bit marks one of the two SYSTEMTIME entries of a range as present, so a range may be open
// at either end.
constexpr WPARAM GDTR_MIN = 0x1;
constexpr WPARAM GDTR_MAX = 0x2;
constexpr UINT DTN_FIRST2 = 0u - 753u;
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;
// Check dwFlags first: st holds a date only with GDT_VALID, not with GDT_NONE.
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

// ---- Animation ----
constexpr DWORD ACS_CENTER = 0x1;
constexpr DWORD ACS_TRANSPARENT = 0x2;
constexpr DWORD ACS_AUTOPLAY = 0x4;
// Shares WM_USER + 103 with UDM_SETPOS and IPM_SETRANGE; only the receiving class tells them
// apart.
constexpr UINT ACM_OPENW = WM_USER + 103;
constexpr UINT ACM_PLAY = WM_USER + 101;
constexpr UINT ACM_STOP = WM_USER + 102;
constexpr UINT ACM_ISPLAYING = WM_USER + 104;
// Small positive codes that fit the high word of wParam in a WM_COMMAND, unlike the negative
// WM_NOTIFY codes elsewhere in this header.
constexpr WORD ACN_START = 1;
constexpr WORD ACN_STOP = 2;

// ---- Status bar ----
// It keeps itself at the bottom of its parent (on creation and on each WM_SIZE the parent passes
// on), metrics::kStatusBarHeight high and as wide as the parent's client area.
constexpr UINT SB_SETTEXTW = WM_USER + 11;
constexpr UINT SB_GETTEXTW = WM_USER + 13;
constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
// Used in place of a part number to address the single text of simple mode, which is kept apart
// from the texts of the parts.
constexpr int SB_SIMPLEID = 0xFF;
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// ---- Month calendar ----
// One selected day, or with MCS_MULTISELECT a range of at most MCM_SETMAXSELCOUNT days (7 at
// first). A range longer than that is refused.
constexpr DWORD MCS_DAYSTATE = 0x0001;
constexpr DWORD MCS_MULTISELECT = 0x0002;
constexpr DWORD MCS_NOTODAY = 0x0010;
constexpr UINT MCM_FIRST = 0x1000;
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
constexpr UINT MCM_GETMAXSELCOUNT = MCM_FIRST + 3;
constexpr UINT MCM_SETMAXSELCOUNT = MCM_FIRST + 4;
// The range messages pass two SYSTEMTIME values, first day then last, and belong to
// MCS_MULTISELECT; MCM_GETCURSEL and MCM_SETCURSEL are for a single day.
constexpr UINT MCM_GETSELRANGE = MCM_FIRST + 5;
constexpr UINT MCM_SETSELRANGE = MCM_FIRST + 6;
constexpr UINT MCM_SETTODAY = MCM_FIRST + 12;
constexpr UINT MCM_GETTODAY = MCM_FIRST + 13;
constexpr UINT MCN_FIRST = 0u - 746u;
// Comes to -749, while MCN_SELECT is the base itself, -746.
constexpr UINT MCN_SELCHANGE = MCN_FIRST - 3;
constexpr UINT MCN_SELECT = MCN_FIRST;
// Both notifications use this layout, NMSELECT being only a second name, so one handler can read
// either.
struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

// ---- Tool bar ----
// A row of picture buttons and separators at the top of its parent (on creation and on each
// WM_SIZE the parent passes on), metrics::kToolBarHeight high and as wide as the parent's client
// area. A click on an enabled button sends WM_COMMAND with its id to the parent. A separator's
// iBitmap is its width (0: the standard width); a control of the program's placed over a wide
// separator (TB_GETITEMRECT) lies in the bar.
#define TOOLBARCLASSNAMEW u"ToolbarWindow32"
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
// Being enabled is a bit that must be set: a button added with fsState 0 is disabled. To keep a
// button usable while checking it, combine the two, 0x05.
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE BTNS_BUTTON = 0x00;
// Lives in fsStyle, one byte, whereas TBSTYLE_TOOLTIPS and TBSTYLE_FLAT are styles of the bar's
// window and don't fit there.
constexpr BYTE BTNS_SEP = 0x01;
constexpr BYTE TBSTYLE_BUTTON = BTNS_BUTTON;
constexpr BYTE TBSTYLE_SEP = BTNS_SEP;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NODIVIDER = 0x0040;
// The reserved bytes fill the gap after the two one-byte fields: 4 + 4 + 1 + 1 + 6 puts dwData at
// offset 16, aligned for a 64-bit value.
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// Turns a command id into a position. TB_GETBUTTON and TB_GETITEMRECT count positions, separators
// included, while TB_ENABLEBUTTON takes the id, so convert before using the former.
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
// Tells the bar the sender's sizeof(TBBUTTON); by convention it is sent before buttons are added.
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_ADDBUTTONSW = WM_USER + 68;

// ---- Splitter bar ----
// A thin bar between two panes of its parent. A press and a release of the left button on it
// tell the parent how far the pointer went across the bar (SPLS_VERTICAL: an upright bar, moved
// left and right) or along the lying one (up and down): WM_NOTIFY SPN_MOVED with NMSPLITTER, the
// way in pixels, when it is not 0. The parent lays the panes and the bar out anew; the bar does
// not move itself. SPM_GETMOVE answers the way of the last move.
#define WC_SPLITTERW u"SplitterBar"
constexpr DWORD SPLS_VERTICAL = 0x0001;
// Wraps to -2100, away from the other bases in this header.
constexpr UINT SPN_FIRST = 0u - 2100u;
constexpr UINT SPN_MOVED = SPN_FIRST;
// A drag from x = 200 to x = 170 on an upright bar gives -30, which the parent adds to the size of
// the left pane.
struct NMSPLITTER {
    NMHDR hdr;
    int delta;   // pixels right or down; negative left or up
};
constexpr UINT SPM_GETMOVE = WM_USER + 1;

// ---- Dialog styles ----
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_3DLOOK = 0x04;
constexpr DWORD DS_FIXEDSYS = 0x08;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CONTROL = 0x400;
constexpr DWORD DS_CENTER = 0x800;
// 0x48. Both bits must be present, so compare the masked value with the whole constant; DS_SETFONT
// alone would pass a plain & test.
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Registers the control classes above (done by the class library on first use; safe to repeat).
void InitCommonControls();
