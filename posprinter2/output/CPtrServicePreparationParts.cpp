/*
 * Brings the printer into use and back into use after trouble. Initialize waits for a status,
 * restores images, reads settings, checks the identity and sends the first settings, stopping at
 * the first failure; Recover repeats only the images and the settings. The members keep the values
 * read and the refusal text, while the work is done by the functions in steps, which get all they
 * need as arguments. The values read before sending are written to the device information file
 * once the settings are out, under a name made from the serial number.
 */
#include "posprinter2/output/CPtrServicePreparationParts.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PrivateFiles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::DeviceSetup;
using printerkit::Exclusive;
using printerkit::PTR_DATA_INFO;

namespace {

// The longest text a device-information file gives (its reader's buffer).
constexpr size_t kTextMax = 255;
constexpr LONG kOptionSendSync = 2, kOptionPaperInvariable = 24, kOptionDefaultCharacterSet = 1039,
               kOptionThai1PassDevice = 1052;
constexpr LONG kStatusBack = 0x01;
// The device core's named value store.
constexpr DWORD kStoreNumber = 0x6007000E;
constexpr char16_t kCustomValue7Name[] = u"QV.CustomValue.7";
constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

constexpr PTR_DATA_INFO kStatusRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
constexpr PTR_DATA_INFO kQueryRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kInitialRecord{-2, -2, 1, 520, -1, 0, 800, 0};

}   // namespace

LONG CPtrServicePreparationParts::Release(LONG* ext)
{
    *ext = 0;
    // The statistics part is optional. Release returns 1 either way; like Initialize and Recover
    // it uses 1 for success, whereas the step methods return OPOS codes with 0 for success.
    if (m_statistics) m_statistics->ExitStatistics();
    return 1;
}

// Returns 1 when the printer is ready for use, else 0 with the cause in ext where a step gave one.
// Without a state or port part it returns 0 and leaves ext at 0.
LONG CPtrServicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    DeviceSetup setup = SetupB();
    // Nothing else asks a printer for its first automatic status on this road: it is asked here
    // instead of being waited for in vain.
    if (WaitForSingleObject(m_state->GetActiveHandle(), 0) != WAIT_OBJECT_0 &&
        (setup.Property(pid::StatusRequests) & kStatusBack)) {
        CStringEx b = setup.Command(cmd::SelectPrinter);
        b.Append(setup.Command(m_state->IsOfflineExecution() == 1 ? cmd::AsbEnableAll : cmd::AsbEnable));
        if (setup.Send(b, kStatusRecord, ext) != OPOS_SUCCESS) return 0;
    }
    // This wait applies even when no request was sent above, and returns at once if the status is
    // already there.
    if (WaitForSingleObject(m_state->GetActiveHandle(), kActiveWaitMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return 0;
    }
    LONG model = -1;
    // Each later step runs only while r is 0, so ext keeps the cause of the first failure.
    LONG r = RestoreImages(ext);
    if (r == 0) r = ReadPrinterSettings(ext);
    if (r == 0) {
        // Cleared first, so that the reason picked up below belongs to this check and not to an
        // earlier failure.
        plat::clearFailureReason();
        r = VerifyDevice(&model, ext);
        // IdentityRefusal reads the same text under this lock. Any outcome other than a wrong
        // printer empties it, so an old refusal does not outlast a good check.
        std::lock_guard guard(m_refusalLock);
        m_identityRefusal = r != 0 && *ext == OPOS_EX_WRONG_PRINTER ? plat::failureReason() : std::string();
    }
    if (r == 0) r = SendInitialSettings(ext);
    if (r != 0) return 0;
    m_state->SetState(5, 0);
    return 1;
}

std::string CPtrServicePreparationParts::IdentityRefusal() const
{
    // The text is copied while the lock is held, so the caller's string does not change with a
    // later Initialize.
    std::lock_guard guard(m_refusalLock);
    return m_identityRefusal;
}

