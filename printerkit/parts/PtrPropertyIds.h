// Property ids the output parts and the family stores read and write (the store's numbering;
// station-level values are read with the station index).
#pragma once

#include "platform/base/Types.h"

namespace printerkit::pid {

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
constexpr LONG RecLineWidth = 8020;
constexpr LONG RotateSpecial = 8036;
constexpr LONG PageModeStation = 8049;
constexpr LONG ErrorLevel = 8035;
constexpr LONG CapConcurrentJrnRec = 8501;
constexpr LONG CapConcurrentJrnSlp = 8502;
constexpr LONG CapConcurrentRecSlp = 8503;
constexpr LONG CapCoverSensor = 8504;
constexpr LONG CapJrnPresent = 8513;
constexpr LONG CapRecPapercut = 8526;
constexpr LONG CapRecPresent = 8527;
constexpr LONG CapSlpFullslip = 8540;
constexpr LONG CapSlpBitmap = 8534;
constexpr LONG CapSlpPresent = 8544;
constexpr LONG CapCharacterSet = 8548;
constexpr LONG CapTransaction = 8549;
constexpr LONG CapCartridgeSensor = 8552;
constexpr LONG CapColor = 8553;
constexpr LONG CapRecMarkFeed = 8554;
constexpr LONG CapMapCharacterSet = 8558;
constexpr LONG DeviceName = 1000003;
constexpr LONG ServiceObjectDescription = 1000004;
constexpr LONG CharacterSetList = 1008001;
constexpr LONG ErrorString = 1008005;
constexpr LONG FontTypefaceList = 1008006;
constexpr LONG InfoKind = 0x10000;   // 0 no check, 2 also the maker check
constexpr LONG ModelId = 0x10001;
constexpr LONG StatusRequests = 0x10002;      // 0: the printer answers no status request
constexpr LONG TableChoice = 0x20001;
constexpr LONG OrdinaryThai = 0x10401;
constexpr LONG OnePassThai = 0x203EA;   // the multilingual font mode (ESC M font form)
constexpr LONG MultilingualFontName = 0x203EB;
constexpr LONG SingleByteMultilingual = 0x203EC;   // the single-byte multilingual mode
constexpr LONG MultiToneOutput = 0x203ED;
constexpr LONG BatteryMode = 0x203EF;         // mobile models: the battery-level table, 0 or 1
constexpr LONG CompletionRequest = 0x10003;   // 0 none, 1 status, 2 ESC v, 3 process id
constexpr LONG ClearBufferOnError = 0x10004;
constexpr LONG LineStartForm = 0x10005;
constexpr LONG MultiByteCommands = 0x10006;   // 1 single-byte only; 2 and 3 the multi-byte forms
constexpr LONG MemorySwitch = 0x10007;        // the memory-switch and power-on notice commands
constexpr LONG MaintenanceCounters = 0x10008;
constexpr LONG NvGraphics = 0x10009;        // 0: no NV graphics
constexpr LONG FirmwareVersion = 0x1000A;   // compared with the printer's at claim; 73 kanji
constexpr LONG StationsReady = 0x1000B;   // 1 once the store has made its stations
constexpr LONG MultilingualFontSetup = 0x1000C;   // run the multilingual font set-up at open
constexpr LONG MultilingualFont = 0x1000D;
constexpr LONG OcrbFont = 0x1000E;
constexpr LONG CompatibilityMode = 0x1000F;
constexpr LONG UserFont = 0x10013;      // mobile models: 1 while the special (user) font is on
constexpr LONG ThaiAllowed = 0x103F8;   // the printer's answer, applied at claim
constexpr LONG ThaiOnePass = 0x103F9;
constexpr LONG CustomValue7Present = 0x103FA;   // the printer's answer to the font query
constexpr LONG ReapplyCharacterSet = 0x103FB;   // after a font change
constexpr LONG Buzzer = 0x103FC;
constexpr LONG MultiTone = 0x103FD;   // per station, bit 0x01: multi-tone images
constexpr LONG FineBitmap = 0x10402;
constexpr LONG InternationalSet = 0x20000;   // -1: the character set's own
constexpr LONG LineDots = 0x40017;
constexpr LONG Font = 0x80000;
constexpr LONG HalfHeight = 0x80002;
constexpr LONG Gb18030 = 0x80012;
constexpr LONG DotWidth = 0x10000B;
constexpr LONG DotHeight = 0x10000C;
constexpr LONG HriHeight = 0x10000A;
constexpr LONG WidthFactor = 0x100002;
constexpr LONG InternationalList = 0x800000;
constexpr LONG MultilingualFontItems = 0x800001;

}   // namespace printerkit::pid
