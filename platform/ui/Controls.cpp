// The standard controls without a screen: each keeps its model (ControlState.h), answers its
// messages and tells its parent of changes with the standard notifications. The procedures are
// one file per control kind in controls/; here are their classes, the typed access to their
// models, the kinds of windows and the clipboard.
#include "platform/ui/ControlsInternal.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <mutex>

namespace plat::ui {

// Connects window classes to the procedures that run them and gives callers checked access to what
// each window stores. InitCommonControls registers the table of class names and procedures, after
// which windows of those classes can be created. The typed accessors and kindOf go the other way:
// they read a live window's class name and derive from it the model pointer or the kind of
// control. Radio groups are worked out from sibling order and styles on every call, so nothing
// about them is cached. The clipboard is the one piece of mutable state held here, and its text is
// read and written under its own mutex.
struct Clipboard {
    std::mutex m;
    std::u16string text;
};
// One clipboard for the process.
__attribute__((visibility("default"))) Clipboard& clipboard()
{
    // Initialised once, even when several threads arrive together, and never deleted, so it stays
    // usable while other static objects are destroyed at exit.
    static Clipboard* c = new Clipboard;
    return *c;
}

using namespace detail;

namespace {

struct ClassEntry {
    const char16_t* name;
    WNDPROC proc;
};
// Registration walks this table, so a new control kind needs its row here; kindOf and the typed
// accessors compare names separately and need their own entries.
const ClassEntry kClasses[] = {
    {WC_BUTTONW, buttonProc},        {WC_STATICW, staticProc},      {WC_EDITW, editProc},
    {WC_COMBOBOXW, comboProc},       {WC_LISTBOXW, listBoxProc},    {WC_LISTVIEWW, listViewProc},
    {WC_TREEVIEWW, treeViewProc},    {WC_IPADDRESSW, ipProc},       {PROGRESS_CLASSW, progressProc},
    {TRACKBAR_CLASSW, sliderProc},   {UPDOWN_CLASSW, upDownProc},   {WC_TABCONTROLW, tabProc},
    {DATETIMEPICK_CLASSW, dateProc}, {ANIMATE_CLASSW, animateProc},
    {STATUSCLASSNAMEW, statusBarProc}, {MONTHCAL_CLASSW, monthCalProc},
    {TOOLBARCLASSNAMEW, toolBarProc},
    {WC_SPLITTERW, splitterProc},
};

// The name check is what makes the cast valid, because stateAs casts a bare pointer without
// knowing its real type. A window of another class yields null, so callers must test the result.
template <typename T> T* typed(HWND hwnd, std::initializer_list<const char16_t*> classes)
{
    std::u16string cls = plat::win::className(hwnd);
    for (const char16_t* c : classes)
        if (plat::equalsNoCase(cls, c)) return stateAs<T>(hwnd);
    return nullptr;
}

}   // namespace

ButtonState* buttonState(HWND h) { return typed<ButtonState>(h, {WC_BUTTONW}); }
StaticState* staticState(HWND h) { return typed<StaticState>(h, {WC_STATICW}); }
EditState* editState(HWND h) { return typed<EditState>(h, {WC_EDITW}); }
ComboState* comboState(HWND h) { return typed<ComboState>(h, {WC_COMBOBOXW}); }
ListBoxState* listBoxState(HWND h) { return typed<ListBoxState>(h, {WC_LISTBOXW}); }
ListViewState* listViewState(HWND h) { return typed<ListViewState>(h, {WC_LISTVIEWW}); }
TreeViewState* treeViewState(HWND h) { return typed<TreeViewState>(h, {WC_TREEVIEWW}); }
IpAddressState* ipAddressState(HWND h) { return typed<IpAddressState>(h, {WC_IPADDRESSW}); }
// Progress bars and sliders share one model type, so either class name is accepted.
RangeState* rangeState(HWND h) { return typed<RangeState>(h, {PROGRESS_CLASSW, TRACKBAR_CLASSW}); }
UpDownState* upDownState(HWND h) { return typed<UpDownState>(h, {UPDOWN_CLASSW}); }
TabState* tabState(HWND h) { return typed<TabState>(h, {WC_TABCONTROLW}); }
DateTimeState* dateTimeState(HWND h) { return typed<DateTimeState>(h, {DATETIMEPICK_CLASSW}); }
AnimationState* animationState(HWND h) { return typed<AnimationState>(h, {ANIMATE_CLASSW}); }
StatusBarState* statusBarState(HWND h) { return typed<StatusBarState>(h, {STATUSCLASSNAMEW}); }
MonthCalendarState* monthCalendarState(HWND h) { return typed<MonthCalendarState>(h, {MONTHCAL_CLASSW}); }
ToolBarState* toolBarState(HWND h) { return typed<ToolBarState>(h, {TOOLBARCLASSNAMEW}); }
SplitterState* splitterState(HWND h) { return typed<SplitterState>(h, {WC_SPLITTERW}); }

// The class name decides first; styles only split buttons and statics further. A live window with
// an unlisted class is Custom, while Unknown is kept for handles that are not windows.
ControlKind kindOf(HWND hwnd)
{
    if (!IsWindow(hwnd)) return ControlKind::Unknown;
    std::u16string cls = plat::win::className(hwnd);
    DWORD style = styleOf(hwnd);
    auto is = [&](const char16_t* c) { return plat::equalsNoCase(cls, c); };
    if (is(WC_BUTTONW)) {
        // The button type is a number in the low style bits, not a set of flags, so it has to be
        // masked out and compared whole.
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
        case BS_GROUPBOX: return ControlKind::GroupBox;
        // Push, default push and owner-drawn buttons all end here, as does any other type not
        // listed above.
        default: return ControlKind::PushButton;
        }
    }
    if (is(WC_STATICW)) {
        DWORD t = style & SS_TYPEMASK;
        return (t == SS_BITMAP || t == SS_ICON) ? ControlKind::Picture : ControlKind::Static;
    }
    if (is(WC_EDITW)) return ControlKind::Edit;
    if (is(WC_COMBOBOXW)) return ControlKind::ComboBox;
    if (is(WC_LISTBOXW)) return ControlKind::ListBox;
    if (is(WC_LISTVIEWW)) return ControlKind::ListView;
    if (is(WC_TREEVIEWW)) return ControlKind::TreeView;
    if (is(WC_IPADDRESSW)) return ControlKind::IpAddress;
    if (is(PROGRESS_CLASSW)) return ControlKind::Progress;
    if (is(TRACKBAR_CLASSW)) return ControlKind::Slider;
    if (is(UPDOWN_CLASSW)) return ControlKind::UpDown;
    if (is(WC_TABCONTROLW)) return ControlKind::Tab;
    if (is(DATETIMEPICK_CLASSW)) return ControlKind::DatePicker;
    if (is(ANIMATE_CLASSW)) return ControlKind::Animation;
    if (is(STATUSCLASSNAMEW)) return ControlKind::StatusBar;
    if (is(MONTHCAL_CLASSW)) return ControlKind::MonthCalendar;
    if (is(TOOLBARCLASSNAMEW)) return ControlKind::ToolBar;
    if (is(WC_SPLITTERW)) return ControlKind::Splitter;
    if (is(WC_DIALOGW)) return ControlKind::Dialog;
    return ControlKind::Custom;
}