// Unlike Initialize it neither waits for a status nor reads or verifies anything; the paper and
// Thai values from the last reading stay in force.
LONG CPtrServicePreparationParts::Recover(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    LONG r = RestoreImages(ext);
    if (r == 0) r = SendInitialSettings(ext);
    if (r != 0) return 0;
    m_state->SetState(5, 0);
    // The initial commands have just changed margins and justification in the printer, so what the
    // setting part remembers must not be relied on for the next output.
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_io->SetDummySize(0);
    return 1;
}

// Builds a new DeviceSetup on every call, with this service's image ids put in place of those
// SetupParts gives.
DeviceSetup CPtrServicePreparationParts::SetupB() const
{
    printerkit::DeviceSetupParts p = SetupParts();
    p.imageIds = printerkit::kServiceBSetupImageIds;
    return DeviceSetup(std::move(p));
}

LONG CPtrServicePreparationParts::RestoreImages(LONG* ext)
{
    // The NV image check is a best effort: its result is dropped and its extended code goes to a
    // local, so that only the download images decide the outcome and fill the caller's ext.
    LONG ignored = 0;
    CheckNVImages(&ignored);
    return ReregisterBitmaps(ext);
}

LONG CPtrServicePreparationParts::CheckNVImages(LONG* ext) { return SetupB().SyncNvImageList(ext); }

LONG CPtrServicePreparationParts::ReadNVKeyCodes(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    return SetupB().QueryNvKeyList(stationIndex, keys, ext);
}

LONG CPtrServicePreparationParts::RedownloadImages(LONG* ext) { return SetupB().RewriteNvImages(ext); }

LONG CPtrServicePreparationParts::DeleteDownloadedImages(LONG stationIndex, LONG number, LONG* ext)
{
    return SetupB().DeleteNvImages(stationIndex, number, ext);
}

LONG CPtrServicePreparationParts::ReregisterBitmaps(LONG* ext) { return SetupB().ResendDownloadImages(0, ext); }

// Both readings finish before anything is stored, so a failure in either leaves the members and
// properties as they were.
LONG CPtrServicePreparationParts::ReadPrinterSettings(LONG* ext)
{
    LONG index = -1, present = 0, type = 0;
    if (const LONG r = ReadPaperWidth(&index, ext); r != 0) return r;
    if (const LONG r = ReadThaiSettings(&present, &type, ext); r != 0) return r;
    m_paperIndex = index;
    m_hasThai = present;
    m_thaiType = type;
    StorePaperWidth(index);
    // Must run before CopyMultilingualState, which copies the property set here.
    StoreThaiLanguage(present, type);
    CopyMultilingualState();
    return OPOS_SUCCESS;
}

LONG CPtrServicePreparationParts::ReadPaperWidth(LONG* index, LONG* ext)
{
    DeviceSetup setup = SetupB();
    // This road treats a reply too short to hold the width as an error; the step can also be told
    // to take it as index 0.
    return steps::ReadPaperWidth(setup, steps::ShortSwitchReply::Refused, index, ext);
}

void CPtrServicePreparationParts::StorePaperWidth(LONG index) { steps::StorePaperWidth(SetupB(), index); }

LONG CPtrServicePreparationParts::IsThaiOnePassDevice()
{
    const LONG v = SetupB().Option(kOptionThai1PassDevice);
    // An option value of -1 counts as no, just like 0; any other value gives 1.
    return v != -1 && v != 0 ? 1 : 0;
}

LONG CPtrServicePreparationParts::ReadThaiSettings(LONG* present, LONG* type, LONG* ext)
{
    DeviceSetup setup = SetupB();
    // The step takes the port part by reference, so a null pointer has to be turned away here.
    if (!m_io) return OPOS_E_ILLEGAL;
    return steps::ReadCustomValue7(setup, *m_io, IsThaiOnePassDevice() != 0, present, type, ext);
}

void CPtrServicePreparationParts::StoreThaiLanguage(LONG present, LONG type)
{
    steps::StoreThaiLanguage(SetupB(), m_property, present, type);
}

void CPtrServicePreparationParts::CopyMultilingualState() { steps::CopyThaiLanguage(SetupB()); }

