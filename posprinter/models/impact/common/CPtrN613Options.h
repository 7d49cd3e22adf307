// The options of the multilingual impact family: the GB code set (35 OptionGBMode) and, for the
// black-mark variant, the multi-byte print direction (36 OptionDontSetMultiCharPrint, 37
// OptionMultiCharPrintSetting). Each adds its page to the setup sheet of a Kanji printer.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/CPtrFamilyOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

class CPtrN613MltOptions : public CPtrFamilyOptions {
public:
    CPtrN613MltOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    void CreateSetupPages() override;

protected:
    bool KanjiPrinter() { return property(pid::CapCharacterSet, -1) == kKanji; }
    static constexpr LONG kKanji = 11;

private:
    LONG m_gbMode;
};

class CPtrN613MltBMOptions : public CPtrN613MltOptions {
public:
    CPtrN613MltBMOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    void CreateSetupPages() override;

private:
    LONG m_dontSet;
    LONG m_setting;
};

}   // namespace posprinter
