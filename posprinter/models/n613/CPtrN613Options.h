// The options of the multilingual impact family: the GB code set (35 OptionGBMode) and, for the
// black-mark variant, the multi-byte print direction (36 OptionDontSetMultiCharPrint, 37
// OptionMultiCharPrintSetting). Each adds its page to the setup sheet of a Kanji printer.
#pragma once

#include "posprinter/CPtrOptions.h"

namespace posprinter {

class CPtrN613MltOptions : public CPtrOptions {
public:
    CPtrN613MltOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    LONG GetOption(LONG id, LONG* value) override;
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    LONG GetOptionName(LONG id, std::u16string& name) override;
    void CreateSetupPages() override;

protected:
    bool KanjiPrinter() { return property(kCapCharacterSet, -1) == kKanji; }
    static constexpr LONG kCapCharacterSet = 8548, kKanji = 11;

private:
    LONG m_gbMode;
};

class CPtrN613MltBMOptions : public CPtrN613MltOptions {
public:
    CPtrN613MltBMOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    LONG GetOption(LONG id, LONG* value) override;
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    LONG GetOptionName(LONG id, std::u16string& name) override;
    void CreateSetupPages() override;

private:
    LONG m_dontSet;
    LONG m_setting;
};

}   // namespace posprinter
