#include "posprinter/models/c472/C472PartMakers.h"

#include "posprinter/parts/CPtrCommonProperty.h"
#include "posprinter/station/CPtrC472StReceiptProperty.h"

#include <memory>
#include <new>

namespace posprinter {

namespace {

struct Value {
    LONG id;
    LONG value;
};

// The family's device values.
constexpr Value kFamilyValues[] = {
    {8001, 0},    {8004, 0},    {8005, 0},    {8037, 0},     {8002, 437},  {8013, 1},
    {8035, 1},    {8036, 1},    {8501, 0},    {8502, 0},     {8503, 0},    {8504, 1},
    {8549, 1},    {8548, 998},  {0x10000, 2}, {0x10001, 99}, {0x10002, 1}, {0x10003, 3},
    {0x10004, 1}, {0x10005, 0}, {0x10006, 1}, {0x10007, 1},  {0x10008, 1}, {0x10009, 0x40000},
    {0x1000C, 0}, {0x1000D, 0}, {0x1000E, 0}, {0x1000F, 0},  {504, 1},     {505, 1},
};
// What the two-byte models change.
constexpr Value kMultilingualValues[] = {
    {0x10001, 100}, {8002, 932}, {8548, 11}, {0x10006, 3}, {0x1000C, 1}, {0x1000D, 1},
};

enum class Fonts { SingleByte, Multilingual };

// The family's values over the model's receipt station.
template <class Receipt, LONG ModelId, Fonts Kind> class CPtrC472ModelProperty : public CPtrCommonProperty {
public:
    explicit CPtrC472ModelProperty(CSoProperty* base) : CPtrCommonProperty(base) {}

    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (StationMissing(0)) {
            std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) Receipt(0));
            if (!receipt) return 0;
            SetStation(0, std::move(receipt));
        }
        if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
        for (const Value& v : kFamilyValues) SetPropertyNumber(v.id, v.value, -1, 1);
        if (Kind == Fonts::Multilingual)
            for (const Value& v : kMultilingualValues) SetPropertyNumber(v.id, v.value, -1, 1);
        SetPropertyNumber(0x10001, ModelId, -1, 1);
        return 1;
    }
};

template <class P> CPtrBaseProperty* make(CSoProperty* base)
{
    return base ? new (std::nothrow) P(base) : nullptr;
}

template <class Receipt, LONG ModelId = 99, Fonts Kind = Fonts::SingleByte>
CPtrBaseProperty* makeModel(CSoProperty* base)
{
    return make<CPtrC472ModelProperty<Receipt, ModelId, Kind>>(base);
}

CPtrDevicePreparationParts* makeParts() { return new (std::nothrow) CPtrDevicePreparationParts; }

}   // namespace

namespace c472parts {

const C472PartClasses kFamily{&makeModel<CPtrC472StReceiptProperty>, &makeParts, C472Rotation::Normal};
const C472PartClasses kC472Ank{&makeModel<CPtrC472StReceiptProperty>, &makeParts, C472Rotation::Normal};
const C472PartClasses kC473Ank{&makeModel<CPtrC473StReceiptProperty>, &makeParts, C472Rotation::Normal};
const C472PartClasses kC532Ank{&makeModel<CPtrC532AnkStReceiptProperty, 100>, &makeParts,
                               C472Rotation::Normal};
const C472PartClasses kC533Ank{&makeModel<CPtrC533AnkStReceiptProperty, 100>, &makeParts,
                               C472Rotation::Normal};
const C472PartClasses kC53IIILAnk{&makeModel<CPtrC53IIILAnkStReceiptProperty, 100>, &makeParts,
                                  C472Rotation::Normal};
const C472PartClasses kC532Mlt{&makeModel<CPtrC532MltStReceiptProperty, 100, Fonts::Multilingual>, &makeParts,
                               C472Rotation::Normal};
const C472PartClasses kC533Mlt{&makeModel<CPtrC533MltStReceiptProperty, 100, Fonts::Multilingual>, &makeParts,
                               C472Rotation::Normal};
const C472PartClasses kMode42C{&makeModel<CPtrC472Mode42CStReceiptProperty>, &makeParts,
                               C472Rotation::Mode42C};
const C472PartClasses kC472Mode42CAnk{&makeModel<CPtrC472Mode42CStReceiptProperty>, &makeParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC473Mode42CAnk{&makeModel<CPtrC473Mode42CStReceiptProperty>, &makeParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC532Mode42CAnk{&makeModel<CPtrC532Mode42CAnkStReceiptProperty, 100>, &makeParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC533Mode42CAnk{&makeModel<CPtrC533Mode42CAnkStReceiptProperty, 100>, &makeParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC532Mode42CMlt{
    &makeModel<CPtrC532Mode42CMltStReceiptProperty, 100, Fonts::Multilingual>, &makeParts,
    C472Rotation::Mode42C};
const C472PartClasses kC533Mode42CMlt{
    &makeModel<CPtrC533Mode42CMltStReceiptProperty, 100, Fonts::Multilingual>, &makeParts,
    C472Rotation::Mode42C};

}   // namespace c472parts

}   // namespace posprinter
