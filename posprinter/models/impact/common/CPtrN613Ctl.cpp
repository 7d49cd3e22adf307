#include "posprinter/models/impact/common/CPtrN613Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/models/impact/common/CPtrN613DevicePreparationParts.h"
#include "posprinter/models/impact/common/CPtrN613Options.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "posprinter/models/impact/common/CPtrN613Property.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>
#include <sstream>
#include <vector>

namespace posprinter {

namespace {

using namespace plat::opos;
using Model = ImpactSettingSteps::Model;

// The family's set-up bytes and the completion of an interrupted send.
constexpr PTR_DATA_INFO kSetupRecord{-2, -2, 1, 0x208, -1, 0, 800, 0};
constexpr PTR_DATA_INFO kFlushRecord{-1, -2, 1, 0x208, -1, 0, 16, 0};

std::string cutTrailingBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

template <class P> CPtrBaseProperty* make(CSoProperty* base) { return new (std::nothrow) P(base); }

CPtrBaseProperty* makeProperty(N613Kind kind, CSoProperty* base)
{
    switch (kind.model) {
    case Model::Single:
        return kind.letter == 'A'   ? make<CPtrN613AProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613DProperty>(base)
                                    : make<CPtrN613BProperty>(base);
    case Model::Multilingual:
        return kind.letter == 'A'   ? make<CPtrN613AMltProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613DMltProperty>(base)
                                    : make<CPtrN613BMltProperty>(base);
    case Model::MarkPaper:
        return kind.letter == 'A'   ? make<CPtrN613AMltBMProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613DMltBMProperty>(base)
                                    : make<CPtrN613BMltBMProperty>(base);
    }
    return nullptr;
}

bool empty(CPtrBaseProperty** p) { return !p || !*p; }

// The family's part factory: the model's property class and options, the N613 builder and
// information part, the multilingual text part and the preparation parts; the common parts else.
class CPtrN613InstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrN613InstanceFactory(N613Kind kind) : m_kind(kind) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override { return makeProperty(m_kind, base); }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return empty(property) ? nullptr : new (std::nothrow) CPtrN613Rcmd(property);
    }
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override
    {
        if (deviceKey.empty() || empty(property)) return nullptr;
        if (m_kind.model == Model::Multilingual) return new (std::nothrow) CPtrN613MltOptions(deviceKey, property);
        if (m_kind.model == Model::MarkPaper) return new (std::nothrow) CPtrN613MltBMOptions(deviceKey, property);
        return CPtrCommonInstanceFactory::CreateOptions(deviceKey, property);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (empty(property) || !rcmd || !*rcmd || !io) return nullptr;
        return new (std::nothrow) CPtrN613MltInfo(property, rcmd, io);
    }
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override
    {
        if (m_kind.model == Model::Single || empty(property) || !rcmd || !*rcmd || !bitmaps || !options ||
            !*options)
            return CPtrCommonInstanceFactory::CreateText(property, rcmd, bitmaps, options);
        return new (std::nothrow) CPtrN613Text(property, rcmd, bitmaps, options);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if (m_kind.model == Model::Multilingual) return new (std::nothrow) CPtrN613BMltDevicePreparationParts;
        if (m_kind.model == Model::MarkPaper) return new (std::nothrow) CPtrN613BMltBMDevicePreparationParts;
        return new (std::nothrow) CPtrN613BDevicePreparationParts;
    }

private:
    N613Kind m_kind;
};

}   // namespace

// ---- root

CPtrN613BCtl::~CPtrN613BCtl() = default;

CPtrBaseInstanceFactory* CPtrN613BCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrN613InstanceFactory(Kind());
}

void CPtrN613BCtl::OnInitClassDone()
{
    CPtrCommonCtl::OnInitClassDone();
    LONG option = -1;
    if (!m_options || m_options->GetOption(n613id::Option1, &option) != 0) option = -1;
    SetProperty(stid::CapNearEndSensor, option == 1 ? 1 : 0, 0);
}

ImpactSettingSteps CPtrN613BCtl::Steps() const
{
    return ImpactSettingSteps(SetupParts(), Kind().model, SetupRoad::Claim);
}

