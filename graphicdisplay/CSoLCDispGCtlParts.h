// The service object's own constants and helpers, shared by its files (CSoLCDispGCtl*.cpp).
#pragma once

#include "graphicdisplay/CSoLCDispGCtl.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace graphicdisplay::ctlparts {

using namespace plat::opos;

using namespace posshared::display;   // the display's dispatch rows

inline constexpr auto kDisplayTable = displayDispatchTable<CSoLCDispGCtl>();
static_assert(kDisplayTable.size() == 33 && posshared::idsByPosition(kDisplayTable));

inline const plat::com::DispatchEntry& row(DISPID id) { return kDisplayTable[static_cast<size_t>(id) - 1]; }

inline constexpr LONG kOpenKind = 18, kOpenOption = 0;
inline constexpr LONG kPowerPreset = 2000;
inline constexpr LONG kCommunicationErrorCount = 0x20001;
inline constexpr LONG kDisplayedCount = 0x20002;
inline constexpr LONG kShowSettingDialog = -88127;
// CreateWindow: no free window place; a window's side at most.
inline constexpr LONG kNoFreeWindow = 60001;
inline constexpr LONG kMaxWindowSide = 1024;
inline constexpr DWORD kStatusWaitMs = 1000;
inline constexpr DWORD kSettingWaitMs = 5000;
inline constexpr DWORD kWakeStatusWaitMs = 5000;
inline constexpr DWORD kWakeHeaderWaitMs = 10000;
inline constexpr size_t kWakeBlock = 61440;
inline constexpr DWORD kUsbIdentificationSize = 2048;
inline constexpr DWORD kPrepareWaitMs = 60000;
inline constexpr DWORD kDisplayAnswerWaitMs = 1000;

// The display's traces name neither the data nor the output properties.
inline constexpr LONG kUnnamedProperties[] = {PIDX_DataEventEnabled, PIDX_OutputID, PIDX_AutoDisable, PIDX_DataCount};
inline constexpr posshared::PropertyTraceNames kTraceNames("LineDisplay", kUnnamedProperties);

// Line-display property indexes the service answers itself.
enum : LONG {
    PropCharacterSet = 5001,
    PropColumns = 5002,
    PropCurrentWindow = 5003,
    PropDeviceBrightness = 5007,
    PropDeviceColumns = 5008,
    PropDeviceDescriptors = 5009,
    PropDeviceRows = 5010,
    PropDeviceWindows = 5011,
    PropInterCharacterWait = 5012,
    PropMarqueeType = 5014,
    PropRows = 5016,
    PropBlinkRate = 5018,
    PropCursorType = 5019,
    PropGlyphHeight = 5020,
    PropGlyphWidth = 5021,
    PropMapCharacterSet = 5022,
    PropMaximumX = 5023,
    PropMaximumY = 5024,
    PropScreenMode = 5025,
    PropFirstCap = 5501,
    PropCapBitmap = 5513,
    PropCharacterSetList = 1005001,
    PropCustomGlyphList = 1005002,
    PropScreenModeList = 1005003,
};
// The properties CDispWindow keeps for the current window.
inline constexpr LONG kWindowProperties[] = {5002, 5004, 5005, 5006, 5012, 5013, 5014, 5015, 5016, 5017, 5019};
inline bool isWindowProperty(LONG index)
{
    return std::find(std::begin(kWindowProperties), std::end(kWindowProperties), index) != std::end(kWindowProperties);
}

inline constexpr BYTE kSelectPrinterAsb[] = {0x1B, 0x3D, 0x01, 0x1D, 0x61, 0xFF};
inline constexpr BYTE kOfflineStatusBack[] = {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF};
inline constexpr BYTE kSettingRequest[] = {0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C};
inline constexpr BYTE kStatusRequest[] = {0x1B, 0x3D, 0x01, 0x10, 0x04, 0x01};
inline constexpr BYTE kBufferClear[] = {0x1B, 0x3D, 0x01, 0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};
inline constexpr BYTE kStartSequence[] = {0x1B, 0x40, 0x1F, 0x43, 0x30, 0x1B, 0x25, 0x01};
// The display's own process id (US ( H 0x30, "KD05" of the device slot): only the graphic display
// answers it, as the printer answers GS ( H.
inline constexpr BYTE kDisplayProcessIdRequest[] = {0x1F, 0x28, 0x48, 0x06, 0x00, 0x30,
                                                    0x30, 'K',  'D',  '0',  '5'};
inline constexpr char16_t kDisplayProcessId[] = u"KD05";

template <size_t N> inline void append(CStringEx& out, const BYTE (&bytes)[N]) { out.insert(out.end(), bytes, bytes + N); }

inline bool contains(const CoreBytes& piece, std::string_view bytes) { return piece.find(bytes) != CoreBytes::npos; }

inline std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

inline LONG failWith(LONG& ext, LONG code, LONG extended)
{
    ext = extended;
    return code;
}

}   // namespace graphicdisplay::ctlparts

// The methods this service does not carry yet answer 106 with 10009 through the call wrapper.
#define GRAPHICDISPLAY_NOT_CARRIED(rowId, flags, ...)                                                              \
    return ServiceCall::run(                                                                                        \
        *this, row(rowId), flags, [&](LONG& ext) { return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY); }, \
        ##__VA_ARGS__)
