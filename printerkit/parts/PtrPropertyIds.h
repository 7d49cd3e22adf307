// Property ids the output parts and the family stores read and write, by the device's numbering
// (station -1 for the device's own values). An id a station object answers when it is asked with a
// station index (the maker's station values, the font metrics and the OPOS values named there) has
// its one name in printerkit/station/StationIds.h.
#pragma once

#include "platform/base/Types.h"

namespace printerkit::pid {

// OPOS values.
constexpr LONG Claimed = 1;
constexpr LONG DeviceEnabled = 3;
constexpr LONG OutputID = 5;
constexpr LONG ServiceObjectVersion = 8;
constexpr LONG State = 9;
constexpr LONG CapPowerReporting = 501;
constexpr LONG CapStatisticsReporting = 502;
constexpr LONG CapUpdateStatistics = 503;
constexpr LONG CapCompareFirmwareVersion = 504;
constexpr LONG CapUpdateFirmware = 505;
constexpr LONG AsyncMode = 8001;
constexpr LONG CharacterSet = 8002;
constexpr LONG ErrorStation = 8004;
constexpr LONG FlagWhenIdle = 8005;
constexpr LONG LetterQuality = 8007;
constexpr LONG LineSpacing = 8010;
constexpr LONG MapMode = 8013;
constexpr LONG ErrorLevel = 8035;
constexpr LONG RotateSpecial = 8036;
constexpr LONG PageModeStation = 8049;
constexpr LONG CapConcurrentJrnRec = 8501;
constexpr LONG CapConcurrentJrnSlp = 8502;
constexpr LONG CapConcurrentRecSlp = 8503;
constexpr LONG CapCoverSensor = 8504;
constexpr LONG CapJrnPresent = 8513;
constexpr LONG CapSlpBitmap = 8534;
constexpr LONG CapSlpPresent = 8544;
constexpr LONG CapCharacterSet = 8548;
constexpr LONG CapTransaction = 8549;
constexpr LONG CapMapCharacterSet = 8558;
constexpr LONG DeviceName = 1000003;
constexpr LONG ServiceObjectDescription = 1000004;
constexpr LONG CharacterSetList = 1008001;
constexpr LONG ErrorString = 1008005;
constexpr LONG FontTypefaceList = 1008006;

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