LONG CPtrServicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    *ext = 0;
    *model = -1;
    DeviceSetup setup = SetupB();
    // The identity comes first, so a wrong printer is refused before any character set is changed.
    if (const LONG r = steps::CheckIdentity(setup, m_info, m_property, steps::IdentityRead::Ask, ext); r != 0)
        return r;
    // InfoKind 0 also makes the identity step pass without asking; the character set is then left
    // alone.
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    // Stations with a registered font of their own take its character set; the others the
    // default the options name.
    if (setup.Property(pid::ReapplyCharacterSet) != 0) {
        if (m_property) m_property->ApplyExtendedFontCharacterSet();
    } else {
        const LONG set = setup.Option(kOptionDefaultCharacterSet);
        // With the option at -1 there is no default to apply, and the present character set stays.
        if (set != -1) setup.SetProperty(PIDXPtr_CharacterSet, set);
    }
    return OPOS_SUCCESS;
}

LONG CPtrServicePreparationParts::SendInitialSettings(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = SetupB();
    const CStringEx b = steps::InitialSettings(setup);
    // The closing work is done only after a successful send, so a failed one writes no device
    // information file.
    if (const LONG r = setup.Send(b, kInitialRecord, ext); r != OPOS_SUCCESS) return r;
    FinishInitialSettings(setup);
    return OPOS_SUCCESS;
}

void CPtrServicePreparationParts::FinishInitialSettings(const DeviceSetup& setup)
{
    // Statistics that cannot start do not fail the initialization; the two capabilities are
    // withdrawn so that applications do not count on them.
    if (ReportStatistics() != 0) {
        setup.SetProperty(PIDX_CapStatisticsReporting, 0);
        setup.SetProperty(PIDX_CapUpdateStatistics, 0);
    }
    WriteDeviceInfoFile();
}

LONG CPtrServicePreparationParts::WaitForReady(DWORD timeoutMs, LONG* done, LONG* ext)
{
    return SetupB().WaitForPrinterReady(timeoutMs, printerkit::SetupRoad::Enable, done, ext);
}

LONG CPtrServicePreparationParts::ReportStatistics()
{
    // Without a statistics part this is an error, which makes FinishInitialSettings withdraw the
    // capabilities.
    if (!m_statistics) return OPOS_E_ILLEGAL;
    return steps::StartStatistics(m_statistics, m_info);
}

void CPtrServicePreparationParts::WriteDeviceInfoFile()
{
    steps::SaveDeviceInfoFile(m_info, m_paperIndex, m_thaiType, m_hasThai);
}

// ---- the steps both roads run

namespace steps {

// Asks for memory switch 8 and derives the paper width index from it. The index stays -1 when the
// paper property lacks bit 0x1, which is a success without a request, and when the query fails.
LONG ReadPaperWidth(DeviceSetup& setup, ShortSwitchReply shortReply, LONG* index, LONG* ext)
{
    *ext = 0;
    *index = -1;
    if (!(setup.Property(stid::Paper, 0) & 0x1)) return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::MemorySwitch8Request, 0, 0));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, printerkit::CPtrIO::KindHeader, Exclusive::Yes,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The switch's positions from the third byte; the width is the sixth.
    if (reply.size() <= 9) {
        if (shortReply == ShortSwitchReply::Refused) return OPOS_E_ILLEGAL;
        *index = 0;
        return OPOS_SUCCESS;
    }
    *index = reply[7] == '1' ? 1 : 0;
    return OPOS_SUCCESS;
}

void StorePaperWidth(const DeviceSetup& setup, LONG index)
{
    const LONG invariable = setup.Option(kOptionPaperInvariable);
    // -1 has every bit set, so without the first test an unanswered option would pass the bit test
    // and overwrite the line width.
    if (invariable != -1 && (invariable & 0x1)) setup.SetProperty(stid::LineWidthMax, index, 0);
}

