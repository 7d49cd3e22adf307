// The service object's own constants and property names, shared by its files (CSoDispGCtl*.cpp).
#pragma once

#include "linedisplay/CSoDispGCtl.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"

namespace linedisplay::ctlparts {

// Some callers pass the required states as a bare number: the statistics methods use 7, which is 1
// + 2 + 4 for open, claimed and enabled. If a flag changed its value, those numbers would silently
// ask for other states, so the build stops here instead.
static_assert(CSoBase::kMustBeOpen == 1 && CSoBase::kMustBeClaimed == 2 && CSoBase::kMustBeEnabled == 4);

using namespace posshared::display;   // the display's dispatch rows

inline constexpr auto kTable = displayDispatchTable<CSoDispGCtl>();
// Lookup goes by position, not by search, so the table must hold its 33 rows in the order of their
// ids. A row added or moved without keeping that order fails to compile.
static_assert(kTable.size() == 33 && posshared::idsByPosition(kTable));

// Ids start at 1, so id 1 reads element 0 and id 33 the last one. There is no range check: id 0
// would wrap round to a huge index, so pass only ids that the table holds.
inline const plat::com::DispatchEntry& row(DISPID id) { return kTable[static_cast<size_t>(id) - 1]; }

inline constexpr LONG kOpenKind = 18, kOpenOption = 0;
inline constexpr LONG kEnableEverything = 31;
inline constexpr LONG kStatusUpdateEvent = 16;
inline constexpr LONG kPowerUnknown = 2000, kPowerOnline = 2001, kPowerOff = 2002, kPowerOffline = 2003,
               kPowerOffOffline = 2004;
// The first and the second argument refused.
inline constexpr LONG kBadClaimTimeout = 300001, kSecondArgument = 300002;
inline constexpr LONG kSetupDialogCommand = -88127;
inline constexpr LONG kInternalCheck = 1, kExternalCheck = 2, kInteractiveCheck = 3;
inline constexpr LONG kDefaultCharacterSet = 437;

// The property indexes of the display class.
enum : LONG {
    // The enum is unscoped and based on LONG, so these names can stand as case labels beside the
    // PIDX_ constants when a property index is switched on.
    kCapStatisticsReporting = 502,
    kCapUpdateStatistics = 503,
    kCapCompareFirmwareVersion = 504,
    kCapUpdateFirmware = 505,
    kCharacterSet = 5001,
    kColumns = 5002,
    kCurrentWindow = 5003,
    kCursorColumn = 5004,
    kCursorRow = 5005,
    kCursorUpdate = 5006,
    kDeviceBrightness = 5007,
    kDeviceColumns = 5008,
    kDeviceDescriptors = 5009,
    kDeviceRows = 5010,
    kDeviceWindows = 5011,
    kInterCharacterWait = 5012,
    kMarqueeRepeatWait = 5013,
    kMarqueeType = 5014,
    kMarqueeUnitWait = 5015,
    kRows = 5016,
    kMarqueeFormat = 5017,
    kBlinkRate = 5018,
    kCursorType = 5019,
    kGlyphHeight = 5020,
    kGlyphWidth = 5021,
    kMapCharacterSet = 5022,
    kMaximumX = 5023,
    kMaximumY = 5024,
    kScreenMode = 5025,
    // CapBlink to CapReverse must stay twelve consecutive numbers, because numberAnswer subtracts
    // the first from the index to find an array position: 5512 - 5501 = 11, the last element.
    kCapBlink = 5501,
    kCapReverse = 5512,
    kCapBitmap = 5513,
    kCapScreenMode = 5515,
    // These three are texts, answered by GetPropertyString; the number calls have no case for
    // them.
    kCharacterSetList = 1005001,
    kCustomGlyphList = 1005002,
    kScreenModeList = 1005003,
};

struct PropertyName {
    LONG index;
    const char* name;
};
// The rows ascend by index. They also name properties that have no constant above, such as 5502 to
// 5511, which numberAnswer reaches by range alone.
inline constexpr PropertyName kPropertyNames[] = {
    {1, "Claimed"},
    {3, "DeviceEnabled"},
    {4, "FreezeEvents"},
    {6, "ResultCode"},
    {7, "ResultCodeExtended"},
    {8, "ServiceObjectVersion"},
    {9, "State"},
    {11, "BinaryConversion"},
    {13, "PowerNotify"},
    {14, "PowerState"},
    {501, "CapPowerReporting"},
    {502, "CapStatisticsReporting"},
    {503, "CapUpdateStatistics"},
    {504, "CapCompareFirmwareVersion"},
    {505, "CapUpdateFirmware"},
    {5001, "CharacterSet"},
    {5002, "Columns"},
    {5003, "CurrentWindow"},
    {5004, "CursorColumn"},
    {5005, "CursorRow"},
    {5006, "CursorUpdate"},
    {5007, "DeviceBrightness"},
    {5008, "DeviceColumns"},
    {5009, "DeviceDescriptors"},
    {5010, "DeviceRows"},
    {5011, "DeviceWindows"},
    {5012, "InterCharacterWait"},
    {5013, "MarqueeRepeatWait"},
    {5014, "MarqueeType"},
    {5015, "MarqueeUnitWait"},
    {5016, "Rows"},
    {5017, "MarqueeFormat"},
    {5018, "BlinkRate"},
    {5019, "CursorType"},
    {5020, "GlyphHeight"},
    {5021, "GlyphWidth"},
    {5022, "MapCharacterSet"},
    {5023, "MaximumX"},
    {5024, "MaximumY"},
    {5025, "ScreenMode"},
    {5501, "CapBlink"},
    {5502, "CapBrightness"},
    {5503, "CapCharacterSet"},
    {5504, "CapDescriptors"},
    {5505, "CapHMarquee"},
    {5506, "CapICharWait"},
    {5507, "CapVMarquee"},
    {5508, "CapBlinkRate"},
    {5509, "CapCursorType"},
    {5510, "CapCustomGlyph"},
    {5511, "CapReadBack"},
    {5512, "CapReverse"},
    {5513, "CapBitmap"},
    {5514, "CapMapCharacterSet"},
    {5515, "CapScreenMode"},
    {1000001, "CheckHealthText"},
    {1000002, "DeviceDescription"},
    {1000003, "DeviceName"},
    {1000004, "ServiceObjectDescription"},
    {1005001, "CharacterSetList"},
    {1005002, "CustomGlyphList"},
    {1005003, "ScreenModeList"},
};

}   // namespace linedisplay::ctlparts
