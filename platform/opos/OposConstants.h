// The numbers of the retail device interface that a control object and a service object agree on:
// result codes, extended codes, open results, error responses and the common property indexes.
// These are the only definitions of these numbers in the suite; CodeNames.cpp names the result,
// extended and open-result codes for messages, each row beside its constant here.
#pragma once

#include "platform/base/Types.h"

namespace plat::opos {

// Result codes.
constexpr LONG OPOS_SUCCESS = 0;
constexpr LONG OPOS_E_CLOSED = 101;
constexpr LONG OPOS_E_CLAIMED = 102;
constexpr LONG OPOS_E_NOTCLAIMED = 103;
constexpr LONG OPOS_E_NOSERVICE = 104;
constexpr LONG OPOS_E_DISABLED = 105;
constexpr LONG OPOS_E_ILLEGAL = 106;
constexpr LONG OPOS_E_NOHARDWARE = 107;
constexpr LONG OPOS_E_OFFLINE = 108;
constexpr LONG OPOS_E_NOEXIST = 109;
constexpr LONG OPOS_E_EXISTS = 110;
constexpr LONG OPOS_E_FAILURE = 111;
constexpr LONG OPOS_E_TIMEOUT = 112;
constexpr LONG OPOS_E_BUSY = 113;
constexpr LONG OPOS_E_EXTENDED = 114;

// Extended result codes of the printer (ResultCodeExtended with OPOS_E_EXTENDED). A category's
// extended codes share numbers with another's: a code is read by the device's category.
constexpr LONG OPOS_EPTR_COVER_OPEN = 201;
constexpr LONG OPOS_EPTR_JRN_EMPTY = 202;
constexpr LONG OPOS_EPTR_REC_EMPTY = 203;
constexpr LONG OPOS_EPTR_SLP_EMPTY = 204;
constexpr LONG OPOS_EPTR_SLP_FORM = 205;
constexpr LONG OPOS_EPTR_TOOBIG = 206;
constexpr LONG OPOS_EPTR_BADFORMAT = 207;
constexpr LONG OPOS_EPTR_JRN_CARTRIDGE_REMOVED = 208;
constexpr LONG OPOS_EPTR_JRN_CARTRIDGE_EMPTY = 209;
constexpr LONG OPOS_EPTR_JRN_HEAD_CLEANING = 210;
constexpr LONG OPOS_EPTR_REC_CARTRIDGE_REMOVED = 211;
constexpr LONG OPOS_EPTR_REC_CARTRIDGE_EMPTY = 212;
constexpr LONG OPOS_EPTR_REC_HEAD_CLEANING = 213;
constexpr LONG OPOS_EPTR_SLP_CARTRIDGE_REMOVED = 214;
constexpr LONG OPOS_EPTR_SLP_CARTRIDGE_EMPTY = 215;
constexpr LONG OPOS_EPTR_SLP_HEAD_CLEANING = 216;
// Extended result codes of the MICR (with OPOS_E_EXTENDED).
constexpr LONG OPOS_EMICR_NOCHECK = 201;      // no check was inserted
constexpr LONG OPOS_EMICR_CHECK = 202;        // the check was not taken out
constexpr LONG OPOS_EMICR_BADDATA = 203;      // a character of the line could not be read
constexpr LONG OPOS_EMICR_NODATA = 204;       // no line was read
constexpr LONG OPOS_EMICR_BADSIZE = 205;      // the check's size is wrong
constexpr LONG OPOS_EMICR_JAM = 206;          // the check jammed
constexpr LONG OPOS_EMICR_CHECKDIGIT = 207;   // the transit check digit is wrong
constexpr LONG OPOS_EMICR_COVEROPEN = 208;
// Extended result codes of the line display (with OPOS_E_EXTENDED).
constexpr LONG OPOS_EDISP_TOOBIG = 201;     // the bitmap is too big for the display
constexpr LONG OPOS_EDISP_NOBITMAP = 202;   // the file is no bitmap the display can show
// A statistic whose attributes do not allow the requested operation.
constexpr LONG OPOS_ESTATS_ERROR = 280;
// A firmware file that is not for the connected device or not in its format.
constexpr LONG OPOS_EFIRMWARE_BAD_FILE = 281;

// CompareFirmwareVersion results: the file's firmware against the device's.
constexpr LONG OPOS_CFV_FIRMWARE_OLDER = 1;
constexpr LONG OPOS_CFV_FIRMWARE_SAME = 2;
constexpr LONG OPOS_CFV_FIRMWARE_NEWER = 3;
constexpr LONG OPOS_CFV_FIRMWARE_DIFFERENT = 4;
constexpr LONG OPOS_CFV_FIRMWARE_UNKNOWN = 5;

// The service objects' own extended codes, with OPOS_E_ILLEGAL or OPOS_E_FAILURE.
constexpr LONG OPOS_EX_PRINTER_OFF = 10002;        // printer off or unreachable, or the port refused
constexpr LONG OPOS_EX_WRONG_PRINTER = 10003;      // another printer than expected, or a wrong device set-up
constexpr LONG OPOS_EX_UNKNOWN_PROPERTY = 10004;   // no property of that index
constexpr LONG OPOS_EX_OUT_OF_RANGE = 10005;       // a value out of range, or a port text no core knows
constexpr LONG OPOS_EX_NOT_SUPPORTED = 10006;
constexpr LONG OPOS_EX_NO_REPLY = 10007;   // no reply in time, or an unusable one
constexpr LONG OPOS_EX_NO_CAPABILITY = 10009;
constexpr LONG OPOS_EX_WRONG_MODE = 10010;    // not allowed in the present mode
constexpr LONG OPOS_EX_NOT_CLAIMED = 10014;   // Release without a claim
constexpr LONG OPOS_EX_OUTPUT_INCOMPLETE = 10015;
constexpr LONG OPOS_EX_PORT_CLAIM_REFUSED = 10016;
constexpr LONG OPOS_EX_PORT_WRONG_MODE = 10018;   // the port answered OPOS_EX_WRONG_MODE
constexpr LONG OPOS_EX_NOT_READY = 10019;         // not ready, output blocked or recovering
constexpr LONG OPOS_EX_IMAGE_NOT_FOUND = 10020;   // no such stored image, or a wrong internal version
constexpr LONG OPOS_EX_NO_STATION = 100002;       // the station is not present
// Real-time error causes.
constexpr LONG OPOS_EX_UNRECOVERABLE = 100003;
constexpr LONG OPOS_EX_CUTTER = 100004;
constexpr LONG OPOS_EX_MECHANICAL = 100005;
constexpr LONG OPOS_EX_AUTO_RECOVERABLE = 100006;
constexpr LONG OPOS_EX_LABEL_STATUS = 100008;   // the label status could not be read
// Printer conditions behind an error event, and a refused change.
constexpr LONG OPOS_EX_SIDEWAYS = 100007;      // not while sideways printing is in force
constexpr LONG OPOS_EX_BUTTON_WAIT = 100009;   // waiting for the panel button
constexpr LONG OPOS_EX_LABEL_JAM = 100010;
constexpr LONG OPOS_EX_LABEL_AND_BUTTON_WAIT = 100011;
constexpr LONG OPOS_EX_FIRMWARE_DOWNLOAD = 10030;   // a firmware download failed
constexpr LONG OPOS_EX_MULTI_INTERFACE = 10031;     // the printer is used over several interfaces
// The line display's own.
constexpr LONG OPOS_EX_NO_FREE_WINDOW = 60001;     // every window number is taken
constexpr LONG OPOS_EX_GLYPH_TABLE_FULL = 60002;   // no room for another user glyph
// A bad argument: OPOS_EX_BAD_ARGUMENT plus its position (from 1), or a bad name's in a list.
constexpr LONG OPOS_EX_BAD_ARGUMENT = 300000;
constexpr LONG badArgument(LONG position) { return OPOS_EX_BAD_ARGUMENT + position; }

// Open results (why an open failed).
constexpr LONG OPOS_OR_ALREADYOPEN = 301;
constexpr LONG OPOS_OR_REGBADNAME = 302;
constexpr LONG OPOS_OR_REGPROGID = 303;
constexpr LONG OPOS_OR_CREATE = 304;
constexpr LONG OPOS_OR_BADIF = 305;
constexpr LONG OPOS_OR_FAILEDOPEN = 306;
constexpr LONG OPOS_OR_BADVERSION = 307;
constexpr LONG OPOS_OR_CONFIG = 403;   // the service object's configuration is missing or wrong

// Error event responses and loci.
constexpr LONG OPOS_ER_RETRY = 11;
constexpr LONG OPOS_ER_CLEAR = 12;
constexpr LONG OPOS_ER_CONTINUEINPUT = 13;
constexpr LONG OPOS_EL_OUTPUT = 1;
constexpr LONG OPOS_EL_INPUT = 2;
constexpr LONG OPOS_EL_INPUT_DATA = 3;

// Common property indexes; indexes from PIDX_STRING on are text properties.
constexpr LONG PIDX_Claimed = 1;
constexpr LONG PIDX_DataEventEnabled = 2;
constexpr LONG PIDX_DeviceEnabled = 3;
constexpr LONG PIDX_FreezeEvents = 4;
constexpr LONG PIDX_OutputID = 5;
constexpr LONG PIDX_ResultCode = 6;
constexpr LONG PIDX_ResultCodeExtended = 7;
constexpr LONG PIDX_ServiceObjectVersion = 8;
constexpr LONG PIDX_State = 9;
constexpr LONG PIDX_AutoDisable = 10;
constexpr LONG PIDX_BinaryConversion = 11;
constexpr LONG PIDX_DataCount = 12;
constexpr LONG PIDX_PowerNotify = 13;
constexpr LONG PIDX_PowerState = 14;
constexpr LONG PIDX_CapPowerReporting = 501;
constexpr LONG PIDX_CapStatisticsReporting = 502;
constexpr LONG PIDX_CapUpdateStatistics = 503;
constexpr LONG PIDX_CapCompareFirmwareVersion = 504;
constexpr LONG PIDX_CapUpdateFirmware = 505;
constexpr LONG PIDX_STRING = 1000000;
constexpr LONG PIDX_CheckHealthText = 1000001;
constexpr LONG PIDX_DeviceDescription = 1000002;
constexpr LONG PIDX_DeviceName = 1000003;
constexpr LONG PIDX_ServiceObjectDescription = 1000004;

// Printer stations (the station argument of the print methods) and their masks; a two-station
// print names its pair with PTR_TWO_STATIONS added.
constexpr LONG PTR_S_JOURNAL = 1;
constexpr LONG PTR_S_RECEIPT = 2;
constexpr LONG PTR_S_SLIP = 4;
constexpr LONG PTR_S_JOURNAL_RECEIPT = PTR_S_JOURNAL | PTR_S_RECEIPT;
constexpr LONG PTR_S_JOURNAL_SLIP = PTR_S_JOURNAL | PTR_S_SLIP;
constexpr LONG PTR_S_RECEIPT_SLIP = PTR_S_RECEIPT | PTR_S_SLIP;
constexpr LONG PTR_S_ALL = PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP;
constexpr LONG PTR_TWO_STATIONS = 0x8000;
constexpr LONG PTR_TWO_RECEIPT_JOURNAL = PTR_TWO_STATIONS + PTR_S_JOURNAL_RECEIPT;
constexpr LONG PTR_TWO_SLIP_JOURNAL = PTR_TWO_STATIONS + PTR_S_JOURNAL_SLIP;
constexpr LONG PTR_TWO_SLIP_RECEIPT = PTR_TWO_STATIONS + PTR_S_RECEIPT_SLIP;

// Barcode symbologies (PrintBarCode's symbology argument). One-dimensional ones first.
constexpr LONG PTR_BCS_UPCA = 101;
constexpr LONG PTR_BCS_UPCE = 102;
constexpr LONG PTR_BCS_EAN8 = 103;
constexpr LONG PTR_BCS_EAN13 = 104;
constexpr LONG PTR_BCS_TF = 105;   // standard two of five
constexpr LONG PTR_BCS_ITF = 106;
constexpr LONG PTR_BCS_Codabar = 107;
constexpr LONG PTR_BCS_Code39 = 108;
constexpr LONG PTR_BCS_Code93 = 109;
constexpr LONG PTR_BCS_Code128 = 110;
// 111 to 119: UPC and EAN with supplements.
constexpr LONG PTR_BCS_UPCA_S = 111;
constexpr LONG PTR_BCS_UPCE_S = 112;
constexpr LONG PTR_BCS_UPCD1 = 113;
constexpr LONG PTR_BCS_UPCD2 = 114;
constexpr LONG PTR_BCS_UPCD3 = 115;
constexpr LONG PTR_BCS_UPCD4 = 116;
constexpr LONG PTR_BCS_UPCD5 = 117;
constexpr LONG PTR_BCS_EAN8_S = 118;
constexpr LONG PTR_BCS_EAN13_S = 119;
constexpr LONG PTR_BCS_EAN128 = 120;   // GS1-128
constexpr LONG PTR_BCS_OCRA = 121;
constexpr LONG PTR_BCS_OCRB = 122;
constexpr LONG PTR_BCS_Code128_Parsed = 123;
constexpr LONG PTR_BCS_GS1DATABAR = 131;       // omnidirectional
constexpr LONG PTR_BCS_GS1DATABAR_E = 132;     // expanded
constexpr LONG PTR_BCS_GS1DATABAR_S = 133;     // stacked omnidirectional
constexpr LONG PTR_BCS_GS1DATABAR_E_S = 134;   // expanded stacked
// Two-dimensional symbologies.
constexpr LONG PTR_BCS_PDF417 = 201;
constexpr LONG PTR_BCS_MAXICODE = 202;   // mode 2, numeric postal code
constexpr LONG PTR_BCS_DATAMATRIX = 203;
constexpr LONG PTR_BCS_QRCODE = 204;
constexpr LONG PTR_BCS_UQRCODE = 205;
constexpr LONG PTR_BCS_AZTEC = 206;
constexpr LONG PTR_BCS_UPDF417 = 207;
// The printer's own symbologies, from PTR_BCS_OTHER up.
constexpr LONG PTR_BCS_OTHER = 501;
constexpr LONG PTR_BCS_MAXICODE_MODE3 = PTR_BCS_OTHER;        // alphanumeric postal code
constexpr LONG PTR_BCS_MAXICODE_MODE45 = PTR_BCS_OTHER + 1;   // mode 4 or 5 by the data length
constexpr LONG PTR_BCS_MAXICODE_MODE6 = PTR_BCS_OTHER + 2;
constexpr LONG PTR_BCS_QRCODE_MODEL1 = PTR_BCS_OTHER + 3;
constexpr LONG PTR_BCS_QRCODE_MODEL2 = PTR_BCS_OTHER + 4;
constexpr LONG PTR_BCS_GS1DATABAR_T = PTR_BCS_OTHER + 5;      // truncated
constexpr LONG PTR_BCS_GS1DATABAR_L = PTR_BCS_OTHER + 6;      // limited
constexpr LONG PTR_BCS_GS1DATABAR_ST = PTR_BCS_OTHER + 7;     // stacked
constexpr LONG PTR_BCS_GS1DATABAR_SO = PTR_BCS_OTHER + 8;     // stacked omnidirectional
constexpr LONG PTR_BCS_GS1DATABAR_E_ST = PTR_BCS_OTHER + 9;   // expanded stacked
// A composite symbol: PTR_BCS_COMPOSITE in the high 16 bits, its linear component's symbology in
// the low 16.
constexpr LONG PTR_BCS_COMPOSITE = PTR_BCS_PDF417;

// Printer property indexes, by the names PropertyNames.cpp gives them. Where a property has one
// index per station, a station's property store answers the receipt's for its own station too.
constexpr LONG PIDX_PTR = 8000;
constexpr LONG PIDXPtr_AsyncMode = PIDX_PTR + 1;
constexpr LONG PIDXPtr_CharacterSet = PIDX_PTR + 2;
constexpr LONG PIDXPtr_CoverOpen = PIDX_PTR + 3;
constexpr LONG PIDXPtr_ErrorStation = PIDX_PTR + 4;
constexpr LONG PIDXPtr_FlagWhenIdle = PIDX_PTR + 5;
constexpr LONG PIDXPtr_JrnEmpty = PIDX_PTR + 6;
constexpr LONG PIDXPtr_JrnLetterQuality = PIDX_PTR + 7;
constexpr LONG PIDXPtr_JrnLineChars = PIDX_PTR + 8;
constexpr LONG PIDXPtr_JrnLineHeight = PIDX_PTR + 9;
constexpr LONG PIDXPtr_JrnLineSpacing = PIDX_PTR + 10;
constexpr LONG PIDXPtr_JrnLineWidth = PIDX_PTR + 11;
constexpr LONG PIDXPtr_JrnNearEnd = PIDX_PTR + 12;
constexpr LONG PIDXPtr_MapMode = PIDX_PTR + 13;
constexpr LONG PIDXPtr_RecEmpty = PIDX_PTR + 14;
constexpr LONG PIDXPtr_RecLetterQuality = PIDX_PTR + 15;
constexpr LONG PIDXPtr_RecLineChars = PIDX_PTR + 16;
constexpr LONG PIDXPtr_RecLineHeight = PIDX_PTR + 17;
constexpr LONG PIDXPtr_RecLineSpacing = PIDX_PTR + 18;
constexpr LONG PIDXPtr_RecLinesToPaperCut = PIDX_PTR + 19;
constexpr LONG PIDXPtr_RecLineWidth = PIDX_PTR + 20;
constexpr LONG PIDXPtr_RecNearEnd = PIDX_PTR + 21;
constexpr LONG PIDXPtr_RecSidewaysMaxChars = PIDX_PTR + 22;
constexpr LONG PIDXPtr_RecSidewaysMaxLines = PIDX_PTR + 23;
constexpr LONG PIDXPtr_SlpEmpty = PIDX_PTR + 24;
constexpr LONG PIDXPtr_SlpLetterQuality = PIDX_PTR + 25;
constexpr LONG PIDXPtr_SlpLineChars = PIDX_PTR + 26;
constexpr LONG PIDXPtr_SlpLineHeight = PIDX_PTR + 27;
constexpr LONG PIDXPtr_SlpLinesNearEndToEnd = PIDX_PTR + 28;
constexpr LONG PIDXPtr_SlpLineSpacing = PIDX_PTR + 29;
constexpr LONG PIDXPtr_SlpLineWidth = PIDX_PTR + 30;
constexpr LONG PIDXPtr_SlpMaxLines = PIDX_PTR + 31;
constexpr LONG PIDXPtr_SlpNearEnd = PIDX_PTR + 32;
constexpr LONG PIDXPtr_SlpSidewaysMaxChars = PIDX_PTR + 33;
constexpr LONG PIDXPtr_SlpSidewaysMaxLines = PIDX_PTR + 34;
constexpr LONG PIDXPtr_ErrorLevel = PIDX_PTR + 35;
constexpr LONG PIDXPtr_RotateSpecial = PIDX_PTR + 36;
constexpr LONG PIDXPtr_CartridgeNotify = PIDX_PTR + 37;
constexpr LONG PIDXPtr_JrnCartridgeState = PIDX_PTR + 38;
constexpr LONG PIDXPtr_JrnCurrentCartridge = PIDX_PTR + 39;
constexpr LONG PIDXPtr_RecCartridgeState = PIDX_PTR + 40;
constexpr LONG PIDXPtr_RecCurrentCartridge = PIDX_PTR + 41;
constexpr LONG PIDXPtr_SlpPrintSide = PIDX_PTR + 42;
constexpr LONG PIDXPtr_SlpCartridgeState = PIDX_PTR + 43;
constexpr LONG PIDXPtr_SlpCurrentCartridge = PIDX_PTR + 44;
constexpr LONG PIDXPtr_MapCharacterSet = PIDX_PTR + 45;
constexpr LONG PIDXPtr_PageModeDescriptor = PIDX_PTR + 46;
constexpr LONG PIDXPtr_PageModeHorizontalPosition = PIDX_PTR + 47;
constexpr LONG PIDXPtr_PageModePrintDirection = PIDX_PTR + 48;
constexpr LONG PIDXPtr_PageModeStation = PIDX_PTR + 49;
constexpr LONG PIDXPtr_PageModeVerticalPosition = PIDX_PTR + 50;
// The printer's capabilities.
constexpr LONG PIDXPtr_CapConcurrentJrnRec = PIDX_PTR + 501;
constexpr LONG PIDXPtr_CapConcurrentJrnSlp = PIDX_PTR + 502;
constexpr LONG PIDXPtr_CapConcurrentRecSlp = PIDX_PTR + 503;
constexpr LONG PIDXPtr_CapCoverSensor = PIDX_PTR + 504;
constexpr LONG PIDXPtr_CapJrn2Color = PIDX_PTR + 505;
constexpr LONG PIDXPtr_CapJrnBold = PIDX_PTR + 506;
constexpr LONG PIDXPtr_CapJrnDhigh = PIDX_PTR + 507;
constexpr LONG PIDXPtr_CapJrnDwide = PIDX_PTR + 508;
constexpr LONG PIDXPtr_CapJrnDwideDhigh = PIDX_PTR + 509;
constexpr LONG PIDXPtr_CapJrnEmptySensor = PIDX_PTR + 510;
constexpr LONG PIDXPtr_CapJrnItalic = PIDX_PTR + 511;
constexpr LONG PIDXPtr_CapJrnNearEndSensor = PIDX_PTR + 512;
constexpr LONG PIDXPtr_CapJrnPresent = PIDX_PTR + 513;
constexpr LONG PIDXPtr_CapJrnUnderline = PIDX_PTR + 514;
constexpr LONG PIDXPtr_CapRec2Color = PIDX_PTR + 515;
constexpr LONG PIDXPtr_CapRecBarCode = PIDX_PTR + 516;
constexpr LONG PIDXPtr_CapRecBitmap = PIDX_PTR + 517;
constexpr LONG PIDXPtr_CapRecBold = PIDX_PTR + 518;
constexpr LONG PIDXPtr_CapRecDhigh = PIDX_PTR + 519;
constexpr LONG PIDXPtr_CapRecDwide = PIDX_PTR + 520;
constexpr LONG PIDXPtr_CapRecDwideDhigh = PIDX_PTR + 521;
constexpr LONG PIDXPtr_CapRecEmptySensor = PIDX_PTR + 522;
constexpr LONG PIDXPtr_CapRecItalic = PIDX_PTR + 523;
constexpr LONG PIDXPtr_CapRecLeft90 = PIDX_PTR + 524;
constexpr LONG PIDXPtr_CapRecNearEndSensor = PIDX_PTR + 525;
constexpr LONG PIDXPtr_CapRecPapercut = PIDX_PTR + 526;
constexpr LONG PIDXPtr_CapRecPresent = PIDX_PTR + 527;
constexpr LONG PIDXPtr_CapRecRight90 = PIDX_PTR + 528;
constexpr LONG PIDXPtr_CapRecRotate180 = PIDX_PTR + 529;
constexpr LONG PIDXPtr_CapRecStamp = PIDX_PTR + 530;
constexpr LONG PIDXPtr_CapRecUnderline = PIDX_PTR + 531;
constexpr LONG PIDXPtr_CapSlp2Color = PIDX_PTR + 532;
constexpr LONG PIDXPtr_CapSlpBarCode = PIDX_PTR + 533;
constexpr LONG PIDXPtr_CapSlpBitmap = PIDX_PTR + 534;
constexpr LONG PIDXPtr_CapSlpBold = PIDX_PTR + 535;
constexpr LONG PIDXPtr_CapSlpDhigh = PIDX_PTR + 536;
constexpr LONG PIDXPtr_CapSlpDwide = PIDX_PTR + 537;
constexpr LONG PIDXPtr_CapSlpDwideDhigh = PIDX_PTR + 538;
constexpr LONG PIDXPtr_CapSlpEmptySensor = PIDX_PTR + 539;
constexpr LONG PIDXPtr_CapSlpFullslip = PIDX_PTR + 540;
constexpr LONG PIDXPtr_CapSlpItalic = PIDX_PTR + 541;
constexpr LONG PIDXPtr_CapSlpLeft90 = PIDX_PTR + 542;
constexpr LONG PIDXPtr_CapSlpNearEndSensor = PIDX_PTR + 543;
constexpr LONG PIDXPtr_CapSlpPresent = PIDX_PTR + 544;
constexpr LONG PIDXPtr_CapSlpRight90 = PIDX_PTR + 545;
constexpr LONG PIDXPtr_CapSlpRotate180 = PIDX_PTR + 546;
constexpr LONG PIDXPtr_CapSlpUnderline = PIDX_PTR + 547;
constexpr LONG PIDXPtr_CapCharacterSet = PIDX_PTR + 548;
constexpr LONG PIDXPtr_CapTransaction = PIDX_PTR + 549;
constexpr LONG PIDXPtr_CapJrnCartridgeSensor = PIDX_PTR + 550;
constexpr LONG PIDXPtr_CapJrnColor = PIDX_PTR + 551;
constexpr LONG PIDXPtr_CapRecCartridgeSensor = PIDX_PTR + 552;
constexpr LONG PIDXPtr_CapRecColor = PIDX_PTR + 553;
constexpr LONG PIDXPtr_CapRecMarkFeed = PIDX_PTR + 554;
constexpr LONG PIDXPtr_CapSlpBothSidesPrint = PIDX_PTR + 555;
constexpr LONG PIDXPtr_CapSlpCartridgeSensor = PIDX_PTR + 556;
constexpr LONG PIDXPtr_CapSlpColor = PIDX_PTR + 557;
constexpr LONG PIDXPtr_CapMapCharacterSet = PIDX_PTR + 558;
constexpr LONG PIDXPtr_CapConcurrentPageMode = PIDX_PTR + 559;
constexpr LONG PIDXPtr_CapRecPageMode = PIDX_PTR + 560;
constexpr LONG PIDXPtr_CapSlpPageMode = PIDX_PTR + 561;
// The printer's text properties.
constexpr LONG PIDXPtr_CharacterSetList = PIDX_STRING + PIDX_PTR + 1;
constexpr LONG PIDXPtr_JrnLineCharsList = PIDX_STRING + PIDX_PTR + 2;
constexpr LONG PIDXPtr_RecLineCharsList = PIDX_STRING + PIDX_PTR + 3;
constexpr LONG PIDXPtr_SlpLineCharsList = PIDX_STRING + PIDX_PTR + 4;
constexpr LONG PIDXPtr_ErrorString = PIDX_STRING + PIDX_PTR + 5;
constexpr LONG PIDXPtr_FontTypefaceList = PIDX_STRING + PIDX_PTR + 6;
constexpr LONG PIDXPtr_RecBarCodeRotationList = PIDX_STRING + PIDX_PTR + 7;
constexpr LONG PIDXPtr_SlpBarCodeRotationList = PIDX_STRING + PIDX_PTR + 8;
constexpr LONG PIDXPtr_RecBitmapRotationList = PIDX_STRING + PIDX_PTR + 9;
constexpr LONG PIDXPtr_SlpBitmapRotationList = PIDX_STRING + PIDX_PTR + 10;
constexpr LONG PIDXPtr_PageModeArea = PIDX_STRING + PIDX_PTR + 11;
constexpr LONG PIDXPtr_PageModePrintArea = PIDX_STRING + PIDX_PTR + 12;

// Printer status values the services name.
constexpr LONG PTR_SUE_IDLE = 1001;
constexpr LONG PTR_EL_RECOVERABLE = 2;
constexpr LONG PTR_EL_FATAL = 3;

// Status updates of a firmware update: progress 2100 + n (n the tenths as 10 .. 90), then its end.
constexpr LONG OPOS_SUE_UF_PROGRESS = 2100;
constexpr LONG OPOS_SUE_UF_COMPLETE = 2200;
constexpr LONG OPOS_SUE_UF_FAILED_DEV_OK = 2201;
constexpr LONG OPOS_SUE_UF_FAILED_DEV_UNRECOVERABLE = 2202;
constexpr LONG OPOS_SUE_UF_FAILED_DEV_NEEDS_FIRMWARE = 2203;
constexpr LONG OPOS_SUE_UF_FAILED_DEV_UNKNOWN = 2204;
constexpr LONG OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED = 2205;

constexpr bool isStringProperty(LONG index) { return index >= PIDX_STRING; }

// States.
constexpr LONG OPOS_S_CLOSED = 1;
constexpr LONG OPOS_S_IDLE = 2;
constexpr LONG OPOS_S_BUSY = 3;
constexpr LONG OPOS_S_ERROR = 4;

}   // namespace plat::opos
