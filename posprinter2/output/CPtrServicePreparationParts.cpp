#include "posprinter2/output/CPtrServicePreparationParts.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::DeviceSetup;
using printerkit::Exclusive;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kInfoKind = 0x10000, kModelId = 0x10001, kStatusRequests = 0x10002, kClearOnError = 0x10004;
constexpr LONG kPaperWidthIndex = 0x40004, kSettings = 0x4002A;
constexpr LONG kThaiType = 66553, kThaiPresent = 66554, kMultilingualCopy = 66552, kMultilingualFont = 66555;
constexpr LONG kLanguage = 132075;
constexpr LONG kCapCharacterSet = 8548, kCharacterSet = 8002;
constexpr LONG kCapStatisticsReporting = 502, kCapUpdateStatistics = 503;
constexpr LONG kOptionSendSync = 2, kOptionPaperInvariable = 24, kOptionDefaultCharacterSet = 1039,
               kOptionThai1PassDevice = 1052;
constexpr LONG kStatusBack = 0x01;
constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

bool trustedFolder(const std::string& folder)
{
    if (!plat::isAbsolutePath(folder)) return false;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) == 0;
}

constexpr PTR_DATA_INFO kStatusRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
constexpr PTR_DATA_INFO kQueryRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kInitialRecord{-2, -2, 1, 520, -1, 0, 800, 0};

}   // namespace

LONG CPtrServicePreparationParts::Release(LONG* ext)
{
    *ext = 0;
    if (m_statistics) m_statistics->ExitStatistics();
    return 1;
}

LONG CPtrServicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    DeviceSetup setup = SetupB();
    // Nothing else asks a printer for its first automatic status on this road: it is asked here
    // instead of being waited for in vain.
    if (WaitForSingleObject(m_state->GetActiveHandle(), 0) != WAIT_OBJECT_0 &&
        (setup.Property(kStatusRequests) & kStatusBack)) {
        CStringEx b = setup.Command(kCmdSelectPrinter);
        b.Append(setup.Command(m_state->IsOfflineExecution() == 1 ? kCmdAsbEnableAll : kCmdAsbEnable));
        if (setup.Send(b, kStatusRecord, ext) != OPOS_SUCCESS) return 0;
    }
    if (WaitForSingleObject(m_state->GetActiveHandle(), kActiveWaitMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return 0;
    }
    LONG model = -1;
    LONG r = RestoreImages(ext);
    if (r == 0) r = ReadPrinterSettings(ext);
    if (r == 0) r = VerifyDevice(&model, ext);
    if (r == 0) r = SendInitialSettings(ext);
    if (r != 0) return 0;
    m_state->SetState(5, 0);
    return 1;
}

LONG CPtrServicePreparationParts::Recover(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    LONG r = RestoreImages(ext);
    if (r == 0) r = SendInitialSettings(ext);
    if (r != 0) return 0;
    m_state->SetState(5, 0);
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_io->SetDummySize(0);
    return 1;
}

DeviceSetup CPtrServicePreparationParts::SetupB() const
{
    printerkit::DeviceSetupParts p = SetupParts();
    p.imageIds = printerkit::kServiceBSetupImageIds;
    return DeviceSetup(std::move(p));
}