void StoreThaiLanguage(const DeviceSetup& setup, printerkit::CPtrBaseProperty* property, LONG hasThai, LONG type)
{
    setup.SetProperty(pid::CustomValue7Present, hasThai, 0);
    // Without a property part the language is empty and the type is stored as read; for
    // "VIETNAMESE" 0 is stored whatever the type.
    const std::u16string language = property ? property->GetPropertyString(pid::MultilingualFontName, -1, 1) : u"";
    setup.SetProperty(pid::ThaiOnePass, language == u"VIETNAMESE" ? 0 : type, 0);
}

void CopyThaiLanguage(const DeviceSetup& setup)
{
    setup.SetProperty(pid::ThaiAllowed, setup.Property(pid::CustomValue7Present, 0), 0);
}

LONG ReadCustomValue7(DeviceSetup& setup, printerkit::CPtrIO& io, bool onePass, LONG* hasThai, LONG* type,
                      LONG* ext)
{
    *ext = 0;
    *hasThai = 0;
    *type = 0;
    // For other devices the printer is not asked, and the zeros set above are the answer.
    if (!onePass) return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::CustomValue7Request, 0, 0));
    request.Append(setup.Command(cmd::PrinterIdRequest, 0, 6));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, printerkit::CPtrIO::KindInk, Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // A reply too short to carry the language counts as none at all.
    if (reply.size() < 5) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // Only a '7' in the third byte marks the value as present; otherwise both results stay 0 and
    // the call still succeeds. With '1' in the fifth byte the type is 1, and the raw character,
    // 49, goes to the store.
    if (reply[2] == '7') {
        *hasThai = 1;
        *type = reply[4] == '0' ? 0 : 1;
        // The value goes to the device core's store, where the printer's other objects read it.
        LONG value = static_cast<BYTE>(reply[4]);
        DWORD returned = 0;
        // The name's size is given in bytes with its terminator: 17 units of 2 bytes, 34 in all.
        io.IOCtl(kStoreNumber, kCustomValue7Name, sizeof kCustomValue7Name, &value, sizeof value, &returned);
    }
    return OPOS_SUCCESS;
}

// Compares what the printer reports with what the properties expect, and picks the multibyte code
// page from its font. The cause of a mismatch goes to the failure trace, from which Initialize
// takes its refusal text.
LONG CheckIdentity(DeviceSetup& setup, printerkit::CPtrBaseInfo* info, printerkit::CPtrBaseProperty* property,
                   IdentityRead read, LONG* ext)
{
    *ext = 0;
    const LONG kind = setup.Property(pid::InfoKind);
    if (kind == 0) return OPOS_SUCCESS;
    if (!info) return OPOS_E_ILLEGAL;
    // Asking refreshes the information from the printer; the other mode works with what info
    // already holds.
    if (read == IdentityRead::Ask)
        if (const LONG r = info->ReadPrinterInfo(ext); r != OPOS_SUCCESS) return r;
    std::string maker;
    // The maker counts only for kind 2, and one that cannot be read is no mismatch.
    if (kind == 2 && info->GetInfoString(7, maker) == OPOS_SUCCESS && maker != "TALVO") {
        plat::traceFailure("the printer reports the maker \"%s\", not \"TALVO\"", maker.c_str());
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG id = 0;
    const LONG expected = setup.Property(pid::ModelId);
    // Here too an id that cannot be read passes; a mismatch needs a reported number that differs
    // from the expected one.
    if (info->GetInfoNumber(1, &id) == OPOS_SUCCESS && id != expected) {
        // The compact families take the model id from the logical device's DeviceID, which no
        // model has as 0.
        if (expected == 0)
            plat::traceFailure("the logical device has no DeviceID; the printer reports model id %ld",
                               static_cast<long>(id));
        else
            plat::traceFailure("the printer reports model id %ld, the logical device's model is %ld: another "
                               "printer than its DeviceName",
                               static_cast<long>(id), static_cast<long>(expected));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string font;
    // Trailing spaces are stripped below, because the table is compared exactly: "THAI 3 PASS  "
    // would otherwise miss its row and get the default code page.
    if (setup.Property(PIDXPtr_CapCharacterSet) == 11 && info->GetInfoString(10, font) == OPOS_SUCCESS) {
        while (!font.empty() && font.back() == ' ') font.pop_back();
        struct Row {
            const char* font;
            LONG codePage;
        };
        static constexpr Row kFonts[] = {
            {"KANJI JAPANESE", 932}, {"CHINA GB2312", 936}, {"TAIWAN BIG-5", 950}, {"THAI 3 PASS", 874}};
        // A font that matches no row gets 932.
        LONG page = 932;
        for (const Row& row : kFonts)
            if (font == row.font) page = row.codePage;
        if (property) property->ReplaceMultiByteCodePage(page);
    }
    return OPOS_SUCCESS;
}

// Collects the commands as one block so that they go out in a single send. The caller's extra
// bytes come after the standard settings and before the custom ones.
CStringEx InitialSettings(const DeviceSetup& setup, const CStringEx& beforeCustom, std::optional<LONG> responseMode)
{
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::Justification, 0));
    b.Append(setup.Command(cmd::LeftMargin, 0, 0, 0));
    // Clearing after an error needs the property at 1 and the send-sync option at something other
    // than 1; any other combination turns it off explicitly.
    const bool clear = setup.Property(pid::ClearBufferOnError) == 1 && setup.Option(kOptionSendSync) != 1;
    b.Append(setup.Command(cmd::ClearOnErrorJ, 0, 0, clear ? 1 : 0));
    b.Append(setup.Command(cmd::ClearOnErrorJ, 0, 1, clear ? 1 : 0));
    // A given response mode overrides this command alone: with clear on and mode 0, the two
    // commands above carry 1 and this one 0.
    b.Append(setup.Command(cmd::ClearOnErrorH, 0, responseMode.value_or(clear ? 1 : 0)));
    b.Append(beforeCustom);
    b.Append(setup.InitDeviceCustom());
    return b;
}

