// The MICR command builder: a command identifier and one number become the device command bytes
// for the printer that carries the reader. Model builders derive from it and replace single
// builders (each appends its bytes to the string it is given) or answer further identifiers
// through AppendCommand.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

namespace micr {

using posshared::CStringEx;

// Command identifiers of GetCommand.
enum MicrCommand : DWORD {
    kCmdGetTypeID = 1,
    kCmdSetPtrASBOn = 2,
    kCmdSetMICRASBOn = 3,
    kCmdSetReleaseMicr = 4,
    kCmdSetMICRMode = 5,
    kCmdCleaning = 6,
    kCmdGetMicrStatus = 7,
    kCmdLEDCtrl = 8,
    kCmdGetPowerNotifyInfo = 9,
    kCmdSetPowerNotifyOn = 10,
    kCmdSetBitcustomize = 11,
    kCmdSetBackwardRemove = 12,
    kCmdSetReturnOfflineType = 13,
    kCmdReadingDetails = 14,
    kCmdInsertCheck = 15,
    kCmdRemoveCheck = 16,
    kCmdPrintBuffData = 17,
    kCmdInsertCancel = 18,
    kCmdGetSelectSlip = 19,
    kCmdSlipRelease = 20,
    kCmdSlipClamp = 21,
    kCmdLineFeed = 22,
    kCmdLoading = 23,
    kCmdRecoverError = 25,
    kCmdRealtimeStatus = 29,
    kCmdInkStatus = 30,
    kCmdOfflineExecution = 34,   // ServiceA only
};

class CCmdCommon {
public:
    explicit CCmdCommon(MicrVariant variant = MicrVariant::ServiceL) : m_variant(variant) {}
    virtual ~CCmdCommon() = default;
    CCmdCommon(const CCmdCommon&) = default;
    CCmdCommon& operator=(const CCmdCommon&) = default;

    // Empties out; unless noSelect, puts the printer-select sequence (1B 3D 01) first; then the
    // bytes of the builder id names. 0, or 1 for an identifier without a builder (out then holds
    // the select sequence alone, or nothing).
    virtual LONG GetCommand(DWORD id, LONG param, CStringEx& out, int noSelect);

    MicrVariant variant() const { return m_variant; }

protected:
    // kind: 1 or 2; other kinds append nothing.
    virtual void InkStatus(LONG param, CStringEx& out, LONG kind);
    // kind: 0 to 5 or 8; other kinds append nothing.
    virtual void RealtimeStatus(LONG param, CStringEx& out, LONG kind);
    virtual void Loading(LONG param, CStringEx& out);
    virtual void LineFeed(LONG param, CStringEx& out);
    virtual void SlipClamp(LONG param, CStringEx& out);
    virtual void SlipRelease(LONG param, CStringEx& out);
    virtual void GetSelectSlip(LONG param, CStringEx& out);
    virtual void InsertCancel(LONG param, CStringEx& out);
    // param: the read-font code (48 E-13B, 49 CMC7).
    virtual void InsertCheck(LONG param, CStringEx& out);
    virtual void SetMICRMode(LONG param, CStringEx& out);
    virtual void PrintBuffData(LONG param, CStringEx& out);
    virtual void GetTypeID(LONG param, CStringEx& out);
    // param 1: the third pair 32 30 instead of 32 31.
    virtual void ReadingDetails(LONG param, CStringEx& out);
    // param 1: the last byte 44 instead of 04.
    virtual void SetReleaseMicr(LONG param, CStringEx& out);
    virtual void RemoveCheck(LONG param, CStringEx& out);
    virtual void Cleaning(LONG param, CStringEx& out);
    virtual void SetMICRASBOn(LONG param, CStringEx& out);
    virtual void GetMicrStatus(LONG param, CStringEx& out);
    virtual void SetReturnOfflineType(LONG param, CStringEx& out);
    // param 1: backward removal on.
    virtual void SetBackwardRemove(LONG param, CStringEx& out);
    virtual void SetBitcustomize(LONG param, CStringEx& out);
    // param 1: the lamp on.
    virtual void LEDCtrl(LONG param, CStringEx& out);
    virtual void SetSelectPrinter(LONG param, CStringEx& out);
    virtual void SetPtrASBOn(LONG param, CStringEx& out);
    virtual void GetPowerNotifyInfo(LONG param, CStringEx& out);
    virtual void SetPowerNotifyOn(LONG param, CStringEx& out);
    virtual void RecoverError(LONG param, CStringEx& out);
    // ServiceA's own.
    virtual void OfflineExecution(LONG param, CStringEx& out);

    // Appends the bytes of identifier id; false when it has no builder. A model builder that
    // answers more identifiers overrides this and hands the others on.
    virtual bool AppendCommand(DWORD id, LONG param, CStringEx& out);

private:
    MicrVariant m_variant;
};

}   // namespace micr
