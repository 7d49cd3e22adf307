// The F172 family's device preparation on device core B's double with a ManualClock, over the
// parts of a built leaf: the paper width of the printer's value 112 in its three forms and the
// fixed one, the index stored, the cutter and the multilingual check, the initial settings with
// the panel and the kept layout, and the battery asked before the images.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/tests/PreparationFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

const std::string kSelect("\x1B\x3D\x01", 3);
const std::string kPrinterIdRequest("\x1D\x49\x70", 3);
const std::string kBatteryRequest("\x10\x14\x07\x05", 4);
constexpr LONG kStoreChooses = -2;

using F172PreparationTest = PreparationFixture;

// The forms: A the narrow set plus 2 for a '1' with the digit handed on (the F172 families), B
// and C 1 for a '1' (C hands nothing on), Fixed asks nothing (the F472 families); without the
// receipt's bit 0 of 0x4002A nothing is asked and the index is -1.
TEST_F(F172PreparationTest, PaperWidthSwitchForms)
{
    using mobile::PaperWidthSwitchForm;
    struct Row {
        const char* what;
        PaperWidthSwitchForm form;
        LONG settings;
        DWORD paperIndex;   // 1: the narrow record, whose font set is installed
        std::string reply;
        LONG index;
        bool asked;
        const char16_t* stored;   // empty: nothing handed on
    };
    // The device core's value store belongs to the machine root: the rows that hand nothing on
    // come first.
    const Row rows[] = {
        /* 0 */ {"C, '1'", PaperWidthSwitchForm::C, 17, 1, std::string("_1\0", 3), 1, true, u""},
        /* 1 */ {"fixed", PaperWidthSwitchForm::Fixed, 17, 1, std::string("_1\0", 3), 0, false, u""},
        /* 2 */ {"A, bit 0 clear", PaperWidthSwitchForm::A, 16, 1, std::string("_1\0", 3), -1, false, u""},
        /* 3 */ {"A, no digit", PaperWidthSwitchForm::A, 17, 0, std::string("_\0", 2), 0, true, u""},
        /* 4 */ {"A, narrow set, '1'", PaperWidthSwitchForm::A, 17, 1, std::string("_1\0", 3), 3, true, u"1"},
        /* 5 */ {"A, narrow set, '0'", PaperWidthSwitchForm::A, 17, 1, std::string("_0\0", 3), 1, true, u"0"},
        /* 6 */ {"B, '1'", PaperWidthSwitchForm::B, 17, 1, std::string("_1\0", 3), 1, true, u"1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setDword(kDeviceKey, u"OptionPaperIndex", row.paperIndex);
        build<CPtrF172AnkCtl, CPtrF172DevicePreparationParts>();
        leaf->ApplyDefaultOptions();
        setProperty(stid::Paper, row.settings, 0);
        fake->script(kPrinterIdRequest, row.reply);
        fake->clearWrites();
        printerkit::DeviceSetup setup(printerkit::CommonSetupParts(leaf->GetProperty(), leaf->OptionsPart(),
                                                                   static_cast<OpenLeaf<CPtrF172AnkCtl>&>(*leaf).m_rcmd,
                                                                   leaf->PortPart(), leaf->StatePart(), nullptr));
        LONG index = -5, ext = -1;
        EXPECT_EQ(run([&] {
                      return mobile::ReadPaperWidthSwitch(setup, *leaf->PortPart(), row.form,
                                                          mobile::ShortPrinterIdReply::NotOne,
                                                          mobile::SwitchAsked::BySettings, &index, &ext);
                  }),
                  OPOS_SUCCESS);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(allWrites().find(kSelect + kPrinterIdRequest) != std::string::npos, row.asked);
        EXPECT_EQ(stored(u"QV.PrinterID.112", 34), row.stored);
        next();
    }
}

// The F172 step stores the index whatever "OptionPaperInvariable" says (absent here: the common
// step would store nothing); the cutter comes from item 3 (0: CapRecPapercut 0, 0x40026 as it was).
TEST_F(F172PreparationTest, IndexStoredAndCutterFromItem3)
{
    auto& parts = build<CPtrF172AnkCtl, CPtrF172DevicePreparationParts>();
    parts.StorePaperWidth(1);
    const LONG narrowDots = property(stid::LineWidthMax, 0);
    parts.StorePaperWidth(0);
    EXPECT_NE(property(stid::LineWidthMax, 0), narrowDots) << "each index selects its record";

    struct Row {
        LONG item3, papercut, cutterCommand;
    };
    for (const Row& row : {Row{1, 1, 34}, Row{0, 0, 34}}) {
        SCOPED_TRACE(row.item3);
        info.numbers[3] = row.item3;
        LONG model = 0, ext = -1;
        EXPECT_EQ(run([&] { return parts.VerifyDevice(&model, &ext); }), OPOS_SUCCESS);
        EXPECT_EQ(property(PIDXPtr_CapRecPapercut, 0), row.papercut);
        EXPECT_EQ(property(stid::Cutter, 0), row.cutterCommand) << "item 3 0 leaves it";
    }
}

// The multilingual class: the printer's font name chooses the code page and font values; maker and
// model are checked first.
TEST_F(F172PreparationTest, MultilingualCheckByThePrintersFont)
{
    struct Row {
        const char* font;
        LONG rc, ext;
        LONG characterSet;   // -1: as it was
        LONG gb18030, thaiOnePass;
        const char* maker;
    };
    const Row rows[] = {
        /* 0 */ {"CHINA GB18030", OPOS_SUCCESS, 0, 936, 1, 0, "TALVO"},
        /* 1 */ {"VIETNAMESE  ", OPOS_SUCCESS, 0, 932, -1, 0, "TALVO"},   // trailing blanks go
        // The one-pass Thai flag: the store chooses the character set that goes with it.
        /* 2 */ {"THAI 1 PASS", OPOS_SUCCESS, 0, kStoreChooses, -1, 1, "TALVO"},
        /* 3 */ {"CHINA GB2312", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, -1, -1, -1, "OTHER"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        auto& parts = build<CPtrF172MltCtl, CPtrF172MltDevicePreparationParts>();
        setProperty(8548, 11);
        info.texts[10] = row.font;
        info.texts[7] = row.maker;
        const LONG before = property(PIDXPtr_CharacterSet), gbBefore = property(pid::Gb18030, 0),
                   thaiBefore = property(pid::SingleByteMultilingual);
        LONG model = 0, ext = -1;
        EXPECT_EQ(run([&] { return parts.VerifyDevice(&model, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        if (row.characterSet != kStoreChooses) {
            EXPECT_EQ(property(PIDXPtr_CharacterSet), row.characterSet == -1 ? before : row.characterSet);
        }
        EXPECT_EQ(property(pid::Gb18030, 0), row.gb18030 == -1 ? gbBefore : row.gb18030);
        EXPECT_EQ(property(pid::SingleByteMultilingual),
                  row.thaiOnePass == -1 ? thaiBefore : row.thaiOnePass);
        next();
    }
}

// With "OptionPanel" 1 the panel command comes before the device's custom bytes; a kept layout
// follows as an output of its own.
TEST_F(F172PreparationTest, InitialSettingsWithPanelThenTheLayout)
{
    setDword(kDeviceKey, u"OptionPanel", 1);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kDeviceKey, u"InitDeviceCustom", REG_BINARY,
                                std::vector<BYTE>{0x1B, 0x7A, 0x01}),
              ERROR_SUCCESS);
    auto& parts = build<CPtrF172AnkCtl, CPtrF172DevicePreparationParts>();
    printerkit::PaperLayoutInfo layout;
    layout.layoutType = 51;
    layout.distance1 = 300;
    layout.distance2 = 40;
    parts.SetPaperLayout(std::make_shared<const printerkit::PaperLayoutInfo>(layout));
    LONG ext = -1;
    EXPECT_EQ(run([&] { return parts.SendInitialSettings(&ext); }), OPOS_SUCCESS);
    const auto writes = fake->writes();
    ASSERT_GE(writes.size(), 2u);
    const std::string& block = writes[writes.size() - 2];
    const size_t panel = block.find("\x1B\x63\x35\x01");
    ASSERT_NE(panel, std::string::npos) << "ESC c 5 1";
    EXPECT_TRUE(block.ends_with("\x1B\x7A\x01"));
    EXPECT_LT(panel, block.size() - 3);
    EXPECT_TRUE(writes.back().starts_with(std::string("\x1C\x28\x4C", 3))) << "the layout apart";
    EXPECT_NE(writes.back().find("300;40;0;0;0;800;"), std::string::npos);
}

// The battery is asked before the images; without its reply the preparation stops with 106/10007.
TEST_F(F172PreparationTest, BatteryBeforeTheImages)
{
    auto& parts = build<CPtrF172AnkCtl, CPtrF172DevicePreparationParts>();
    LONG ext = -1;
    EXPECT_EQ(run([&] { return parts.RestoreImages(&ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    fake->script(kBatteryRequest, std::string("7E16\0", 5));
    EXPECT_EQ(run([&] { return parts.RestoreImages(&ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().front().starts_with(kBatteryRequest));
}

}   // namespace

}   // namespace posprinter2::testing
