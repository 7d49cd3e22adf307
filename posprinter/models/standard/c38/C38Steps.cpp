/*
 * Carries out the printer exchanges and settles the font rules that the generations' controls and
 * preparation parts call as free functions. The exchanges put their request behind the
 * select-printer command, wait for a reply and turn single bytes of it into an output value or
 * stored properties. No state is kept here: the caller passes in the setup, IO, info and property
 * objects, and results reach later steps through the properties. The identity check comes on top:
 * it verifies the printer, lets the firmware and font texts choose the character handling, and
 * applies the character set last.
 */
#include "posprinter/models/standard/c38/C38Steps.h"

#include "platform/base/Clock.h"
#include "platform/crypto/Crypto.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <cstdint>

namespace posprinter {

using namespace plat::opos;

const C38Generation kC38Generation{false, false, true, false, false, false};
const C38Generation kC382Generation{true, true, false, true, true, true};

namespace {

constexpr LONG kInfoFirmware = 9, kInfoFont = 13;
constexpr LONG kCapKanji = 11;
// PrepareReply's kind for information replies ('_' ... NUL), kept in the first reply buffer.
constexpr LONG kInformationReply = 2;

// Only blanks at the end go, so "THAI 3 PASS  " becomes "THAI 3 PASS" and can match the exact
// comparison in C38SelectCodePage; a text of blanks alone becomes empty.
std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Both Chinese fonts map to 936, so the code page cannot tell them apart; gb18030 carries the
// difference and the other rows leave that property as it was.
struct FontRow {
    const char* name;
    LONG codePage;
    LONG gb18030;   // -1: unchanged
};
constexpr FontRow kFonts[] = {
    {"KANJI JAPANESE", 932, -1}, {"CHINA GB2312", 936, 0}, {"CHINA GB18030", 936, 1},
    {"TAIWAN BIG-5", 950, -1},   {"THAI 3 PASS", 874, -1},
};

}   // namespace

LONG C38ReadPowerNotify(DeviceSetup& setup, LONG* on, LONG* ext)
{
    *on = 0;
    *ext = 0;
    if (setup.Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::MemorySwitchRequest));
    CStringEx reply;
    const LONG r = setup.Query(request, kC38RequestRecord, kInformationReply, Exclusive::No,
                               DeviceSetup::Buffer::Counted, reply, ext);
    // On failure the output still holds 0, which also means off, so a caller must test the result
    // first. After a successful query only an explicit '0' counts as off: a reply of one byte
    // reads as on and leads to no rewrite.
    if (r != OPOS_SUCCESS) return r;
    *on = reply.size() > 1 && reply[1] == '0' ? 0 : 1;
    return OPOS_SUCCESS;
}

LONG C38QuerySetting(DeviceSetup& setup, CPtrIO& io, CStringEx& reply, LONG* ext)
{
    *ext = 0;
    reply.clear();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::UserSettingRequest));
    // The setting reply arrives in the third of the reply buffers, which Query does not hand out.
    io.PrepareReply(CPtrIO::KindBrace, 1);
    // The expected reply kind is set before the request goes out, so an answer cannot arrive ahead
    // of it. A failed send or a timeout sets the kind back to 0, so the next exchange does not
    // inherit this one's expectation.
    const LONG r = io.OutputCommand(request, kC38RequestRecord, ext);
    if (r != OPOS_SUCCESS) {
        io.PrepareReply(0, 1);
        return r;
    }
    if (io.WaitForReply(DeviceSetup::kReplyWaitMs) != 0) {
        io.PrepareReply(0, 1);
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    CStringEx counted, header;
    io.GetReplies(counted, header, reply);
    // Success therefore guarantees at least four bytes, which covers byte 2 with the paper width
    // bit that callers test. A shorter reply is reported just like a missing one.
    if (reply.size() <= 3) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG C38ReadMultilingualSetting(DeviceSetup& setup, CPtrBaseProperty& property, LONG* ext)
{
    *ext = 0;
    std::uint16_t tag = 0;
    // Without a random source the clock stands in, so the request still goes out. Only the low 16
    // bits are kept: 70000 ms gives the tag 4464.
    if (!plat::crypto::randomBytes(&tag, sizeof tag)) tag = static_cast<std::uint16_t>(plat::clock().nowMs());
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::CustomValue7Request, 0, -1));
    request.Append(setup.Command(cmd::RandomTag, 0, 0, tag));
    CStringEx reply;
    const LONG r = setup.Query(request, kC38RequestRecord, CPtrIO::KindHeader, Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // A five-byte reply with '7' in byte 2 and '0' in byte 4 is answered but not active. A reply
    // without the '7' clears both properties and the call still succeeds, so an absent setting is
    // no error.
    const bool answered = reply.size() > 2 && reply[2] == '7';
    const bool active = answered && (reply.size() <= 4 || reply[4] != '0');
    setup.SetProperty(pid::CustomValue7Present, answered ? 1 : 0);
    const bool vietnamese = property.GetPropertyString(pid::MultilingualFontName, -1, 1) == u"VIETNAMESE";
    setup.SetProperty(pid::ThaiOnePass, active && !vietnamese ? 1 : 0);
    return OPOS_SUCCESS;
}

void C38SelectCodePage(const C38Generation& generation, CPtrBaseProperty& property,
                       const std::string& fontName)
{
    if (generation.thaiOnePassFont) {
        if (fontName == "THAI 1 PASS") {
            // The single-byte mode leaves here before the code page is touched, so the one
            // selected earlier stays in place.
            property.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
            return;
        }
        property.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    }
    LONG codePage = 932;
    for (const FontRow& row : kFonts) {
        if (fontName != row.name) continue;
        codePage = row.codePage;
        if (row.gb18030 != -1) property.SetPropertyNumber(pid::Gb18030, row.gb18030, -1, 1);
        break;
    }
    property.ReplaceMultiByteCodePage(codePage);
}

LONG C38CheckIdentity(const C38Generation& generation, DeviceSetup& setup, CPtrBaseInfo& info,
                      CPtrBaseProperty& property, void (*applyDefault)(void*), void* context, LONG* ext)
{
    *ext = 0;
    // This early success also skips the character set step at the end, so the properties stay as
    // they are.
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    LONG r = CheckPrinterIdentity(setup, info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string firmware;
    // A failed firmware read does not end the check: it takes the same branch as a text without
    // "-A", and the character set is still applied. If the font is read afterwards, its result
    // replaces this one as the return value.
    last = info.GetInfoString(kInfoFirmware, firmware);
    if (last == OPOS_SUCCESS && firmware.find("-A") != std::string::npos) {
        setup.SetProperty(pid::SingleByteMultilingual, 1);
    } else {
        // With a Thai one-pass font in the generation the property is left to C38SelectCodePage,
        // which sets or clears it from the font name.
        if (!generation.thaiOnePassFont) setup.SetProperty(pid::SingleByteMultilingual, 0);
        if (setup.Property(pid::CapCharacterSet) == kCapKanji) {
            std::string font;
            last = info.GetInfoString(kInfoFont, font);
            if (last == OPOS_SUCCESS) C38SelectCodePage(generation, property, trimRight(font));
        }
    }
    // This has to follow the font step, because the code page and single-byte properties are
    // settled there.
    if (setup.Property(pid::ReapplyCharacterSet) != 0)
        property.ApplyExtendedFontCharacterSet();
    else if (applyDefault)
        applyDefault(context);
    return last;
}

}   // namespace posprinter
