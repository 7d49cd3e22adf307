/*
 * Carries a slip printer of either line from opening to printing. Settings come from the
 * configured options at open, from the printer's replies during the device checks, and from values
 * stored under names at the port; they end up as properties in m_property, filed by id and station
 * index. The print methods read those properties back, for example to choose the barcode path. One
 * body serves all the classes, which differ through the virtual Line() and Multilingual(). Methods
 * return an OPOS result and put the extended code into ext, which later calls overwrite, so the
 * order of calls matters wherever a code has to survive.
 */
#include "posprinter/models/slip/y8k5/CPtrY8k5Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5InstanceFactory.h"
#include "posshared/Refusal.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <string>

namespace posprinter {

namespace {

using namespace plat::opos;

// The station index for properties and commands. The print methods are given the OPOS station
// instead, which is compared with PTR_S_SLIP.
constexpr LONG kSlip = 1;
constexpr LONG kOptionEndorsement = 27, kOptionMultilingualFont = 1001;
constexpr LONG kInfoBothSides = 6, kInfoFont = 13;
constexpr LONG kReplyForm = 6, kSideOneShown = 22;
constexpr LONG kOfflineCondition = 1003, kAnyCondition = -2;
// First index: 1 when the printer reports validation, else 0. Second index: 0 for stid::Paper, 1
// for stid::ValidationPrintLen. With validation the slip gets 96 and 90, without it 32 and 0.
constexpr LONG kValidationValues[2][2] = {{32, 0}, {96, 90}};
constexpr int kCompositeFamily = 201;

constexpr PTR_DATA_INFO formRecord(LONG station, LONG code) { return {station, -2, 1, 8, -1, 0, code, 0}; }

// The printer's named values another service object of the printer reads.
constexpr DWORD kGetNumber = 0x4007000A, kGetText = 0x4007000B;
constexpr char16_t kTypeIdName[] = u"QV.PrinterID.2";
constexpr char16_t kFontIdName[] = u"QV.PrinterID.69";
constexpr size_t kStoredReadSize = 2048;

using posshared::fail;

// Cuts spaces at the end only. ApplyFontName compares whole names, so "THAI 3 PASS  " would miss
// its code page 874 without this and end at 932.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The receipt's paper values by paper type (0 single-colour, 1 two-colour).
struct PaperValue {
    LONG id;
    LONG value[2];
};
// Written in table order for the receipt. The two types differ in the two colour capabilities, in
// Bitmap (1658 or 1914) and in RasterBandY (128 or 64); the other rows repeat one value.
constexpr PaperValue kPaperValues[] = {
    {PIDXPtr_CapRec2Color, {0, 1}},
    {PIDXPtr_CapRecColor, {1, 3}},
    {stid::PageMax, {1662, 1662}},
    {stid::Bitmap, {1658, 1914}},
    {stid::RasterBandX, {1024, 1024}},
    {stid::RasterBandY, {128, 64}},
    {stid::GraphicsDownloadX, {0, 0}},
    {stid::GraphicsDownloadY, {0, 0}},
    {stid::GraphicsNVX, {8192, 8192}},
    {stid::GraphicsNVY, {2304, 2304}},
    {stid::PageAreaY, {1662, 1662}},
};
constexpr LONG kTwoColourPaper = 0x02;

}   // namespace

CPtrY8k5Ctl::~CPtrY8k5Ctl() = default;
CPtrY8k5AnkCtl::~CPtrY8k5AnkCtl() = default;
CPtrY8k5MltCtl::~CPtrY8k5MltCtl() = default;
CPtrY8k4Ctl::~CPtrY8k4Ctl() = default;
CPtrY8k4AnkCtl::~CPtrY8k4AnkCtl() = default;
CPtrY8k4MltCtl::~CPtrY8k4MltCtl() = default;

CPtrBaseInstanceFactory* CPtrY8k5Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrY8k5InstanceFactory(
        Y8k5Parts{Line() == 4 ? Y8k5Parts::Family::Y8k4 : Y8k5Parts::Family::Y8k5, Multilingual()});
}

