/*
 * Picks the code page of the multilingual N613 controls when they open and passes their setting
 * calls on to Steps(). The general hook reads the font name from the options and either sets two
 * single-byte properties or hands the name to SelectMultilingualCodePage; the black-mark hook
 * ignores the options and fixes GB18030 with 936.
 */
#include "posprinter/models/impact/n613/CPtrN613Controls.h"

#include "platform/base/Strings.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

CPtrN613ACtl::~CPtrN613ACtl() = default;
CPtrN613DCtl::~CPtrN613DCtl() = default;

// ---- multilingual

CPtrN613BMltCtl::~CPtrN613BMltCtl() = default;

void CPtrN613BMltCtl::OnOpenHook()
{
    if (Property(pid::MultilingualFont) != 1 || !m_options) return;
    std::u16string font;
    m_options->GetOptionString(n613id::OptionMultilingualFont, font);
    // The return skips SelectMultilingualCodePage, so this font leaves the multi-byte code page
    // and the GB18030 property as they were.
    if (font == u"SOUTH ASIA") {
        SetProperty(pid::ThaiOnePass, 1);
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(plat::encode(CP_ACP, font));
}

void CPtrN613BMltCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (!m_property) return;
    // 932 stays for an empty or unlisted name; the comparison is exact, so "china gb2312" gives
    // 932 and leaves the GB18030 property alone.
    LONG codePage = 932;
    if (fontName == "CHINA GB2312" || fontName == "CHINA GB18030") {
        m_property->SetPropertyNumber(pid::Gb18030, fontName == "CHINA GB18030" ? 1 : 0, -1, 1);
        codePage = 936;
    }
    if (fontName == "TAIWAN BIG-5") codePage = 950;
    if (fontName == "THAI 3 PASS") codePage = 874;
    m_property->ReplaceMultiByteCodePage(codePage);
}

LONG CPtrN613BMltCtl::ApplyGbModeSetting(LONG* report, LONG* ext) { return Steps().ApplyGbModeSetting(report, ext); }

CPtrN613AMltCtl::~CPtrN613AMltCtl() = default;
CPtrN613DMltCtl::~CPtrN613DMltCtl() = default;

// ---- black mark

CPtrN613BMltBMCtl::~CPtrN613BMltBMCtl() = default;

void CPtrN613BMltBMCtl::OnOpenHook()
{
    if (!m_property) return;
    m_property->SetPropertyNumber(pid::Gb18030, 1, -1, 1);
    m_property->ReplaceMultiByteCodePage(936);
}

LONG CPtrN613BMltBMCtl::ReadMultiByteSetting(LONG* direction, LONG* ext)
{
    return Steps().ReadMultiByteSetting(direction, ext);
}

LONG CPtrN613BMltBMCtl::WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext)
{
    return Steps().WriteMultiByteSetting(direction, report, ext);
}

CPtrN613AMltBMCtl::~CPtrN613AMltBMCtl() = default;
CPtrN613DMltBMCtl::~CPtrN613DMltBMCtl() = default;

}   // namespace posprinter
