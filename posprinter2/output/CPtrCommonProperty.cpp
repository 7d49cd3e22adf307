/*
 * Narrows the kit's common property store to a printer with a single receipt station. The
 * constructor passes that form to the base, MakeStation supplies the receipt at index 0, and
 * ReadRegistrySettings reports whether creating it failed. The property calls intercept a few ids
 * and hand the rest to the base.
 */
#include "posprinter2/output/CPtrCommonProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace pid = printerkit::pid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

enum : LONG {
    kReceipt = 2,   // OPOS station code
};

printerkit::CPtrCommonProperty::StoreForm receiptOnly()
{
    printerkit::CPtrCommonProperty::StoreForm form;
    form.stations = 1;
    form.stationsOnDemand = false;
    form.replaceLastMultiByteCodePage = true;
    form.sortMergedCharacterSets = true;
    return form;
}

// Relies on the concurrent-printing ids being consecutive, since both ends of the range are
// included.
bool isConcurrentCapability(LONG id)
{
    return id >= PIDXPtr_CapConcurrentJrnRec && id <= PIDXPtr_CapConcurrentRecSlp;
}

}   // namespace

CPtrCommonProperty::CPtrCommonProperty(printerkit::CSoProperty* base)
    : printerkit::CPtrCommonProperty(base, receiptOnly())
{}

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrCommonProperty::MakeStation(LONG index)
{
    // An index other than 0 gets no station. For index 0 a failed allocation also yields null
    // instead of an exception.
    if (index != 0) return nullptr;
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) CPtrStCommonProperty());
}

LONG CPtrCommonProperty::ReadRegistrySettings(const std::u16string& deviceName)
{
    printerkit::CPtrCommonProperty::ReadRegistrySettings(deviceName);
    return StationCreationFailed() ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
}

// One station prints at a time: the concurrent-printing capabilities are 0 and cannot be set.
LONG CPtrCommonProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    if (station != 0 && isConcurrentCapability(id)) return 0;
    // The slip's paper type: the device store keeps none; at index 0 the id is the receipt's own.
    if (id == pid::SlipPaperOption) return 0;
    if (id == pid::SlipPaperType) {
        // Stays 0 when the call is not for the receipt or no receipt exists. The map mode is read
        // through this same method, but its id is handled by the base, so the nesting ends there.
        LONG value = 0;
        printerkit::CPtrStCommonProperty* receipt = station == 0 ? Station(0) : nullptr;
        if (receipt)
            receipt->GetPropertyNumber(id, &value, internal, GetPropertyNumber(PIDXPtr_MapMode, -1, 1));
        return value;
    }
    return printerkit::CPtrCommonProperty::GetPropertyNumber(id, station, internal);
}

void CPtrCommonProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    // Dropped without recording a result, unlike a refused slip paper type below.
    if (isConcurrentCapability(id)) return;
    if (id == pid::SlipPaperType) {
        if (station == 0 && internal)
            SetStationNumber(id, value, 0);
        else
            RecordResult(OPOS_E_ILLEGAL, 0);
        return;
    }
    printerkit::CPtrCommonProperty::SetPropertyNumber(id, value, station, internal);
}

void CPtrCommonProperty::SetPageModeStation(LONG value, LONG internal)
{
    if (value == kReceipt) {
        printerkit::CPtrCommonProperty::SetPageModeStation(value, internal);
        return;
    }
    // An internal caller is refused silently; an application's call records the out-of-range
    // error.
    if (!internal) RecordResult(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
}

}   // namespace posprinter2