void CPtrY8k5Ctl::OnInitClassDone()
{
    // The GroupID rule of the family; the paper values are this line's own.
    CPtrY8kCtl::OnInitClassDone();
    if (!m_property) return;
    if (Multilingual()) {
        std::u16string font;
        // No options, a failed read and an empty name all lead to the same default.
        if (!m_options || m_options->GetOptionString(kOptionMultilingualFont, font) != 0 || font.empty())
            font = u"CHINA GB2312";
        m_property->SetPropertyString(pid::MultilingualFontName, font, -1, 1);
    }
    const LONG option = OptionValue(setupoption::PaperType);
    if (option == -1 || option == 0 || option == 1) {
        const int type = option == 1 ? 1 : 0;
        for (const PaperValue& v : kPaperValues) SetProperty(v.id, v.value[type], 0);
        // Two-colour paper replaces the whole mode, single-colour paper clears just its bit: a
        // mode of 0x03 becomes 0x02 in the first case and 0x01 in the second.
        SetProperty(stid::PaperMode,
                    type == 1 ? kTwoColourPaper : Property(stid::PaperMode, 0) & ~kTwoColourPaper, 0);
    }
    // Has to follow the table above, which would otherwise overwrite what is loaded here for the
    // same ids. The font property is read after it for the same reason.
    m_property->ReloadCustomValues(DeviceName());
    m_property->RefreshStationValues();
    const LONG fontInUse = Property(pid::MultilingualFont);
    if (Multilingual() ? fontInUse != 0 : fontInUse == 1) {
        std::u16string font;
        // Unlike the default above, a failed read here leaves the code page alone; an empty name
        // that was read successfully still sets 932.
        if (m_options && m_options->GetOptionString(kOptionMultilingualFont, font) == 0)
            ApplyFontName(plat::encode(CP_ACP, font));
    }
    // Any option value but 1 switches both-sides printing off. This holds until VerifyDevice or
    // ReadStoredSettings learns the printer's own answer.
    if (!Multilingual() && Property(stid::EndorsementSelectable, kSlip) == 1)
        SetBothSidesPrint(OptionValue(kOptionEndorsement) == 1);
}

void CPtrY8k5Ctl::ApplyFontName(const std::string& name)
{
    if (!m_property) return;
    LONG page = 932;   // "KANJI JAPANESE" and any other name
    // "CHINA GB18030" gives 936 and the flag 1 in the multilingual classes; elsewhere it is not
    // recognised and falls to 932.
    if (name == "CHINA GB2312" || (Multilingual() && name == "CHINA GB18030")) {
        if (Multilingual()) SetProperty(pid::Gb18030, name == "CHINA GB18030" ? 1 : 0);
        page = 936;
    } else if (name == "TAIWAN BIG-5") {
        page = 950;
    } else if (name == "THAI 3 PASS") {
        page = 874;
    }
    if (Multilingual()) SetProperty(pid::SingleByteMultilingual, 0);
    m_property->ReplaceMultiByteCodePage(page);
}

LONG CPtrY8k5Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    bool restarted = false;
    LONG on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        const LONG written = WriteMemorySwitch(ext);
        if (written != OPOS_SUCCESS) {
            if (!Setup().IsGroup(u"Ptrs_E")) return written;
            // The wait and the second check write to the same ext, so the write's own code is kept
            // here for the case that the switch still reads clear.
            const LONG writeExt = *ext;
            if ((r = WaitForPrinterReady(kRestartWaitMs, ext)) != OPOS_SUCCESS) return r;
            if ((r = CheckMemorySwitch(&on, ext)) != OPOS_SUCCESS) return r;
            // A switch still clear: the write failed after all.
            if (on == 0) return fail(ext, written, writeExt);
            restarted = true;
        } else if (*ext != 0) {
            // A successful write reports a restart through a nonzero ext.
            restarted = true;
        }
    }
    LONG width = -1;
    // The width itself is dropped; the call is made for what it stores and for its failure. It
    // overwrites ext, which is why the restart is remembered in a flag and reported last.
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    *ext = restarted ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrY8k5Ctl::ReadPaperWidth(LONG* width, LONG* ext) { return ReadSlipUserSetting(SetupParts(), width, ext); }

