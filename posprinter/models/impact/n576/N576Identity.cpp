#include "posprinter/models/impact/n576/N576Identity.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr LONG kInfoModel = 1, kInfoItem8 = 8, kInfoMaker = 10, kInfoFont = 13;
constexpr LONG kIdFont = 7, kKindText = 2;
constexpr PTR_DATA_INFO kFontTypeRecord{-1, -2, 1, 520, -1, 0, 848, 0};

std::string cutTrailing(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}   // namespace

LONG VerifyN576Printer(const printerkit::DeviceSetupParts& parts, bool makerTest, std::string* font, bool* fontRead,
                       LONG* fontResult, LONG* ext)
{
    *ext = 0;
    *fontRead = false;
    *fontResult = 0;
    const DeviceSetup setup(parts);
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!parts.info) return OPOS_E_ILLEGAL;
    CPtrBaseInfo& info = *parts.info;
    const LONG read = info.ReadPrinterInfo(ext);
    if (read != OPOS_SUCCESS) return read;
    LONG number = 0;
    if (info.GetInfoNumber(kInfoItem8, &number) == OPOS_SUCCESS && number != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (makerTest && setup.Property(pid::InfoKind) == 2) {
        std::string maker;
        if (info.GetInfoString(kInfoMaker, maker) == OPOS_SUCCESS && maker != "TALVO") {
            *ext = OPOS_EX_WRONG_PRINTER;
            return OPOS_E_ILLEGAL;
        }
    }
    if (info.GetInfoNumber(kInfoModel, &number) == OPOS_SUCCESS && number != setup.Property(pid::ModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (setup.Property(pid::CapCharacterSet) == 11) {
        std::string text;
        *fontResult = info.GetInfoString(kInfoFont, text);
        if (*fontResult == OPOS_SUCCESS) {
            *font = cutTrailing(text);
            *fontRead = true;
        }
    }
    return OPOS_SUCCESS;
}

LONG ReadN576FontType(const printerkit::DeviceSetupParts& parts, LONG* ext)
{
    DeviceSetup setup(parts);
    if (setup.Property(pid::CapCharacterSet) != 11) return OPOS_SUCCESS;
    *ext = 0;
    CStringEx request = setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(setup.Command(cmd::PrinterIdRequest, 0, kIdFont));
    CStringEx reply;
    const LONG r = setup.Query(request, kFontTypeRecord, kKindText, Exclusive::No, DeviceSetup::Buffer::Counted,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    const std::string font = cutTrailing(std::string(reply.begin(), reply.end()));
    if (font == "_CHINA GB2312" || font == "_CHINA GB18030")
        setup.SetProperty(pid::Gb18030, font == "_CHINA GB18030" ? 1 : 0);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
