// The window messages the host's main frame, status pane and menu tree answer for the pages, the
// request runner and each other.
#pragma once

#include "platform/window/Messages.h"

#include <cstddef>

constexpr UINT WM_REQUEST_INTERFACE = WM_APP + 100;        // 0x8064 type, void** -> 0
constexpr UINT WM_COMM_BEGIN = WM_USER + 100;              // 1124 parent -> dialog window or 0
constexpr UINT WM_COMM_RUN = WM_USER + 101;                // 1125 request block, window to disable -> 0 or -1
constexpr UINT WM_COMMDLG_START = WM_USER + 102;           // 1126 (the communication dialog's own)
constexpr UINT WM_COMMDLG_STEP = WM_USER + 103;            // 1127
constexpr UINT WM_STATUS_RELOAD = WM_USER + 200;           // 1224 posted on to the status pane
constexpr UINT WM_STATUS_QUERY = WM_USER + 201;            // 1225 int* state
constexpr UINT WM_STATUS_LOAD_ALL = WM_USER + 202;         // 1226
constexpr UINT WM_STATUS_MONITOR_OFF = WM_USER + 203;      // 1227
constexpr UINT WM_STATUS_NOP = WM_USER + 204;              // 1228 status pane: 1
constexpr UINT WM_STATUS_SET_INDICATOR = WM_USER + 205;    // 1229 status pane: indicator code -> 1
constexpr UINT WM_STATUS_MONITOR_ON = WM_USER + 206;       // 1230
constexpr UINT WM_STATUS_CHANGED = WM_USER + 207;          // 1231 status pane, posted: -1 or 16 -> 1
constexpr UINT WM_STATUS_NOP2 = WM_USER + 208;             // 1232 status pane, posted after every notice -> 1
constexpr UINT WM_STATUS_READY = WM_USER + 209;            // 1233 int* state, bool* usable
constexpr UINT WM_STATUS_GET_AUX = WM_USER + 210;          // 1234 0, int* aux
constexpr UINT WM_PAGE_CALL = WM_USER + 500;               // 1524 (item id << 8) | code, argument
constexpr UINT WM_ACTIVE_PAGE_ACTIVATE = WM_USER + 1001;   // 2025
constexpr UINT WM_ACTIVE_PAGE_SAVE = WM_USER + 1002;       // 2026
constexpr UINT WM_GET_MENU_ITEMS = WM_USER + 1003;         // 2027 0, address of a pointer
constexpr UINT WM_BATCH_SET_MODIFIED = WM_USER + 2001;     // 3025 set (0 or 1), flag bits
constexpr UINT WM_BATCH_CLEAR_MODIFIED = WM_USER + 2002;   // 3026
constexpr UINT WM_BATCH_GET_MODIFIED = WM_USER + 2003;     // 3027 -> 0 or 1
constexpr UINT WM_BATCH_ENABLE = WM_USER + 2004;           // 3028 1 enable, 0 disable -> 1

// WM_PAGE_CALL's wParam: the menu item id in bits 8 to 15, the function code in bits 0 to 7.
constexpr WPARAM makePageCall(unsigned itemId, unsigned code)
{
    return ((itemId & 0xFF) << 8) | (code & 0xFF);
}
constexpr unsigned pageCallItem(WPARAM w) { return static_cast<unsigned>((w >> 8) & 0xFF); }
constexpr unsigned pageCallCode(WPARAM w) { return static_cast<unsigned>(w & 0xFF); }

// Who answers a message and what it gives back (the host's own record of the contract).
enum class HostReceiver { Frame, FrameToStatusPane, FramePostsToStatusPane, StatusPane };
struct HostMessageRow {
    UINT number;
    const char* name;
    HostReceiver receiver;
};
inline constexpr HostMessageRow kHostMessages[] = {
    {WM_REQUEST_INTERFACE, "WM_REQUEST_INTERFACE", HostReceiver::Frame},
    {WM_COMM_BEGIN, "WM_COMM_BEGIN", HostReceiver::Frame},
    {WM_COMM_RUN, "WM_COMM_RUN", HostReceiver::Frame},
    {WM_STATUS_RELOAD, "WM_STATUS_RELOAD", HostReceiver::FramePostsToStatusPane},
    {WM_STATUS_QUERY, "WM_STATUS_QUERY", HostReceiver::FrameToStatusPane},
    {WM_STATUS_LOAD_ALL, "WM_STATUS_LOAD_ALL", HostReceiver::FrameToStatusPane},
    {WM_STATUS_MONITOR_OFF, "WM_STATUS_MONITOR_OFF", HostReceiver::FrameToStatusPane},
    {WM_STATUS_NOP, "WM_STATUS_NOP", HostReceiver::StatusPane},
    {WM_STATUS_SET_INDICATOR, "WM_STATUS_SET_INDICATOR", HostReceiver::StatusPane},
    {WM_STATUS_MONITOR_ON, "WM_STATUS_MONITOR_ON", HostReceiver::FrameToStatusPane},
    {WM_STATUS_CHANGED, "WM_STATUS_CHANGED", HostReceiver::StatusPane},
    {WM_STATUS_NOP2, "WM_STATUS_NOP", HostReceiver::StatusPane},
    {WM_STATUS_READY, "WM_STATUS_READY", HostReceiver::FrameToStatusPane},
    {WM_STATUS_GET_AUX, "WM_STATUS_GET_AUX", HostReceiver::FrameToStatusPane},
    {WM_PAGE_CALL, "WM_PAGE_CALL", HostReceiver::Frame},
    {WM_ACTIVE_PAGE_ACTIVATE, "WM_ACTIVE_PAGE_ACTIVATE", HostReceiver::Frame},
    {WM_ACTIVE_PAGE_SAVE, "WM_ACTIVE_PAGE_SAVE", HostReceiver::Frame},
    {WM_GET_MENU_ITEMS, "WM_GET_MENU_ITEMS", HostReceiver::Frame},
    {WM_BATCH_SET_MODIFIED, "WM_BATCH_SET_MODIFIED", HostReceiver::Frame},
    {WM_BATCH_CLEAR_MODIFIED, "WM_BATCH_CLEAR_MODIFIED", HostReceiver::Frame},
    {WM_BATCH_GET_MODIFIED, "WM_BATCH_GET_MODIFIED", HostReceiver::Frame},
    {WM_BATCH_ENABLE, "WM_BATCH_ENABLE", HostReceiver::Frame},
};