LONG CPtrN613BCtl::Release(LONG* ext)
{
    m_releasing = true;
    const LONG r = CPtrCommonCtl::Release(ext);
    m_releasing = false;
    return r;
}

void CPtrN613BCtl::StartStatusThread()
{
    if (m_releasing) return;
    CPtrCommonCtl::StartStatusThread();
}

LONG CPtrN613BCtl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG r = CPtrCommonCtl::Open(deviceClass, deviceName, control);
    if (r != OPOS_SUCCESS) return r;
    InitDefaultOptions();
    return OPOS_SUCCESS;
}

LONG CPtrN613BCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG report = 0;
    const LONG r = Steps().CheckPrinterSettings(&report, ext);
    if (r != OPOS_SUCCESS) return r;
    *ext = report;
    return OPOS_SUCCESS;
}

LONG CPtrN613BCtl::CheckMemorySwitch(LONG* ok, LONG* ext) { return Steps().CheckMemorySwitch(ok, ext); }

LONG CPtrN613BCtl::WriteMemorySwitch(LONG* ext)
{
    LONG report = 0;
    const LONG r = Steps().WriteMemorySwitch(&report, ext);
    if (r == OPOS_SUCCESS) *ext = report;
    return r;
}

LONG CPtrN613BCtl::ReadPaperWidth(LONG* width, LONG* ext) { return Steps().ReadPaperWidth(width, ext); }

LONG CPtrN613BCtl::WritePaperWidth(LONG width, LONG* ext)
{
    LONG report = 0;
    const LONG r = Steps().WritePaperWidth(width, &report, ext);
    if (r == OPOS_SUCCESS) *ext = report;
    return r;
}

LONG CPtrN613BCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info || !m_property) return OPOS_E_ILLEGAL;
    LONG r = info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG number = 0;
    if (info->GetInfoNumber(n613id::InfoItem8, &number) == OPOS_SUCCESS && number != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (Kind().model == Model::Multilingual && Property(pid::InfoKind) == 2) {
        std::string maker;
        if (info->GetInfoString(n613id::InfoMaker, maker) == OPOS_SUCCESS && maker != "TALVO") {
            *ext = OPOS_EX_WRONG_PRINTER;
            return OPOS_E_ILLEGAL;
        }
    }
    if (info->GetInfoNumber(n613id::InfoModel, &number) == OPOS_SUCCESS && number != Property(pid::ModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string firmware;
    LONG last = info->GetInfoString(n613id::InfoFirmware, firmware);
    if (last != OPOS_SUCCESS) firmware.clear();
    if (last == OPOS_SUCCESS) {
        // Byte for byte, as a whole.
        const int order = firmware.compare(ReferenceFirmware());
        if (order != 0 && !m_firmwareNoticeShown) {
            m_firmwareNoticeShown = true;
            if (order > 0)
                ShowFirmwareNewer();
            else
                ShowFirmwareOlder();
        }
    }
    if (firmware.find("-A") != std::string::npos) {
        SetProperty(pid::SingleByteMultilingual, 1);
        m_property->ReplaceMultiByteCodePage(997);
    } else {
        SetProperty(pid::SingleByteMultilingual, 0);
    }
    if (Property(pid::CapCharacterSet) == 11) {
        std::string font;
        const LONG fontRead = info->GetInfoString(n613id::InfoFont, font);
        if (fontRead == OPOS_SUCCESS) {
            last = fontRead;
            SelectMultilingualCodePage(cutTrailingBlanks(font));
        }
    }
    if (Property(pid::ReapplyCharacterSet) != 0)
        m_property->ApplyExtendedFontCharacterSet();
    else
        ApplyDefaultCharacterSet();
    return last;
}

LONG SendN613SetupSequence(const printerkit::DeviceSetupParts& parts, LONG* ext)
{
    *ext = 0;
    if (!parts.io) return OPOS_E_ILLEGAL;
    DeviceSetup setup(parts);
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::Justification, 0, -1));
    // The margin goes back to 0 whatever the receipt's layout bits say: they tell whether an
    // application may set one (the N613 tables allow none), not whether the printer takes GS L.
    CStringEx margin = setup.Command(cmd::LeftMargin, 0, 0);
    if (margin.empty()) margin = CStringEx("\x1D\x4C\x00\x00", 4);
    b.Append(margin);
    if (setup.Option(n613id::OptionPanel) == 1) b.Append(setup.Command(cmd::PanelButtons, 0, 0));
    {
        posshared::COposRegistry reg;
        std::vector<BYTE> custom;
        if (!parts.deviceKey.empty() &&
            reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, parts.deviceKey).c_str(), 0) == posshared::kRegOk &&
            reg.QueryBinary("InitDeviceCustom", custom) == posshared::kRegOk)
            b.insert(b.end(), custom.begin(), custom.end());
    }
    const LONG r = parts.io->OutputCommand(b, kSetupRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    if (!parts.statistics || parts.statistics->InitStatistics() != 0) {
        setup.SetProperty(pid::CapStatisticsReporting, 0);
        setup.SetProperty(pid::CapUpdateStatistics, 0);
    }
    if (parts.state) {
        parts.state->SetState(5, 0);
        parts.state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

void ApplyN613DefaultRecLineChars(CPtrBaseProperty* property, CPtrOptions* options)
{
    LONG index = -1;
    if (!options || !property || options->GetOption(n613id::OptionDefaultRecFontIndex, &index) != 0 || index == -1)
        return;
    std::vector<LONG> list;
    std::stringstream in(plat::encode(CP_ACP, property->GetPropertyString(stid::RecLineCharsList, 0, 1)));
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) list.push_back(std::atol(item.c_str()));
    }
    if (list.empty()) return;
    const size_t i = index < 0 || static_cast<size_t>(index) >= list.size() ? 0 : static_cast<size_t>(index);
    property->SetPropertyNumber(stid::LineChars, list[i], 0, 0);
}

