// Property ids the output parts and the family stores read and write, by the device's numbering
// (station -1 for the device's own values). An id a station object answers when it is asked with a
// station index (the maker's station values, the font metrics and the OPOS values named there) has
// its one name in printerkit/station/StationIds.h.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

namespace printerkit::pid {

// OPOS values.
constexpr LONG Claimed = plat::opos::PIDX_Claimed;
constexpr LONG DeviceEnabled = plat::opos::PIDX_DeviceEnabled;
constexpr LONG OutputID = plat::opos::PIDX_OutputID;
constexpr LONG ServiceObjectVersion = plat::opos::PIDX_ServiceObjectVersion;
constexpr LONG State = plat::opos::PIDX_State;
constexpr LONG CapPowerReporting = plat::opos::PIDX_CapPowerReporting;
constexpr LONG CapStatisticsReporting = plat::opos::PIDX_CapStatisticsReporting;
constexpr LONG CapUpdateStatistics = plat::opos::PIDX_CapUpdateStatistics;
constexpr LONG CapCompareFirmwareVersion = plat::opos::PIDX_CapCompareFirmwareVersion;
constexpr LONG CapUpdateFirmware = plat::opos::PIDX_CapUpdateFirmware;
constexpr LONG AsyncMode = plat::opos::PIDXPtr_AsyncMode;
constexpr LONG CharacterSet = plat::opos::PIDXPtr_CharacterSet;
constexpr LONG ErrorStation = plat::opos::PIDXPtr_ErrorStation;
constexpr LONG FlagWhenIdle = plat::opos::PIDXPtr_FlagWhenIdle;
constexpr LONG LetterQuality = plat::opos::PIDXPtr_JrnLetterQuality;
constexpr LONG LineSpacing = plat::opos::PIDXPtr_JrnLineSpacing;
constexpr LONG MapMode = plat::opos::PIDXPtr_MapMode;
constexpr LONG ErrorLevel = plat::opos::PIDXPtr_ErrorLevel;
constexpr LONG RotateSpecial = plat::opos::PIDXPtr_RotateSpecial;
constexpr LONG PageModeStation = plat::opos::PIDXPtr_PageModeStation;
constexpr LONG CapConcurrentJrnRec = plat::opos::PIDXPtr_CapConcurrentJrnRec;
constexpr LONG CapConcurrentJrnSlp = plat::opos::PIDXPtr_CapConcurrentJrnSlp;
constexpr LONG CapConcurrentRecSlp = plat::opos::PIDXPtr_CapConcurrentRecSlp;
constexpr LONG CapCoverSensor = plat::opos::PIDXPtr_CapCoverSensor;
constexpr LONG CapJrnPresent = plat::opos::PIDXPtr_CapJrnPresent;
constexpr LONG CapSlpBitmap = plat::opos::PIDXPtr_CapSlpBitmap;
constexpr LONG CapSlpPresent = plat::opos::PIDXPtr_CapSlpPresent;
constexpr LONG CapCharacterSet = plat::opos::PIDXPtr_CapCharacterSet;
constexpr LONG CapTransaction = plat::opos::PIDXPtr_CapTransaction;
constexpr LONG CapMapCharacterSet = plat::opos::PIDXPtr_CapMapCharacterSet;
constexpr LONG DeviceName = plat::opos::PIDX_DeviceName;
constexpr LONG ServiceObjectDescription = plat::opos::PIDX_ServiceObjectDescription;
constexpr LONG CharacterSetList = plat::opos::PIDXPtr_CharacterSetList;
constexpr LONG ErrorString = plat::opos::PIDXPtr_ErrorString;
constexpr LONG FontTypefaceList = plat::opos::PIDXPtr_FontTypefaceList;

// Maker device values (station -1): what the model is and can do.
constexpr LONG InfoKind = 0x10000;             // 0: the printer is not asked who it is; 2: the maker too
constexpr LONG ModelId = 0x10001;
constexpr LONG StatusRequests = 0x10002;       // 0x01 the printer answers status, 0x1000 GS ( B wanted
constexpr LONG CompletionRequest = 0x10003;    // 0 none, 1 status, 2 ESC v, 3 process id
constexpr LONG ClearBufferOnError = 0x10004;
constexpr LONG LineStartForm = 0x10005;        // non-zero: GS T for the line start, else ESC d 1
constexpr LONG MultiByteCommands = 0x10006;    // 1 single-byte only; 2 and 3 the multi-byte forms
constexpr LONG MemorySwitch = 0x10007;         // non-zero: memory switches, the power-on notice
constexpr LONG MaintenanceCounters = 0x10008;
constexpr LONG NvGraphics = 0x10009;           // the NV graphics memory in bytes, 0 none
constexpr LONG FirmwareVersion = 0x1000A;      // the firmware the printer's is compared with
constexpr LONG StationsReady = 0x1000B;        // 1 once the store has made its stations
constexpr LONG MultilingualFontSetup = 0x1000C;   // 1: the multilingual font set-up runs at open
constexpr LONG MultilingualFont = 0x1000D;     // 1: OptionMultilingualFont applies
constexpr LONG OcrbFont = 0x1000E;
constexpr LONG CompatibilityMode = 0x1000F;
constexpr LONG UserFont = 0x10013;             // mobile models: 1 while the special (user) font is on
constexpr LONG ThaiAllowed = 0x103F8;          // the Thai pass value applied at claim
constexpr LONG ThaiOnePass = 0x103F9;          // the one-pass Thai font is in use
constexpr LONG CustomValue7Present = 0x103FA;  // the printer answered custom value 7
constexpr LONG ReapplyCharacterSet = 0x103FB;  // non-zero: a font change sets the character set again
constexpr LONG Buzzer = 0x103FC;
constexpr LONG MultiTone = 0x103FD;            // per station, 0x01: the station prints multi-tone images
constexpr LONG SlipPaperOption = 0x10400;      // 1: OptionSlipPaperType is set
constexpr LONG OrdinaryThai = 0x10401;
constexpr LONG FineBitmap = 0x10402;           // 1: every station prints bitmaps at the fine resolution

// Run-time device values.
constexpr LONG InternationalSet = 0x20000;     // the international character set, -1 the set's default
constexpr LONG TableChoice = 0x20001;          // the code table of set 874 or 1258, -1 until chosen
constexpr LONG OnePassThai = 0x203EA;          // 1: Thai text goes out in one pass (the ESC M font form)
constexpr LONG MultilingualFontName = 0x203EB;    // text
constexpr LONG SingleByteMultilingual = 0x203EC;  // a Thai or Vietnamese font in place of the code page
constexpr LONG MultiToneOutput = 0x203ED;      // 1: receipt bitmaps print as multi-tone images
constexpr LONG BatteryMode = 0x203EF;          // mobile models: the battery-level table, 0 or 1
constexpr LONG Gb18030 = 0x80012;
constexpr LONG SlipPaperType = 0x80013;        // 1 or 2, sent when SlipPaperOption is set

// Device texts.
constexpr LONG InternationalList = 0x800000;
constexpr LONG MultilingualFontItems = 0x800001;

}   // namespace printerkit::pid
