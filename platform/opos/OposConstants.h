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

// Extended results of the printer class (with OPOS_E_EXTENDED).
constexpr LONG OPOS_EPTR_COVER_OPEN = 201;
constexpr LONG OPOS_EPTR_JRN_EMPTY = 202;
constexpr LONG OPOS_EPTR_REC_EMPTY = 203;
constexpr LONG OPOS_EPTR_SLP_EMPTY = 204;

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

} // namespace plat::opos