LONG CPtrN613BCtl::SetupDevice(LONG* ext) { return SendN613SetupSequence(SetupParts(), ext); }

LONG CPtrN613BCtl::SelectCodePageCharacterSet(LONG value, LONG* ext)
{
    *ext = 0;
    if (Property(pid::SingleByteMultilingual) != 0 && value >= 22 && value <= 25) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    return CPtrCommonCtl::SelectCodePageCharacterSet(value, ext);
}

LONG CPtrN613BCtl::FlushPrinterBuffer(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_SUCCESS;
    const LONG n = m_io->GetDummySize();
    if (n == 0) return OPOS_SUCCESS;
    CStringEx b;
    b.resize(static_cast<size_t>(n > 0 ? n : 0), 0);
    b.Append(Setup().Command(cmd::Recover));
    const LONG r = m_io->OutputCommand(b, kFlushRecord, ext);
    if (r == OPOS_SUCCESS) m_io->SetDummySize(0);
    return r;
}

void CPtrN613BCtl::OnOpenHook()
{
    if (Property(pid::MultilingualFont) != 1 || !m_options) return;
    std::u16string font;
    m_options->GetOptionString(n613id::OptionMultilingualFont, font);
    SelectMultilingualCodePage(plat::encode(CP_ACP, font));
}

void CPtrN613BCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (!m_property) return;
    LONG codePage = 932;
    if (fontName == "CHINA GB2312") codePage = 936;
    if (fontName == "TAIWAN BIG-5") codePage = 950;
    if (fontName == "THAI 3 PASS") codePage = 874;
    m_property->ReplaceMultiByteCodePage(codePage);
}

void CPtrN613BCtl::InitDefaultOptions()
{
    ApplyDefaultRecLineChars();
    ApplyDefaultRecLineSpacing();
}

void CPtrN613BCtl::ApplyDefaultRecLineChars() { ApplyN613DefaultRecLineChars(m_property, m_options); }

void CPtrN613BCtl::ApplyDefaultRecLineSpacing()
{
    LONG spacing = -1;
    if (!m_options || !m_property || m_options->GetOption(n613id::OptionDefaultRecLineSpacing, &spacing) != 0 ||
        spacing == -1)
        return;
    m_property->SetPropertyNumber(stid::LineSpacing, spacing, 0, 0);
}

}   // namespace posprinter
