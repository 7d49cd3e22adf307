#include "posprinterlegacy/output/CPtrCommonProperty.h"

#include <new>

namespace posprinterlegacy {

namespace {

enum : LONG { kCapCharacterSet = 8548 };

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
    if (id == kCapCharacterSet && (station < 0 || station > 2)) internal = 1;
    return printerkit::CPtrCommonProperty::GetPropertyNumber(id, station, internal);
}

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrCommonProperty::MakeStation(LONG index)
{
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) CPtrStCommonProperty(index));
}

}   // namespace posprinterlegacy
