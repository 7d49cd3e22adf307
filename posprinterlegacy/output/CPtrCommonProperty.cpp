/*
 * Fits the kit's property store to this service: three stations, this service's station class, and
 * one capability that is answered differently when asked without a valid station.
 */
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "platform/opos/OposConstants.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

printerkit::CPtrCommonProperty::StoreForm legacyForm()
{
    printerkit::CPtrCommonProperty::StoreForm form;
    form.stations = 3;
    form.replaceLastMultiByteCodePage = true;
    return form;
}

}   // namespace

CPtrCommonProperty::CPtrCommonProperty(printerkit::CSoProperty* base)
    : printerkit::CPtrCommonProperty(base, legacyForm())
{}
CPtrCommonProperty::~CPtrCommonProperty() = default;

LONG CPtrCommonProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    // Raising the flag to internal makes an application's read return the stored value; stations 0
    // to 2 keep the caller's flag.
    if (id == PIDXPtr_CapCharacterSet && (station < 0 || station > 2)) internal = 1;
    return printerkit::CPtrCommonProperty::GetPropertyNumber(id, station, internal);
}

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrCommonProperty::MakeStation(LONG index)
{
    // A failed allocation gives a null pointer, not an exception.
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) CPtrStCommonProperty(index));
}

}   // namespace posprinterlegacy