LONG StartStatistics(printerkit::CPtrStatistics* statistics, printerkit::CPtrBaseInfo* info)
{
    if (!statistics) return OPOS_E_ILLEGAL;
    static constexpr struct {
        LONG type;
        const char16_t* name;
    } kTexts[] = {{7, u"ManufacturerName"}, {8, u"ModelName"}, {9, u"SerialNumber"}, {6, u"FirmwareRevision"}};
    for (const auto& t : kTexts) {
        std::string text;
        // A text that cannot be read is set as empty, so each name gets a value and the statistics
        // still start.
        if (!info || info->GetInfoString(t.type, text) != OPOS_SUCCESS) text.clear();
        statistics->SetDeviceInfo(t.name, plat::toUtf16(text));
    }
    return statistics->InitStatistics();
}

// An empty result means that no file may be used, and both the loader and the saver stop on it.
std::string DeviceInfoPath(const std::string& serial)
{
    if (serial.empty()) return {};
    posshared::COposRegistry kit;
    std::string folder;
    if (kit.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk ||
        kit.QueryString("TemporaryDir", folder) != posshared::kRegOk)
        return {};
    // The name comes from the printer: it never leaves the folder, and the folder is one that
    // only its owners can write.
    if (serial.size() > kSerialMax || !plat::isSafeName(serial) || !printerkit::IsTrustedFolder(folder)) {
        plat::trace("DeviceInfo: the serial or the temporary folder is not safe; no device information is kept");
        return {};
    }
    const std::string sub = plat::joinPath(folder, "DeviceInfo");
    if (!plat::directoryExists(sub) && !plat::createDirectories(sub, 0700)) return {};
    // Checked after the creation step because the folder may have existed before, with other
    // owners or rights than the 0700 given to a new one.
    if (!printerkit::IsTrustedFolder(sub)) return {};
    return plat::joinPath(sub, serial + ".properties");
}

namespace {

constexpr char16_t kSection[] = u"DEVICEINFO";

}   // namespace

