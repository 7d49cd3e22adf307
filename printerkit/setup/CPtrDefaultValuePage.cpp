#include "printerkit/setup/CPtrDefaultValuePage.h"

#include "platform/base/Strings.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

#include <cstdlib>

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionPeeler = 26, kOptionEndorsement = 27, kOptionAutoCutter = 28, kOptionRecFontSize = 29,
               kOptionSlpFontSize = 30, kOptionRecPaperLayout = 31, kOptionOcrBFont = 32, kOptionN124 = 33,
               kOptionMultilingualFont = 1001;
constexpr LONG kReceipt = 0, kSlip = 1;

// The code page and the two device switches of a multilingual font.
struct FontSwitch {
    LONG codePage;   // 0: Unicode (997) or 437
    LONG thaiOnePass, singleByte;
};

FontSwitch fontSwitch(const std::u16string& name, bool thaiCodePage)
{
    struct Row {
        const char16_t* name;
        FontSwitch value;
    };
    static const Row kRows[] = {
        {u"KANJI JAPANESE", {932, 0, 0}}, {u"CHINA GB2312", {936, 0, 0}}, {u"CHINA GB18030", {936, 0, 0}},
        {u"KOREA C-5601C", {949, 0, 0}},  {u"TAIWAN BIG-5", {950, 0, 0}}, {u"VIETNAMESE", {0, 0, 1}},
        {u"THAI 1 PASS", {874, 1, 1}},    {u"SOUTH ASIA", {0, 0, 1}},
    };
    if (name == u"THAI 3 PASS") return thaiCodePage ? FontSwitch{874, 0, 0} : FontSwitch{0, 0, 1};
    for (const Row& r : kRows)
        if (name == r.name) return r.value;
    return {932, 0, 0};
}

struct Box {
    int id;
    LONG option;
};
const Box kBoxes[] = {{IDC_PEELER, kOptionPeeler},
                      {IDC_ENDORSEMENT, kOptionEndorsement},
                      {IDC_AUTO_CUTTER, kOptionAutoCutter},
                      {IDC_OCRB_FONT, kOptionOcrBFont},
                      {IDC_N124_COMPATIBLE, kOptionN124}};

}   // namespace

CPtrDefaultValuePage::CPtrDefaultValuePage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                                           CPtrBaseOptions* options, SetupStations stations)
    : CPropertyPage(IDD_DEFAULT_VALUE), m_deviceKey(deviceKey), m_device(propertyHolder), m_options(options),
      m_writes(options), m_stations(stations)
{
    onCommand(IDC_MULTILINGUAL_FONT, CBN_SELCHANGE, [this] { OnSelchangeMultilingualFont(); });
    for (int id : {IDC_REC_FONT_SIZE, IDC_SLP_FONT_SIZE, IDC_REC_PAPER_LAYOUT})
        onCommand(id, CBN_SELCHANGE, [this] { SetModified(); });
    for (const Box& b : kBoxes) onCommand(b.id, [this] { SetModified(); });
}

void CPtrDefaultValuePage::InitMultilingualFontList()
{
    std::u16string current;
    m_options->GetOptionString(kOptionMultilingualFont, current);
    const std::u16string list = m_device.text(pid::MultilingualFontItems);
    if (list.empty()) return;
    int chosen = 0, index = 0;
    for (const std::u16string& name : splitList(list)) {
        addListEntry(*this, IDC_MULTILINGUAL_FONT, name, index);
        if (name == current) chosen = index;
        ++index;
    }
    selectIndex(*this, IDC_MULTILINGUAL_FONT, chosen);
}

void CPtrDefaultValuePage::InitTypeList(int listId, LONG station, LONG listProperty, LONG option)
{
    const std::u16string list = m_device.text(listProperty, station);
    if (list.empty()) return;
    LONG value = -1;
    m_options->GetOption(option, &value);
    const std::u16string number = plat::toUtf16(std::to_string(value));
    int chosen = 0, index = 0;
    for (const std::u16string& entry : splitList(list)) {
        addListEntry(*this, listId, entry, std::strtol(plat::toUtf8(entry).c_str(), nullptr, 10));
        if (entry.find(number) != std::u16string::npos) chosen = index;
        ++index;
    }
    selectIndex(*this, listId, chosen);
}

