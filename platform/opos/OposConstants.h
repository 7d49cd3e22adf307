// The numbers of the retail device interface that a control object and a service object agree on:
// result codes, open results, error responses and the common property indexes.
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

// Open results (why an open failed).
constexpr LONG OPOS_OR_ALREADYOPEN = 301;
constexpr LONG OPOS_OR_REGBADNAME = 302;
constexpr LONG OPOS_OR_REGPROGID = 303;
constexpr LONG OPOS_OR_CREATE = 304;
constexpr LONG OPOS_OR_BADIF = 305;
constexpr LONG OPOS_OR_FAILEDOPEN = 306;
constexpr LONG OPOS_OR_BADVERSION = 307;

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

constexpr bool isStringProperty(LONG index) { return index >= PIDX_STRING; }

// States.
constexpr LONG OPOS_S_CLOSED = 1;
constexpr LONG OPOS_S_IDLE = 2;
constexpr LONG OPOS_S_BUSY = 3;
constexpr LONG OPOS_S_ERROR = 4;

// Extended result codes of the printer (with OPOS_E_EXTENDED).
constexpr LONG OPOS_EPTR_COVER_OPEN = 201;
constexpr LONG OPOS_EPTR_JRN_EMPTY = 202;
constexpr LONG OPOS_EPTR_REC_EMPTY = 203;
constexpr LONG OPOS_EPTR_SLP_EMPTY = 204;
constexpr LONG OPOS_EPTR_JRN_CARTRIDGE_REMOVED = 208;
constexpr LONG OPOS_EPTR_JRN_CARTRIDGE_EMPTY = 209;
constexpr LONG OPOS_EPTR_JRN_HEAD_CLEANING = 210;
constexpr LONG OPOS_EPTR_REC_CARTRIDGE_REMOVED = 211;
constexpr LONG OPOS_EPTR_REC_CARTRIDGE_EMPTY = 212;
constexpr LONG OPOS_EPTR_REC_HEAD_CLEANING = 213;
constexpr LONG OPOS_EPTR_SLP_CARTRIDGE_REMOVED = 214;
constexpr LONG OPOS_EPTR_SLP_CARTRIDGE_EMPTY = 215;
constexpr LONG OPOS_EPTR_SLP_HEAD_CLEANING = 216;

// The printer services' own extended codes (with OPOS_E_ILLEGAL, OPOS_E_FAILURE and the others).
constexpr LONG EXT_PRINTER_OFF = 10002;
constexpr LONG EXT_WRONG_PRINTER = 10003;
constexpr LONG EXT_OUT_OF_RANGE = 10005;
constexpr LONG EXT_NOT_SUPPORTED = 10006;
constexpr LONG EXT_NO_REPLY = 10007;
constexpr LONG EXT_CAPABILITY_MISSING = 10009;
constexpr LONG EXT_NOT_IN_THIS_MODE = 10010;
constexpr LONG EXT_OUTPUT_NOT_CONFIRMED = 10015;
constexpr LONG EXT_CLAIM_REFUSED = 10016;
constexpr LONG EXT_PORT_REFUSED_OUTPUT = 10018;
constexpr LONG EXT_NOT_READY = 10019;
constexpr LONG EXT_IMAGE_NOT_FOUND = 10020;
constexpr LONG EXT_STATION_MISSING = 100002;
constexpr LONG EXT_UNRECOVERABLE = 100003;
constexpr LONG EXT_CUTTER = 100004;
constexpr LONG EXT_MECHANICAL = 100005;
constexpr LONG EXT_AUTO_RECOVERABLE = 100006;
constexpr LONG EXT_LABEL_STATUS = 100008;
constexpr LONG EXT_BAD_ARGUMENT = 300000;   // plus the position of the bad argument

} // namespace plat::opos
