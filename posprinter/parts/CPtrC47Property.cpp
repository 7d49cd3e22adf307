/*
 * Prepares the property objects of the compact family and guards their reads with the object's
 * lock. Initialisation runs from the most derived class down: each class supplies its receipt
 * station only if station 0 is still missing, then calls its base. The 42-column station is
 * therefore in place before the family class looks, and is kept. The family's values are written
 * last, over the common ones.
 */
#include "posprinter/parts/CPtrC47Property.h"

#include "posprinter/station/CPtrC47StReceiptProperty.h"

namespace posprinter {

LONG CPtrC47Property::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    // The lock must be re-entrant: a read on the 42-column class already holds it when it arrives
    // here.
    std::lock_guard guard(Lock());
    return CPtrCommonProperty::GetPropertyNumber(id, station, internal);
}

std::u16string CPtrC47Property::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

LONG CPtrC47Property::InitProperties(const std::u16string& deviceName)
{
    if (StationMissing(0)) {
        // The non-throwing new turns a lack of memory into the result 0 instead of an exception.
        std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) CPtrC47StReceiptProperty(0));
        if (!receipt) return 0;
        SetStation(0, std::move(receipt));
    }
    if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
    struct Value {
        LONG id;
        LONG value;
    };
    // Pairs of property id and initial value, written in this order.
    static constexpr Value kFamily[] = {
        {8548, 998},  {0x10000, 2}, {0x10001, 99}, {0x10002, 1}, {0x10003, 3},       {0x10004, 1},
        {0x10005, 0}, {0x10006, 1}, {0x10007, 1},  {0x10008, 1}, {0x10009, 0x40000}, {0x1000B, 1},
        {0x1000C, 0}, {0x1000D, 0}, {0x1000E, 0},  {0x1000F, 0}, {504, 1},           {505, 1},
    };
    // Has to follow the common initialisation, which would otherwise overwrite these values. The
    // results of the single writes are not checked.
    for (const auto& v : kFamily) SetPropertyNumber(v.id, v.value, -1, 1);
    return 1;
}

LONG CPtrC47Mode42CProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    return CPtrC47Property::GetPropertyNumber(id, station, internal);
}

std::u16string CPtrC47Mode42CProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    return CPtrC47Property::GetPropertyString(id, station, internal);
}

LONG CPtrC47Mode42CProperty::InitProperties(const std::u16string& deviceName)
{
    // Must come before the base call, which would put the plain family station into an empty slot.
    if (StationMissing(0)) {
        std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) CPtrC47Mode42CStReceiptProperty(0));
        if (!receipt) return 0;
        SetStation(0, std::move(receipt));
    }
    return CPtrC47Property::InitProperties(deviceName);
}

}   // namespace posprinter