LONG CPtrServicePreparationParts::RestoreImages(LONG* ext)
{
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

LONG CPtrServicePreparationParts::ReadPrinterSettings(LONG* ext)
{
    LONG index = -1, present = 0, type = 0;
    if (const LONG r = ReadPaperWidth(&index, ext); r != 0) return r;
    if (const LONG r = ReadThaiSettings(&present, &type, ext); r != 0) return r;
    m_paperIndex = index;
    m_hasThai = present;
    m_thaiType = type;
    StorePaperWidth(index);
    StoreThaiLanguage(present, type);
    CopyMultilingualState();
    return OPOS_SUCCESS;
}

LONG CPtrServicePreparationParts::ReadPaperWidth(LONG* index, LONG* ext)
{
    *ext = 0;
    *index = -1;
    DeviceSetup setup = SetupB();
    if (!(setup.Property(kSettings, 0) & 0x1)) return OPOS_SUCCESS;
    CStringEx request = setup.Command(kCmdSelectPrinter);
    request.Append(setup.Command(kCmdMemorySwitch8Request, 0, 0));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, printerkit::CPtrIO::KindHeader, Exclusive::Yes,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    if (reply.size() <= 9) return OPOS_E_ILLEGAL;
    *index = reply[7] == '1' ? 1 : 0;
    return OPOS_SUCCESS;
}

void CPtrServicePreparationParts::StorePaperWidth(LONG index)
{
    DeviceSetup setup = SetupB();
    const LONG invariable = setup.Option(kOptionPaperInvariable);
    if (invariable != -1 && (invariable & 0x1)) setup.SetProperty(kPaperWidthIndex, index, 0);
}

LONG CPtrServicePreparationParts::IsThaiOnePassDevice()
{
    const LONG v = SetupB().Option(kOptionThai1PassDevice);
    return v != -1 && v != 0 ? 1 : 0;
}

LONG CPtrServicePreparationParts::ReadThaiSettings(LONG* present, LONG* type, LONG* ext)
{
    *ext = 0;
    *present = 0;
    *type = 0;
    if (!IsThaiOnePassDevice()) return OPOS_SUCCESS;
    DeviceSetup setup = SetupB();
    CStringEx request = setup.Command(kCmdSelectPrinter);
    request.Append(setup.Command(kCmdCustomValue7Request, 0, 0));
    request.Append(setup.Command(kCmdPrinterIdRequest, 0, 0, 6));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, printerkit::CPtrIO::KindInk, Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // A reply too short to carry the language counts as none at all.
    if (reply.size() < 5) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (reply[2] == '7') {
        *present = 1;
        *type = reply[4] == '0' ? 0 : 1;
    }
    return OPOS_SUCCESS;
}

void CPtrServicePreparationParts::StoreThaiLanguage(LONG present, LONG type)
{
    DeviceSetup setup = SetupB();
    setup.SetProperty(kThaiPresent, present, 0);
    const std::u16string language = m_property ? m_property->GetPropertyString(kLanguage, -1, 1) : u"";
    setup.SetProperty(kThaiType, language == u"VIETNAMESE" ? 0 : type, 0);
}

void CPtrServicePreparationParts::CopyMultilingualState()
{
    DeviceSetup setup = SetupB();
    setup.SetProperty(kMultilingualCopy, setup.Property(kThaiPresent, 0), 0);
}

LONG CPtrServicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    *ext = 0;
    *model = -1;
    DeviceSetup setup = SetupB();
    const LONG kind = setup.Property(kInfoKind);
    if (kind == 0) return OPOS_SUCCESS;
    if (!m_info) return OPOS_E_ILLEGAL;
    if (const LONG r = m_info->ReadPrinterInfo(ext); r != OPOS_SUCCESS) return r;
    std::string maker;
    if (kind == 2 && m_info->GetInfoString(7, maker) == OPOS_SUCCESS && maker != "TALVO") {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG id = 0;
    if (m_info->GetInfoNumber(1, &id) == OPOS_SUCCESS && id != setup.Property(kModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (setup.Property(kCapCharacterSet) == 11) {
        std::string font;
        m_info->GetInfoString(10, font);
        while (!font.empty() && font.back() == ' ') font.pop_back();
        struct Row {
            const char* font;
            LONG codePage;
        };
        static constexpr Row kFonts[] = {
            {"KANJI JAPANESE", 932}, {"CHINA GB2312", 936}, {"TAIWAN BIG-5", 950}, {"THAI 3 PASS", 874}};
        LONG page = 932;
        for (const Row& row : kFonts)
            if (font == row.font) page = row.codePage;
        if (m_property) m_property->ReplaceMultiByteCodePage(page);
    }
    if (setup.Property(kMultilingualFont, 0) == 0) {
        const LONG set = setup.Option(kOptionDefaultCharacterSet);
        if (set != -1) setup.SetProperty(kCharacterSet, set);
    }
    return OPOS_SUCCESS;
}

LONG CPtrServicePreparationParts::SendInitialSettings(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = SetupB();
    CStringEx b = setup.Command(kCmdSelectPrinter);
    b.Append(setup.Command(kCmdJustification, 0));
    b.Append(setup.Command(kCmdLeftMargin, 0, 0, 0));
    const bool clear = setup.Property(kClearOnError) == 1 && setup.Option(kOptionSendSync) != 1;
    b.Append(setup.Command(kCmdClearOnErrorJ, 0, 0, clear ? 1 : 0));
    b.Append(setup.Command(kCmdClearOnErrorJ, 0, 1, clear ? 1 : 0));
    b.Append(setup.Command(kCmdClearOnErrorH, 0, clear ? 1 : 0));
    posshared::COposRegistry reg;
    std::vector<BYTE> custom;
    if (!m_deviceKey.empty() &&
        reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryBinary("InitDeviceCustom", custom) == posshared::kRegOk)
        b.insert(b.end(), custom.begin(), custom.end());
    if (const LONG r = setup.Send(b, kInitialRecord, ext); r != OPOS_SUCCESS) return r;
    if (ReportStatistics() != 0) {
        setup.SetProperty(kCapStatisticsReporting, 0);
        setup.SetProperty(kCapUpdateStatistics, 0);
    }
    WriteDeviceInfoFile();
    return OPOS_SUCCESS;
}

LONG CPtrServicePreparationParts::WaitForReady(DWORD timeoutMs, LONG* done, LONG* ext)
{
    return SetupB().WaitForPrinterReady(timeoutMs, printerkit::SetupRoad::Enable, done, ext);
}

LONG CPtrServicePreparationParts::ReportStatistics()
{
    if (!m_statistics) return OPOS_E_ILLEGAL;
    // The statistics document names the device by the printer's own texts: maker, device name,
    // serial number and firmware version; a text the printer does not give stays empty.
    static constexpr struct {
        LONG type;
        const char16_t* name;
    } kTexts[] = {{7, u"ManufacturerName"}, {8, u"ModelName"}, {9, u"SerialNumber"}, {6, u"FirmwareRevision"}};
    for (const auto& t : kTexts) {
        std::string text;
        if (!m_info || m_info->GetInfoString(t.type, text) != OPOS_SUCCESS) text.clear();
        m_statistics->SetDeviceInfo(t.name, plat::toUtf16(text));
    }
    return m_statistics->InitStatistics();
}

std::string CPtrServicePreparationParts::DeviceInfoPath(const std::string& serial)
{
    if (serial.empty()) return {};
    posshared::COposRegistry kit;
    std::string folder;
    if (kit.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk ||
        kit.QueryString("TemporaryDir", folder) != posshared::kRegOk)
        return {};
    // The name comes from the printer: it never leaves the folder, and the folder is one that
    // only its owners can write.
    if (serial.size() > kSerialMax || !plat::isSafeName(serial) || !trustedFolder(folder)) {
        plat::trace("CPtrServicePreparationParts: the serial or the temporary folder is not safe; no device "
                    "information is kept");
        return {};
    }
    const std::string sub = plat::joinPath(folder, "DeviceInfo");
    if (!plat::directoryExists(sub) && !plat::createDirectories(sub, 0700)) return {};
    if (!trustedFolder(sub)) return {};
    return plat::joinPath(sub, serial + ".properties");
}

void CPtrServicePreparationParts::WriteDeviceInfoFile()
{
    if (!m_info) return;
    std::string serial;
    if (m_info->GetInfoString(9, serial) != OPOS_SUCCESS) return;
    const std::string path = DeviceInfoPath(serial);
    if (path.empty()) return;
    plat::ProfileFile file;
    const std::u16string section = u"DEVICEINFO";
    const auto number = [&](const char16_t* key, LONG value) { file.set(section, key, plat::toUtf16(std::to_string(value))); };
    bool complete = true;
    const auto infoNumber = [&](const char16_t* key, LONG type) {
        LONG v = 0;
        complete = complete && m_info->GetInfoNumber(type, &v) == OPOS_SUCCESS;
        number(key, v);
    };
    const auto infoText = [&](const char16_t* key, LONG type) {
        std::string v;
        complete = complete && m_info->GetInfoString(type, v) == OPOS_SUCCESS;
        file.set(section, key, plat::toUtf16(v));
    };
    number(u"PaperWidthIndex", m_paperIndex);
    number(u"ThaiLangType", m_thaiType);
    number(u"HasThaiLang", m_hasThai);
    infoNumber(u"DeviceID", 1);
    infoNumber(u"TypeID", 13);
    infoNumber(u"FirmID", 4);
    infoText(u"FirmVersion", 6);
    infoText(u"ManufactureName", 7);
    infoText(u"DeviceName", 8);
    file.set(section, u"SerialNumber", plat::toUtf16(serial));
    infoText(u"MultiLingualFont", 10);
    // A file that cannot be complete is not kept.
    if (!complete || !plat::writeFileAtomic(path, file.serialize(), 0600)) plat::removeFile(path);
}

}   // namespace posprinter2
