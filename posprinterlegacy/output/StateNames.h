// The legacy printer state of the kit (printerkit/legacystate/) under this service's names: the
// printer state with its stations and cartridges, the families' states, the slip-item tables and
// the reply classifier, as the control, the port part and the families name them.
#pragma once

#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/CPtrN219State.h"
#include "printerkit/legacystate/CPtrY4k2State.h"
#include "printerkit/legacystate/SlipPredicates.h"

namespace posprinterlegacy {

namespace legacystate = printerkit::legacystate;
namespace slip = legacystate::slip;

using printerkit::CoreBytes;

// The printer state with its stations and cartridges.
using legacystate::CPtrCommonState, legacystate::CPtrInk2CommonState, legacystate::CPtrInkBaseState,
    legacystate::CPtrInkCommonState, legacystate::CPtrRollCommonState, legacystate::CPtrSlpCommonState;

// The families' common state and the slip-item tables.
using legacystate::CPtrFamilyState, legacystate::CPtrPredicateSlpState, legacystate::kCommonSlipPredicates,
    legacystate::kN124SlipPredicates, legacystate::kN367SlipPredicates, legacystate::kN748SlipPredicates,
    legacystate::kY4k2SlipPredicates, legacystate::SlipFlags, legacystate::SlipItem,
    legacystate::SlipPredicateTable;

// The families' own states.
using legacystate::CPtrG9kState, legacystate::CPtrN219SlpState, legacystate::CPtrN219State,
    legacystate::CPtrN367SlpState, legacystate::CPtrN367State, legacystate::CPtrY4k2SlpState,
    legacystate::CPtrY4k2State;

// The reply classifier.
using legacystate::CPtrInputData;

}   // namespace posprinterlegacy
