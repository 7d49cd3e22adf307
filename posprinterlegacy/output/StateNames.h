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

using printerkit::CoreBytes;

using printerkit::legacystate::CPtrCommonState;
using printerkit::legacystate::CPtrInk2CommonState;
using printerkit::legacystate::CPtrInkBaseState;
using printerkit::legacystate::CPtrInkCommonState;
using printerkit::legacystate::CPtrRollCommonState;
using printerkit::legacystate::CPtrSlpCommonState;

using printerkit::legacystate::CPtrFamilyState;
using printerkit::legacystate::CPtrPredicateSlpState;
using printerkit::legacystate::kCommonSlipPredicates;
using printerkit::legacystate::kN124SlipPredicates;
using printerkit::legacystate::kN367SlipPredicates;
using printerkit::legacystate::kN748SlipPredicates;
using printerkit::legacystate::kY4k2SlipPredicates;
using printerkit::legacystate::SlipFlags;
using printerkit::legacystate::SlipItem;
using printerkit::legacystate::SlipPredicateTable;
namespace slip = printerkit::legacystate::slip;

using printerkit::legacystate::CPtrG9kState;
using printerkit::legacystate::CPtrN219SlpState;
using printerkit::legacystate::CPtrN219State;
using printerkit::legacystate::CPtrN367SlpState;
using printerkit::legacystate::CPtrN367State;
using printerkit::legacystate::CPtrY4k2SlpState;
using printerkit::legacystate::CPtrY4k2State;

using printerkit::legacystate::CPtrInputData;

}   // namespace posprinterlegacy