// The enumerator's value is the index, so the strings must stay in the order of ControlKind and a
// new enumerator needs its string at the same place.
const char* kindName(ControlKind kind)
{
    static const char* const names[] = {
        "unknown",   "static",    "picture",  "edit",        "button",    "check box",  "radio button",
        "group box", "combo box", "list box", "list view",   "tree view", "IP address", "progress bar",
        "slider",    "up-down",   "tab",      "date picker", "animation", "status bar", "month calendar", "tool bar", "splitter", "dialog",     "custom"};
    return names[static_cast<int>(kind)];
}

// Walks back from the button to the nearest sibling with WS_GROUP, or to the first sibling, then
// forward to the next WS_GROUP. With siblings A (group), B, C, D (group), asking for C gives the
// radio buttons among A, B and C. No parent gives an empty list.
std::vector<HWND> radioGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    std::vector<HWND> group;
    if (!parent) return group;
    std::vector<HWND> sib = plat::win::children(parent);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) return group;
    auto start = it;
    while (start != sib.begin() && !(styleOf(*start) & WS_GROUP)) --start;
    for (auto k = start; k != sib.end(); ++k) {
        // The starting window normally carries WS_GROUP itself, so it must not end its own group.
        if (k != start && (styleOf(*k) & WS_GROUP)) break;
        // Other controls inside the group are passed over without ending it.
        if (kindOf(*k) == ControlKind::RadioButton) group.push_back(*k);
    }
    return group;
}

void setClipboardText(std::u16string_view text)
{
    auto& c = clipboard();
    std::lock_guard lk(c.m);
    c.text = std::u16string(text);
}

std::u16string clipboardText()
{
    auto& c = clipboard();
    std::lock_guard lk(c.m);
    // The copy is made before the lock is released, so the caller's string is independent of later
    // changes.
    return c.text;
}

}   // namespace plat::ui

void InitCommonControls()
{
    static std::once_flag once;
    // Repeated or concurrent calls register the classes once; a concurrent caller waits until the
    // registration is done.
    std::call_once(once, [] {
        for (const auto& c : plat::ui::kClasses) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = c.proc;
            wc.lpszClassName = c.name;
            RegisterClassW(&wc);
        }
    });
}