// Fills a local record and moves it out at the end, so the caller's record is unchanged whenever
// false is returned.
bool LoadDeviceInfoFile(const std::string& serial, DEVICE_INFO& record)
{
    const std::string path = DeviceInfoPath(serial);
    if (path.empty() || !plat::fileExists(path)) return false;
    const auto file = plat::ProfileFile::load(path);
    if (!file) return false;
    const auto number = [&](const char16_t* key) -> LONG {
        const std::optional<std::u16string> text = file->get(kSection, key);
        if (!text || text->empty()) return -1;
        char* end = nullptr;
        const std::string narrow = plat::toUtf8(*text);
        const long v = std::strtol(narrow.c_str(), &end, 10);
        // The whole text must be a number: "12" gives 12, while "12x", an empty value and a
        // missing key give -1.
        return end && *end == '\0' ? static_cast<LONG>(v) : -1;
    };
    const auto text = [&](const char16_t* key) {
        std::string v = plat::toUtf8(file->get(kSection, key).value_or(u""));
        // Longer texts are cut to 255 bytes, counted in UTF-8.
        if (v.size() > kTextMax) v.resize(kTextMax);
        return v;
    };
    DEVICE_INFO read;
    read.paperWidthIndex = number(u"PaperWidthIndex");
    read.thaiLangType = number(u"ThaiLangType");
    read.hasThaiLang = number(u"HasThaiLang");
    read.deviceId = number(u"DeviceID");
    read.typeId = number(u"TypeID");
    read.firmId = number(u"FirmID");
    // One bad number rejects the whole file, and a stored -1 is treated like a missing one.
    // Missing texts are accepted as empty.
    for (LONG v : {read.paperWidthIndex, read.thaiLangType, read.hasThaiLang, read.deviceId, read.typeId, read.firmId})
        if (v == -1) return false;
    read.firmVersion = text(u"FirmVersion");
    read.manufactureName = text(u"ManufactureName");
    read.deviceName = text(u"DeviceName");
    read.serialNumber = text(u"SerialNumber");
    read.multiLingualFont = text(u"MultiLingualFont");
    read.valid = 1;
    record = std::move(read);
    return true;
}

void SaveDeviceInfoFile(printerkit::CPtrBaseInfo* info, LONG paperWidthIndex, LONG thaiType, LONG hasThai)
{
    if (!info) return;
    std::string serial;
    // The serial names the file, so nothing can be saved without it.
    if (info->GetInfoString(9, serial) != OPOS_SUCCESS) return;
    const std::string path = DeviceInfoPath(serial);
    if (path.empty()) return;
    plat::ProfileFile file;
    const auto number = [&](const char16_t* key, LONG value) {
        file.set(kSection, key, plat::toUtf16(std::to_string(value)));
    };
    // Once one item fails, the && keeps the later ones from being asked, and their keys get 0 or
    // an empty text. Such a file is not written; the one on disk is removed, so stale values are
    // not loaded later.
    bool complete = true;
    const auto infoNumber = [&](const char16_t* key, LONG type) {
        LONG v = 0;
        complete = complete && info->GetInfoNumber(type, &v) == OPOS_SUCCESS;
        number(key, v);
    };
    const auto infoText = [&](const char16_t* key, LONG type) {
        std::string v;
        complete = complete && info->GetInfoString(type, v) == OPOS_SUCCESS;
        file.set(kSection, key, plat::toUtf16(v));
    };
    number(u"PaperWidthIndex", paperWidthIndex);
    number(u"ThaiLangType", thaiType);
    number(u"HasThaiLang", hasThai);
    infoNumber(u"DeviceID", 1);
    infoNumber(u"TypeID", 13);
    infoNumber(u"FirmID", 4);
    infoText(u"FirmVersion", 6);
    infoText(u"ManufactureName", 7);
    infoText(u"DeviceName", 8);
    // Uses the serial already read above, so the entry agrees with the file's name.
    file.set(kSection, u"SerialNumber", plat::toUtf16(serial));
    infoText(u"MultiLingualFont", 10);
    // A file that cannot be complete is not kept.
    if (!complete || !plat::writeFileAtomic(path, file.serialize(), 0600)) plat::removeFile(path);
}

}   // namespace steps

}   // namespace posprinter2
