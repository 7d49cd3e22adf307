#include "posprinter2/output/CPtrStCommonProperty.h"

namespace posprinter2 {

namespace {

enum : LONG {
    kSlipSidewaysFont = 0x103FE,
    kEndorseMultiFont = 0x103FF,
    kRotatedFontIndex = 0x203EE,
    kEndorseFont = 0x40423,
};

}   // namespace

CPtrStCommonProperty::CPtrStCommonProperty() : printerkit::CPtrStCommonProperty(0) {}

LONG CPtrStCommonProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    switch (id) {
    case kSlipSidewaysFont:
    case kEndorseMultiFont:
    case kRotatedFontIndex:
    case kEndorseFont: *value = 0; return 1;
    default: return printerkit::CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    }
}

}   // namespace posprinter2
