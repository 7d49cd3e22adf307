/*
 * Checks that the printer answering belongs to this family and, for multilingual models, turns the
 * name of its loaded font into a code page. The check runs first, so a refused printer never
 * changes the font properties.
 */
#include "posprinter/models/impact/n613ii/N613IIIdentity.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kInfoModel = 1, kInfoEighth = 8, kInfoFont = 13;

}   // namespace

void SelectN613IIMultilingualFont(CPtrBaseProperty* property, const std::string& font)
{
    if (!property) return;
    // 997 doubles as the mark for an unmatched font: if no branch replaces it, single-byte mode is
    // switched on below.
    LONG codePage = 997;
    if (font == "KANJI JAPANESE") {
        codePage = 932;
    } else if (font == "CHINA GB2312") {
        codePage = 936;
        property->SetPropertyNumber(pid::Gb18030, 0, -1, 1);
    } else if (font == "CHINA GB18030") {
        codePage = 936;
        property->SetPropertyNumber(pid::Gb18030, 1, -1, 1);
    } else if (font == "TAIWAN BIG-5") {
        codePage = 950;
    }
    // The mode properties are stored before the code page is replaced, so code run by the
    // replacement finds the new font's values.
    property->SetPropertyNumber(pid::SingleByteMultilingual, codePage == 997 ? 1 : 0, -1, 1);
    property->ReplaceMultiByteCodePage(codePage);
}

LONG VerifyN613IIPrinter(CPtrBaseProperty* property, CPtrBaseInfo* info, bool multilingual, LONG* ext)
{
    *ext = 0;
    // A null property object also counts as nothing to check and gives success, whereas a null
    // information part below is refused.
    if (!property || property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    if (!info) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    const LONG r = info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG value = 0;
    // Only a number that was read can refuse the printer; if GetInfoNumber fails, this test is
    // passed over. The model test below works the same way.
    if (info->GetInfoNumber(kInfoEighth, &value) == OPOS_SUCCESS && value != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (info->GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS &&
        value != property->GetPropertyNumber(pid::ModelId, -1, 1)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (!multilingual || property->GetPropertyNumber(pid::CapCharacterSet, -1, 1) != 11) return OPOS_SUCCESS;
    std::string font;
    // An unreadable font name is no error: the printer is accepted and keeps the code page it had.
    if (info->GetInfoString(kInfoFont, font) != OPOS_SUCCESS) return OPOS_SUCCESS;
    while (!font.empty() && font.back() == ' ') font.pop_back();
    // The font names are compared whole, so the padding had to go first: "CHINA GB2312" with two
    // blanks behind it would otherwise end at 997 instead of 936.
    SelectN613IIMultilingualFont(property, font);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