BOOL CPtrDefaultValuePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto enable = [this](int id, bool on) { enableItem(*this, id, on); };
    const bool fonts = m_device.number(pid::MultilingualFont) == 1;
    enable(IDC_MULTILINGUAL_FONT, fonts);
    if (fonts) InitMultilingualFontList();
    const struct {
        int id;
        LONG station, selectable, list, option;
    } lists[] = {
        {IDC_SLP_FONT_SIZE, kSlip, stid::FontSizeSelectable, stid::FontSizeList, kOptionSlpFontSize},
        {IDC_REC_FONT_SIZE, kReceipt, stid::FontSizeSelectable, stid::FontSizeList, kOptionRecFontSize},
        {IDC_REC_PAPER_LAYOUT, kReceipt, stid::PaperLayoutSelectable, stid::PaperLayoutList,
         kOptionRecPaperLayout}};
    const bool all = m_stations == SetupStations::All;
    for (const auto& l : lists) {
        const bool on = (all || l.station == kReceipt) && m_device.number(l.selectable, l.station) == 1;
        enable(l.id, on);
        if (on) InitTypeList(l.id, l.station, l.list, l.option);
    }
    const bool selectable[] = {all && m_device.number(stid::PeelerSelectable, kReceipt) == 1,
                               all && m_device.number(stid::EndorsementSelectable, kSlip) == 1,
                               m_device.number(stid::AutoCutterSelectable, kReceipt) == 1,
                               m_device.number(pid::OcrbFont) == 1,
                               m_device.number(pid::CompatibilityMode) == 1};
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        // The receipt-only form leaves the peeler and the endorsement unit cleared, unread.
        const bool offered =
            all || (kBoxes[i].option != kOptionPeeler && kBoxes[i].option != kOptionEndorsement);
        LONG v = -1;
        if (offered) m_options->GetOption(kBoxes[i].option, &v);
        checkItem(*this, kBoxes[i].id, v == 1);
        enable(kBoxes[i].id, selectable[i]);
    }
    SetModified(FALSE);
    return TRUE;
}

void CPtrDefaultValuePage::OnSelchangeMultilingualFont()
{
    SetModified();
    setup::ControlView<CComboBox> view(*this, IDC_MULTILINGUAL_FONT);
    CComboBox* list = view.get();
    const int index = list ? list->GetCurSel() : -1;
    if (index < 0) return;
    CString chosen;
    list->GetLBText(index, chosen);
    const std::u16string name(chosen.GetString());
    std::u16string current;
    m_options->GetOptionString(kOptionMultilingualFont, current);
    if (name == current) return;
    const FontSwitch s = fontSwitch(name, m_device.number(pid::OrdinaryThai) != 0);
    m_device.setNumber(pid::ThaiOnePass, s.thaiOnePass);
    m_device.setNumber(pid::SingleByteMultilingual, s.singleByte);
    LONG codePage = s.codePage;
    if (codePage == 0) {
        CPtrBaseProperty* p = m_device.object();
        codePage = p && p->GetUnicodeFunction() == 1 ? 997 : 437;
    }
    if (CPtrBaseProperty* p = m_device.object()) p->ReplaceMultiByteCodePage(codePage);
    m_options->SetOptionString(kOptionMultilingualFont, name, 0);
}

void CPtrDefaultValuePage::OnOK()
{
    // An enabled list without a selection (its source list was empty) writes nothing.
    if (itemEnabled(*this, IDC_MULTILINGUAL_FONT) && selectedIndex(*this, IDC_MULTILINGUAL_FONT) >= 0) {
        setup::ControlView<CComboBox> view(*this, IDC_MULTILINGUAL_FONT);
        CComboBox* list = view.get();
        CString name;
        list->GetLBText(list->GetCurSel(), name);
        m_writes.text(kOptionMultilingualFont, std::u16string(name.GetString()));
    }
    for (const auto& [id, option] :
         {std::pair{IDC_REC_FONT_SIZE, kOptionRecFontSize}, std::pair{IDC_SLP_FONT_SIZE, kOptionSlpFontSize},
          std::pair{IDC_REC_PAPER_LAYOUT, kOptionRecPaperLayout}})
        if (itemEnabled(*this, id) && selectedIndex(*this, id) >= 0)
            m_writes.number(option, selectedValue(*this, id));
    for (const Box& b : kBoxes)
        if (itemEnabled(*this, b.id)) m_writes.number(b.option, itemChecked(*this, b.id) ? 1 : 0);
}

}   // namespace printerkit
