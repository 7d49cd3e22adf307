// The drawer service's waits, all on the platform clock.
#pragma once

#include "platform/base/Types.h"

namespace drawer::timing {

constexpr DWORD kKickSentMs = 40000;         // the kick's send result
constexpr DWORD kKickSentAgainMs = 5000;     // ... once more when nothing arrived
constexpr DWORD kRealtimeAnswerMs = 6000;    // the real-time status answer of a forced kick
constexpr DWORD kStatusSentMs = 5000;        // the status request's send result
constexpr DWORD kStatusArrivedMs = 5000;     // the automatic status after a status request
constexpr DWORD kActiveWaitMs = 5000;        // the first automatic status
constexpr DWORD kDrawerOpenWaitMs = 5000;    // the drawer's open level after a kick
constexpr DWORD kPortReleaseMs = 1000;       // the holder's answer to a release request
constexpr DWORD kPreparationMs = 60000;      // the device preparation's first run
constexpr DWORD kMonitorCycleMs = 60000;     // a monitor cycle asked for
constexpr DWORD kReleaseRequestMs = 60000;   // another object's release request, once the port is given
constexpr DWORD kPowerSettleMs = 500;        // a power event before a recovery status request
constexpr DWORD kMonitorCatchUpMs = 500;     // the monitor's announcement of a close a wait saw
constexpr DWORD kReleasePollMs = 10;
constexpr DWORD kActivePollMs = 50;
constexpr DWORD kDrawerPollMs = 100;
constexpr DWORD kMonitorPollMs = 10;
constexpr DWORD kShortestBeepDelayMs = 10;

}   // namespace drawer::timing
