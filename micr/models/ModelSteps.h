// What the model classes share: the slip items their steps ask, and the steps that ask the device
// for its MICR state before the common check.
#pragma once

#include "micr/CProcCommon.h"
#include "micr/base/Binding.h"

namespace micr::models {

// The capability flags each model's InitValue sets (the A service's slip/validation family and its
// inkjet models share one row).
//                                   RemoveOnReadErrorAlways, WaitAfterRead, CapValidationDevice,
//                                   AutoRemoveSelectable, ReturnFromOfflineAtInit, DefaultBackwardRemove,
//                                   HasMicrStatusBack, HasPowerNotify, HasReadingDetails,
//                                   HasBackwardRemove, TypeIdValidation
inline constexpr CProcCommon::CapabilityFlags kY4k2Flags{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0};
inline constexpr CProcCommon::CapabilityFlags kG9kFlags{0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1};
inline constexpr CProcCommon::CapabilityFlags kN219Flags{0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0};
inline constexpr CProcCommon::CapabilityFlags kN184Flags{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
inline constexpr CProcCommon::CapabilityFlags kSlipValidationFlags = kG9kFlags;

// The slip items the model steps ask (IsState(item, 1)).
enum SlipItem : LONG {
    kItemSlipEmpty = 11,
    kItemTopNotWaiting = 14,
    kItemStuck = 15,
    kItemRemovalPosition = 18,
    kItemHandling = 20,
    kItemCheckPresent = 21,
    kItemInsertWait = 22,
    kItemStationBusy = 33,
    kItemEjectedLying = 35,
    kItemWaiting = 36,
    kItemOfflineExecution = 39,
};

// The common check of a step, after the device's MICR state was asked (a failed query returned
// unchanged): BeginInsertion's, EndInsertion's and BeginRemoval's share the common
// BI_CheckMicrState, EndRemoval's has its own.
enum class MicrStep { Other, RemovalEnd };
LONG MicrStateThenCommon(CProcCommon& model, MicrStep step, LONG& ext);

inline LONG Refuse(LONG& ext, LONG result, LONG extended)
{
    ext = extended;
    return result;
}
// Not possible in the slip's present state: 106/10010.
LONG WrongMode(LONG& ext);

}   // namespace micr::models