LONG CPtrY8k5Ctl::WritePaperWidth(LONG, LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrY8k5Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    // With kind 0 nothing is asked: the model stays -1 and the check succeeds.
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (const LONG r = VerifyIdentity(model, ext); r != OPOS_SUCCESS) return r;
    CPtrBaseInfo* info = PrinterInfo();
    if (Property(pid::CapCharacterSet) == 11) {
        std::string font;
        // A font name that cannot be read is no failure; the code page set at open stays.
        if (info->GetInfoString(kInfoFont, font) == OPOS_SUCCESS) ApplyFontName(trimmed(font));
    }
    if (Multilingual()) {
        // The generic multilingual check: no both-sides or validation step.
        if (Property(pid::ReapplyCharacterSet) != 0)
            m_property->ApplyExtendedFontCharacterSet();
        else
            ApplyDefaultCharacterSet();
        return OPOS_SUCCESS;
    }
    LONG both = 0;
    // A failed read keeps the both-sides setting made at open, whereas the result of the
    // validation read below becomes the result of the whole check.
    if (info->GetInfoNumber(kInfoBothSides, &both) == OPOS_SUCCESS) SetBothSidesPrint(both != 0);
    LONG validation = 0;
    const LONG read = info->GetInfoNumber(CPtrY8k2Info::kBit5, &validation);
    if (read == OPOS_SUCCESS) {
        // The comparison turns any nonzero number into index 1, so a value such as 0x20 stays
        // inside the table.
        SetProperty(stid::Paper, kValidationValues[validation != 0][0], kSlip);
        SetProperty(stid::ValidationPrintLen, kValidationValues[validation != 0][1], kSlip);
    }
    return read;
}

LONG CPtrY8k5Ctl::SetupDevice(LONG* ext)
{
    // The string the preparation parts send: 10004 by the back head, 112 and the slip setting.
    const LONG r = SendSlipSetupSequence(Setup(), PrinterInfo(), m_rcmd, SlipSetupForm{}, ext);
    if (r != OPOS_SUCCESS) return r;
    // Reached only once the sequence went out, so a failed set-up does not mark the device as
    // initialized.
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

LONG CPtrY8k5Ctl::ReadStoredSettings(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_SUCCESS;
    std::array<unsigned char, kStoredReadSize> buffer{};
    DWORD returned = 0;
    LONG setting = 0;
    // sizeof on the name array gives bytes with the closing zero; a pointer in its place would
    // give the pointer's size. A value that cannot be read is no error: the method still returns
    // success.
    const bool settingRead =
        m_io->IOCtl(kGetNumber, kCustomValue3Name, sizeof kCustomValue3Name, &setting, sizeof setting, &returned) == 0;
    if (settingRead) {
        SetProperty(stid::LineWidthMax, setting == 0x36 ? 0 : 1, 0);
        m_settingsRead = 1;
    }
    if (Multilingual()) {
        buffer.fill(0);
        if (m_io->IOCtl(kGetText, kFontIdName, sizeof kFontIdName, buffer.data(), buffer.size(), &returned) == 0) {
            std::string font;
            // Stops at the first zero or at the buffer's end, so a text without a closing zero is
            // not read past its 2048 bytes.
            for (size_t i = 0; i < buffer.size() && buffer[i] != 0; ++i) font += static_cast<char>(buffer[i]);
            ApplyFontName(trimmed(font));
            if (Property(pid::ReapplyCharacterSet) != 0)
                m_property->ApplyExtendedFontCharacterSet();
            else
                ApplyDefaultCharacterSet();
        }
        return OPOS_SUCCESS;
    }
    // Without the stored user setting the two printer ID values are not asked for, and the slip
    // keeps its present values.
    if (!settingRead) return OPOS_SUCCESS;
    LONG typeId = 0;
    if (m_io->IOCtl(kGetNumber, kTypeIdName, sizeof kTypeIdName, &typeId, sizeof typeId, &returned) != 0)
        return OPOS_SUCCESS;
    SetBothSidesPrint((typeId & 0x40) != 0);
    // Another service object wrote this value: only its record's bytes are read, the length checked.
    // The text begins at the reply's third byte, so its byte 1 is the reply's fourth, the one the
    // information part reads the validation bit from.
    std::string id33;
    // The size test comes before the index, so a record of one byte or none counts as no
    // validation and gives 32 and 0. A byte 1 of 0x60 has the bit and gives 96 and 90.
    const bool validation = ReadStoredPrinterId33(m_io, id33) && id33.size() > 1 && (id33[1] & 0x20) != 0;
    SetProperty(stid::Paper, kValidationValues[validation][0], kSlip);
    SetProperty(stid::ValidationPrintLen, kValidationValues[validation][1], kSlip);
    return OPOS_SUCCESS;
}

void CPtrY8k5Ctl::ReadDeviceSettingsOnce()
{
    LONG ext = 0;
    ReadStoredSettings(&ext);
    // The result of the call above says nothing about the width; this flag does. The printer is
    // asked only when the flag is clear, and a negative answer leaves LineWidthMax as it was.
    if (m_settingsRead) return;
    const LONG narrow = ReadNarrowPaperByWidth(PrinterInfo(), "360");
    if (narrow >= 0) SetProperty(stid::LineWidthMax, narrow, 0);
}

// ---- the slip

LONG CPtrY8k5Ctl::SlipGateCondition()
{
    return m_state && m_state->IsOfflineExecution() ? kOfflineCondition : kAnyCondition;
}

LONG CPtrY8k5Ctl::SelectSlipFace(LONG face, LONG* ext)
{
    *ext = 0;
    if (face != 1 && face != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kSlip);
    // For face 1 the side is switched in the same send as the question, so a refusal further down
    // has to switch it back.
    if (face == 1) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, kSlip, 1));
    bytes.Append(m_rcmd->GetCommand(cmd::GsRP, kSlip));
    const LONG station = SlipFaceQueryStation();
    // Reply mode is on before the send, so that a quick answer finds it ready. Each way out from
    // here puts mode 0 back; a new return has to do the same.
    m_io->PrepareReply(kReplyForm, 1);
    if (const LONG r = m_io->OutputCommand(bytes, formRecord(station, 0x350), ext); r != OPOS_SUCCESS) {
        m_io->PrepareReply(0, 1);
        return r;
    }
    LONG rc = OPOS_SUCCESS, extended = 0;
    if (m_io->WaitForReply(5000) != 0) {
        m_io->PrepareReply(0, 1);
        rc = OPOS_E_ILLEGAL;
        extended = OPOS_EX_NO_REPLY;
    } else {
        CStringEx counted, header, other;
        m_io->GetReplies(counted, header, other);
        m_io->PrepareReply(0, 1);
        if (header.size() < 4 || header[1] != '+') {
            rc = OPOS_E_ILLEGAL;
            extended = OPOS_EX_NO_REPLY;
        } else {
            LONG value = 0;
            // Digits start at the third byte and end at the first other character; the last byte
            // is never taken as one. A reply of any byte, '+', '7', '2' and a closing byte gives
            // 72.
            for (size_t i = 2; i + 1 < header.size() && std::isdigit(static_cast<unsigned char>(header[i])); ++i)
                value = value * 10 + (header[i] - '0');
            // Side 1 refuses a 0 unless the item is set. Side 2 refuses up to the limit: 68 is
            // refused, 69 accepted.
            const bool refused = face == 1 ? value == 0 && !SlipItem(kSideOneShown) : value <= kBackFormLimit;
            if (refused) {
                rc = OPOS_E_ILLEGAL;
                extended = OPOS_EX_WRONG_MODE;
            }
        }
    }
    if (rc == OPOS_SUCCESS) return OPOS_SUCCESS;
    if (face == 1) {
        // The printer is left on the back face the form is on.
        const CStringEx back = m_rcmd->GetCommand(cmd::SlipSide, kSlip, 2);
        // If even this send fails, its error is returned in place of the refusal. It also writes
        // ext, so the refusal's codes are set after it.
        if (const LONG sent = m_io->OutputCommand(back, formRecord(station, 0x321), ext); sent != OPOS_SUCCESS)
            return sent;
    }
    return fail(ext, rc, extended);
}

