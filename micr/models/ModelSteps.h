// What the model classes share: the slip items their steps ask, and the steps that ask the device
// for its MICR state before the common check.
#pragma once

#include "micr/CProcCommon.h"
#include "micr/base/Binding.h"

namespace micr::models {

// The slip items the model steps ask (IsState(item, 1)).
enum SlipItem : LONG {
    kItemCheckInPath = 11,
    kItemTopNotWaiting = 14,
    kItemStuck = 15,
    kItemRemovalPosition = 18,
    kItemHandling = 20,
    kItemCheckPresent = 21,
    kItemInsertWait = 22,
    kItemScannerBusy = 33,
    kItemReading = 35,
    kItemEjecting = 36,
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
