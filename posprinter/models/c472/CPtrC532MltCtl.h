// The multilingual controls of the C472 family (QV-C53IIM, QV-C53IIIM and their 42-column forms):
// one two-byte code page, or a Thai or Vietnamese font, chosen by OptionMultilingualFont and by what
// the printer reports. The four classes share the operations of C472Multilingual.
#pragma once

#include "posprinter/models/c472/CPtrC472Mode42CCtl.h"

#include <string>

namespace posprinter {

// Device values of the multilingual font.
namespace c472mlt {
constexpr LONG FontOption = 0x1000D;   // 1: OptionMultilingualFont applies
constexpr LONG ThaiOnePass = 0x103F9;
constexpr LONG ReapplyCharacterSet = 0x103FB;
constexpr LONG FontName = 0x203EB;         // text
constexpr LONG SingleByteMode = 0x203EC;   // Thai or Vietnamese font in place of the code page
constexpr LONG Gb18030 = 0x80012;
}   // namespace c472mlt

template <class Base> class C472Multilingual : public Base {
public:
    using Base::Base;

    // The font name when OptionMultilingualFont is empty.
    static constexpr const char16_t* kDefaultFont = u"CHINA GB18030";

    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // SetupMultilingualFont: the option's font at open.
    void OnOpenHook() override;
    LONG IsAutoPowerPort() override;
    void SelectMultilingualCodePage(const std::string& fontName) override;

private:
    std::u16string FontOptionText() const;
};

class CPtrC532MltCtl : public CompactLeaf<C472Multilingual<CPtrC472Ctl>, c472parts::kC532Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC533MltCtl : public CompactLeaf<CPtrC532MltCtl, c472parts::kC533Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC532Mode42CMltCtl
    : public CompactLeaf<C472Multilingual<CPtrC472Mode42CCtl>, c472parts::kC532Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC533Mode42CMltCtl : public CompactLeaf<CPtrC532Mode42CMltCtl, c472parts::kC533Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class C472Multilingual<CPtrC472Ctl>;
extern template class C472Multilingual<CPtrC472Mode42CCtl>;

}   // namespace posprinter