LONG CPtrY8k5Ctl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    // The common picture, gradation printing included; on the slip bound to its side.
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    // The qualified call goes straight to the common class, past any override in the classes
    // between.
    return CPtrCommonCtl::PrintBitmap(station, fileName, width, alignment, ext);
}

LONG CPtrY8k5Ctl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                               LONG alignment, LONG textPosition, LONG* ext)
{
    // A slip that is not full goes to the Y8k2 path without the side check made below for the
    // other cases.
    if (station == PTR_S_SLIP && Property(stid::CapSlpFullslip, kSlip) == 0)
        return CPtrY8k2Ctl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
    // A full slip's barcode belongs to the side current, as its text does.
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
}

std::unique_ptr<CPtrBaseBarcode> CPtrY8k5Ctl::MakeBarcodeBuilder(LONG symbology, LONG stationIndex)
{
    if (stationIndex != kSlip || Property(stid::CapSlpFullslip, kSlip) != 0)
        return CPtrCommonCtl::MakeBarcodeBuilder(symbology, stationIndex);
    // The family is in the upper 16 bits: 0x00C90001 shifted by 16 is 0xC9, which is 201. The
    // builder gets the addresses of this control's members, so it must not outlive the control.
    if (symbology != PTR_BCS_PDF417 && (symbology >> 16) == kCompositeFamily)
        return std::make_unique<printerkit::CPtrBarcodeComposite>(&m_property, &m_rcmd, m_options);
    return CPtrY8kCtl::MakeBarcodeBuilder(symbology, stationIndex);
}

}   // namespace posprinter
