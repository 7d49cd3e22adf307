// The operations of the compact families' multilingual controls, for the file that instantiates
// the template for its family.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CompactMultilingual.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionMultilingualFont = 1001;
constexpr LONG kInfoModelName = 9, kInfoFont = 13;
constexpr LONG kCapKanji = 11;

// What a font name selects: the multi-byte code page (0: unchanged), the GB18030 flag (-1:
// unchanged) and the single-byte mode. Compared exactly, in this order.
struct FontRow {
    const char* name;
    LONG codePage;
    LONG gb18030;
    LONG singleByte;
};
constexpr FontRow kFonts[] = {
    {"KANJI JAPANESE", 932, -1, 0}, {"CHINA GB2312", 936, 0, 0}, {"CHINA GB18030", 936, 1, 0},
    {"TAIWAN BIG-5", 950, -1, 0},   {"THAI 3 PASS", 874, -1, 0}, {"THAI 1 PASS", 0, -1, 1},
};
constexpr FontRow kOtherFont{"", 932, -1, 0};

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}   // namespace

template <class Base, MultilingualPulse Pulse>
std::u16string CompactMultilingual<Base, Pulse>::FontOptionText() const
{
    std::u16string font;
    if (this->m_options) this->m_options->GetOptionString(kOptionMultilingualFont, font);
    return font;
}

template <class Base, MultilingualPulse Pulse>
LONG CompactMultilingual<Base, Pulse>::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = Base::InitClass(deviceKey, ext);
    if (this->m_options && this->m_property) {
        const std::u16string font = FontOptionText();
        this->m_property->SetPropertyString(pid::MultilingualFontName, font.empty() ? kDefaultFont : font, -1,
                                            1);
    }
    return r;
}

template <class Base, MultilingualPulse Pulse>
void CompactMultilingual<Base, Pulse>::SelectMultilingualCodePage(const std::string& fontName)
{
    const FontRow* row = &kOtherFont;
    for (const FontRow& f : kFonts)
        if (fontName == f.name) {
            row = &f;
            break;
        }
    if (row->gb18030 != -1) this->SetProperty(pid::Gb18030, row->gb18030);
    this->SetProperty(pid::SingleByteMultilingual, row->singleByte);
    if (row->codePage != 0 && this->m_property) this->m_property->ReplaceMultiByteCodePage(row->codePage);
}

template <class Base, MultilingualPulse Pulse> void CompactMultilingual<Base, Pulse>::OnOpenHook()
{
    if (this->Property(pid::MultilingualFont) != 1) return;
    const std::string font = plat::encode(CP_ACP, FontOptionText());
    if (font == "THAI 3 PASS" || font == "VIETNAMESE" || font == "THAI 1 PASS") {
        this->SetProperty(pid::ThaiOnePass, font == "THAI 1 PASS" ? 1 : 0);
        this->SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(font);
}

template <class Base, MultilingualPulse Pulse>
LONG CompactMultilingual<Base, Pulse>::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (this->Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = this->VerifyIdentity(&last, ext);
    if (r != OPOS_SUCCESS) return r;
    CPtrBaseInfo& info = *this->PrinterInfo();
    std::string modelName;
    last = info.GetInfoString(kInfoModelName, modelName);
    if (modelName.find("-A") != std::string::npos) {
        this->SetProperty(pid::SingleByteMultilingual, 1);
    } else if (this->Property(pid::CapCharacterSet) == kCapKanji) {
        std::string font;
        last = info.GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS) SelectMultilingualCodePage(trimRight(font));
    }
    if (this->Property(pid::ReapplyCharacterSet) != 0) {
        if (this->m_property && this->Family().reappliesFontCharacterSet)
            this->m_property->ApplyExtendedFontCharacterSet();
    } else {
        this->ApplyDefaultCharacterSet();
    }
    return last;
}

template <class Base, MultilingualPulse Pulse>
LONG CompactMultilingual<Base, Pulse>::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG changed = 0, on = 0;
    LONG r = this->CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = this->WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        changed = *ext;
    }
    LONG width = -1;
    if (this->Family().settings != CompactSettings::NotifyOnly &&
        (r = this->ReadPaperWidth(&width, ext)) != OPOS_SUCCESS)
        return r;
    LONG value = 0;
    if ((r = this->ReadCustomValue7(&value, ext)) != OPOS_SUCCESS) return r;
    this->ApplyCustomValue();
    *ext = changed;
    return OPOS_SUCCESS;
}

template <class Base, MultilingualPulse Pulse> LONG CompactMultilingual<Base, Pulse>::IsAutoPowerPort()
{
    if constexpr (Pulse == MultilingualPulse::AnyPort)
        return CompactPulseAllowed(this->m_deviceName) ? 1 : 0;
    else
        return Base::IsAutoPowerPort();
}

}   // namespace posprinter
