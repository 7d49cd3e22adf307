/*
 * Carries out the settings read, the set-up string and, for the multilingual class, the identity
 * check of a slip printer, mostly by handing the parts to the shared slip helpers. The
 * multilingual check also derives the multi-byte code page from the font name the printer reports
 * and writes it to the property store.
 */
#include "posprinter/models/slip/common/CPtrY8k5DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>

namespace posprinter {

using plat::opos::OPOS_SUCCESS;

namespace {

constexpr LONG kFontNameText = 13, kModelIdNumber = 1;

struct FontCodePage {
    const char* font;
    LONG codePage;
    LONG multiByteFont;   // -1: 0x80012 stays
};
constexpr FontCodePage kFontCodePages[] = {
    {"CHINA GB2312", 936, 0},
    {"CHINA GB18030", 936, 1},
    {"TAIWAN BIG-5", 950, -1},
    {"THAI 3 PASS", 874, -1},
};
constexpr LONG kOtherFontCodePage = 932;

}   // namespace

CPtrY8k5DevicePreparationParts::~CPtrY8k5DevicePreparationParts() = default;
CPtrY8k5MltDevicePreparationParts::~CPtrY8k5MltDevicePreparationParts() = default;

LONG CPtrY8k5DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG value = -1;
    // The value read goes into a local and is dropped; callers of SetupDevice see just the result
    // code and ext.
    return ReadUserSetting(&value, ext);
}

LONG CPtrY8k5DevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    return ReadSlipUserSetting(SetupParts(), value, ext);
}

LONG CPtrY8k5DevicePreparationParts::InitializeDevice(LONG* ext)
{
    return SendSlipSetupSequence(Setup(), m_info, m_rcmd, SlipSetupForm{}, ext);
}

LONG CPtrY8k5MltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    // With no property store, no information part or InfoKind at 0, the check succeeds at once and
    // neither the code page nor the default character set is touched.
    if (!m_property || !m_info || m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    LONG r = CheckIdentity(true, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG model = 0;
    // The number itself is not used further, but this result is returned when the character set is
    // not 11.
    r = m_info->GetInfoNumber(kModelIdNumber, &model);
    if (m_property->GetPropertyNumber(pid::CapCharacterSet, -1, 1) == 11) {
        std::string font;
        r = m_info->GetInfoString(kFontNameText, font);
        // If the font name cannot be read, the code page stays as it was, the default character
        // set is still applied below and the error is returned.
        if (r == OPOS_SUCCESS) {
            while (!font.empty() && font.back() == ' ') font.pop_back();
            // The names must match exactly once trailing spaces are gone: "THAI 3 PASS  " gives
            // 874 and leaves Gb18030 alone, while an unlisted name keeps 932.
            LONG codePage = kOtherFontCodePage;
            for (const FontCodePage& row : kFontCodePages) {
                if (font != row.font) continue;
                codePage = row.codePage;
                if (row.multiByteFont >= 0)
                    m_property->SetPropertyNumber(pid::Gb18030, row.multiByteFont, -1, 1);
                break;
            }
            m_property->SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
            m_property->ReplaceMultiByteCodePage(codePage);
        }
    }
    ApplyDefaultCharacterSet();
    return r;
}

}   // namespace posprinter
