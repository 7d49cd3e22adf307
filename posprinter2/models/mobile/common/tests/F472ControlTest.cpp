// The F472 family and the two multi-font editions on device core B's double with a ManualClock:
// the creators and the selection, the part factories, the default receipt font from
// "OptionDefaultRecFontIndex", the paper index 0 unasked, what F472 leaves to the common control
// (the paper layout, the mark feed), the editions' default character set, and the multi-font
// F172's mark feed to the next top of form.
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/f472/CPtrF472State.h"
#include "posprinter2/models/mobile/f172/CPtrF172State.h"
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontApp.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontCtl.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontInstanceFactory.h"
#include "posprinter2/models/mobile/f472/CPtrF472App.h"
#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"
#include "posprinter2/models/mobile/f472/CPtrF472InstanceFactory.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontApp.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontCtl.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontInstanceFactory.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include "platform/base/Strings.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <optional>
#include <typeinfo>

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class F472ControlTest : public MobileControlFixture {
protected:
    LONG receipt(LONG id) { return leaf->GetProperty()->GetPropertyNumber(id, 0, 1); }
    // The double-byte cell of the receipt's font 1, which the code page of CharacterSet chooses.
    std::string doubleByteCell()
    {
        auto* store = dynamic_cast<printerkit::CPtrCommonProperty*>(leaf->GetProperty());
        const printerkit::CPtrFont* font = store && store->Station(0) ? store->Station(0)->Font(1) : nullptr;
        if (!font) return "none";
        printerkit::FontCell single{}, twoByte{};
        font->GetMetrics(&single, &twoByte);
        return std::to_string(twoByte[printerkit::kCellWidth]) + "x" + std::to_string(twoByte[printerkit::kCellHeight]);
    }
};

// The selection's substring rows, then the creator's whole-name lists (letter case ignored); the
// multi-font creators make their one control whatever the name.
TEST_F(F472ControlTest, CreatorsByWholeName)
{
    struct Row {
        const char* name;
        const FamilyCreator* selected;   // null: no row of the selection holds the name
        const FamilyCreator& creator;
        const std::type_info& made;
    };
    const Row rows[] = {
        /* 0 */ {"QV-F47IIB", &kF472Family, kF472Family, typeid(CPtrF472AnkCtl)},
        /* 1 */ {"QV-F47IIU", &kF472Family, kF472Family, typeid(CPtrF472AnkCtl)},
        /* 2 */ {"QV-F47IIMW", &kF472Family, kF472Family, typeid(CPtrF472MltCtl)},
        /* 3 */ {"qv-f47iimb", nullptr, kF472Family, typeid(CPtrF472MltCtl)},   // the rows are case-sensitive
        /* 4 */ {"QV-F47IIB ", &kF472Family, kF472Family, typeid(CPtrF472Ctl)},
        /* 5 */ {"QV-F47II_MltFontB", &kF472MultiFontFamily, kF472MultiFontFamily, typeid(CPtrF472MultiFontCtl)},
        /* 6 */ {"QV-F47II_MltFontZ", &kF472MultiFontFamily, kF472MultiFontFamily, typeid(CPtrF472MultiFontCtl)},
        /* 7 */ {"QV-F17II_MltFontW", &kF172MultiFontFamily, kF172MultiFontFamily, typeid(CPtrF172MultiFontCtl)},
        /* 8 */ {"qv-f17ii_mltfontu", nullptr, kF172MultiFontFamily, typeid(CPtrF172MultiFontCtl)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SelectFamily(row.name), row.selected);
        std::unique_ptr<CPtrBaseCtl> made(CreateCtl(row.creator, nullptr, &base, &events, row.name, 0));
        ASSERT_TRUE(made);
        const CPtrBaseCtl& control = *made;
        EXPECT_EQ(typeid(control), row.made);
    }
    std::unique_ptr<CPtrBaseCtl> app(CPtrF472App::CreateCtl(nullptr, &base, &events, "QV-F47IIB", 0));
    ASSERT_TRUE(app);
    EXPECT_TRUE(dynamic_cast<CPtrF472AnkCtl*>(app.get()));
    app.reset(CPtrF472MultiFontApp::CreateCtl(nullptr, &base, &events, "QV-F47II_MltFontU", 0));
    EXPECT_TRUE(dynamic_cast<CPtrF472MultiFontCtl*>(app.get()));
    app.reset(CPtrF172MultiFontApp::CreateCtl(nullptr, &base, &events, "QV-F17II_MltFontB", 0));
    EXPECT_TRUE(dynamic_cast<CPtrF172MultiFontCtl*>(app.get()));
}

// Each control's factory and what it makes: the leaves their store (and the multilingual one its
// preparation), the multi-font editions their own text, rotation and page-mode parts.
TEST_F(F472ControlTest, FactoriesByControl)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        const std::type_info& factory;
        const std::type_info& property;
        const std::type_info& preparation;
        std::function<bool(CPtrCommonCtl&, printerkit::CPtrCommonRcmd*)> familyParts;
        bool multiFontParts;
    };
    const auto f472Parts = [](CPtrCommonCtl& c, printerkit::CPtrCommonRcmd* rcmd) {
        return dynamic_cast<CPtrF472Rcmd*>(rcmd) && dynamic_cast<CPtrF472Options*>(c.OptionsPart()) &&
            dynamic_cast<CPtrF472IO*>(c.PortPart()) && devcore::FamilyState<CPtrF472State>(c.StatePart());
    };
    const Row rows[] = {
        /* 0 */ {"F472", [&]() -> CPtrCommonCtl& { return build<CPtrF472Ctl>(); }, typeid(CPtrF472InstanceFactory),
                 typeid(CPtrF472Property), typeid(CPtrF472DevicePreparationParts), f472Parts, false},
        /* 1 */ {"F472 Ank", [&]() -> CPtrCommonCtl& { return build<CPtrF472AnkCtl>(); },
                 typeid(CPtrF472AnkInstanceFactory), typeid(CPtrF472AnkProperty),
                 typeid(CPtrF472DevicePreparationParts), f472Parts, false},
        /* 2 */ {"F472 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrF472MltCtl>(); },
                 typeid(CPtrF472MltInstanceFactory), typeid(CPtrF472MltProperty),
                 typeid(CPtrF472MltDevicePreparationParts), f472Parts, false},
        /* 3 */ {"F472 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF472MultiFontCtl>(); },
                 typeid(CPtrF472MultiFontInstanceFactory), typeid(CPtrF472MultiFontProperty),
                 typeid(CPtrF472MultiFontDevicePreparationParts),
                 [](CPtrCommonCtl& c, printerkit::CPtrCommonRcmd* rcmd) {
                     return dynamic_cast<CPtrF472MultiFontRcmd*>(rcmd) &&
                         dynamic_cast<CPtrF472MultiFontOptions*>(c.OptionsPart()) &&
                         dynamic_cast<CPtrF472MultiFontIO*>(c.PortPart()) &&
                         devcore::FamilyState<CPtrF472MultiFontState>(c.StatePart());
                 },
                 true},
        /* 4 */ {"F172 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF172MultiFontCtl>(); },
                 typeid(CPtrF172MultiFontInstanceFactory), typeid(CPtrF172MultiFontProperty),
                 typeid(CPtrF172MultiFontDevicePreparationParts),
                 [](CPtrCommonCtl& c, printerkit::CPtrCommonRcmd* rcmd) {
                     return dynamic_cast<CPtrF172MultiFontRcmd*>(rcmd) &&
                         dynamic_cast<CPtrF172MultiFontOptions*>(c.OptionsPart()) &&
                         dynamic_cast<CPtrF172MultiFontIO*>(c.PortPart()) &&
                         devcore::FamilyState<CPtrF172MultiFontState>(c.StatePart());
                 },
                 true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = static_cast<OpenControl<CPtrCommonCtl>&>(row.make());
        ASSERT_TRUE(c.m_factory && c.m_property && c.m_preparationParts && c.m_text && c.m_rotate && c.m_pageMode);
        EXPECT_EQ(typeid(*c.m_factory), row.factory);
        EXPECT_EQ(typeid(*c.m_property), row.property);
        EXPECT_EQ(typeid(*c.m_preparationParts), row.preparation);
        EXPECT_TRUE(row.familyParts(c, c.m_rcmd));
        EXPECT_EQ(dynamic_cast<CPtrMultiFontTextPart*>(c.m_text) != nullptr, row.multiFontParts);
        EXPECT_EQ(dynamic_cast<CPtrMultiFontRotate*>(c.m_rotate) != nullptr, row.multiFontParts);
        EXPECT_EQ(dynamic_cast<CPtrMultiFontPageMode*>(c.m_pageMode) != nullptr, row.multiFontParts);
    }
    // The options of an empty device name cannot be made: the open fails.
    auto* empty = new OpenControl<CPtrF472MultiFontCtl>(nullptr, &base, &events);
    leaf.reset(empty);
    LONG ext = 0;
    EXPECT_EQ(run([&] { return empty->InitClass(u"", &ext); }), OPOS_E_ILLEGAL);
}

// "OptionDefaultRecFontIndex" chooses the receipt's font within RecLineCharsList (0 beyond it),
// and RecLineChars and RecLineHeight follow the chosen font; absent or -1 it changes nothing.
TEST_F(F472ControlTest, DefaultRecFontIndexByOption)
{
    struct Row {
        const char* what;
        std::optional<DWORD> option;
        const char16_t* lineCharsList;   // the "Rec" override, null: the station's own
        LONG fontIndex;                  // -1: unchanged
    };
    const Row rows[] = {
        /* 0 */ {"absent", std::nullopt, nullptr, -1},
        /* 1 */ {"-1", 0xFFFFFFFFu, nullptr, -1},
        /* 2 */ {"1 of two", 1u, u"32,38", 1},
        /* 3 */ {"2 of two: 0", 2u, u"32,38", 0},
        /* 4 */ {"3 of four", 3u, u"32,38,42,48", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.option) setDword(kDeviceKey, u"OptionDefaultRecFontIndex", *row.option);
        if (row.lineCharsList) {
            setDword(kDeviceKey, u"Custom", 1);
            setString(kDeviceKey, u"RecLineCharsList", row.lineCharsList);
        }
        auto& c = build<CPtrF472AnkCtl>();
        c.m_property->SetPropertyNumber(stid::FontIndex, 2, 0, 1);
        const LONG before = receipt(stid::FontIndex);
        c.ApplyDefaultOptions();
        if (row.fontIndex == -1) {
            EXPECT_EQ(receipt(stid::FontIndex), before);
            continue;
        }
        EXPECT_EQ(receipt(stid::FontIndex), row.fontIndex);
        const std::string list = plat::encode(CP_ACP, c.m_property->GetPropertyString(1008003, 0, 0));
        std::vector<LONG> numbers;
        for (size_t at = 0; at < list.size();) {
            numbers.push_back(std::stol(list.substr(at)));
            const size_t comma = list.find(',', at);
            at = comma == std::string::npos ? list.size() : comma + 1;
        }
        const LONG number = std::labs(receipt(stid::FontKind));
        ASSERT_LT(static_cast<size_t>(number), numbers.size());
        EXPECT_EQ(receipt(8016), numbers[static_cast<size_t>(number)]) << "RecLineChars by the font's number";
        EXPECT_EQ(receipt(8017), receipt(stid::FontCellHeight)) << "RecLineHeight the font's height";
    }
}

// The paper index is 0 without asking the printer, and the restart's mark stays for the claim's
// second initialisation.
TEST_F(F472ControlTest, PaperIndexZeroUnasked)
{
    auto& c = build<CPtrF472MultiFontCtl>();
    enable(c);
    LONG index = -5, ext = 1;
    EXPECT_EQ(run([&] { return c.ReadMemorySwitch8(&index, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ext, 1);
    EXPECT_TRUE(fake->writes().empty());
    // The enabling road's preparation reads the same without asking.
    auto* preparation = dynamic_cast<CPtrMobilePreparationParts*>(c.m_preparationParts);
    ASSERT_TRUE(preparation);
    EXPECT_EQ(preparation->Form().paperWidth, mobile::PaperWidthSwitchForm::Fixed);
}

// F472 leaves the paper layout and the mark feed to the common control (700 and 701 106/10006,
// nothing sent; every mark feed 106/10009, another type 106/300001) and keeps the buzzer.
TEST_F(F472ControlTest, LayoutAndMarkFeedAreTheCommonControls)
{
    for (const bool multiFont : {false, true}) {
        SCOPED_TRACE(multiFont);
        CPtrCommonCtl& c = multiFont ? static_cast<CPtrCommonCtl&>(build<CPtrF472MultiFontCtl>())
                                     : static_cast<CPtrCommonCtl&>(build<CPtrF472AnkCtl>());
        enable(c);
        struct Row {
            LONG command, rc, ext;
        };
        for (const Row& r : {Row{700, OPOS_E_ILLEGAL, 10006}, Row{701, OPOS_E_ILLEGAL, 10006}, Row{1000, OPOS_SUCCESS, 0}}) {
            SCOPED_TRACE(r.command);
            fake->clearWrites();
            LONG data = '1', ext = -1;
            BSTR text = SysAllocString(u"51,3000,400,0,0,0,8000");
            EXPECT_EQ(run([&] { return c.DirectIO(r.command, &data, &text, &ext); }), r.rc);
            EXPECT_EQ(ext, r.ext);
            EXPECT_EQ(fake->writes().empty(), r.rc != OPOS_SUCCESS);
            SysFreeString(text);
        }
        for (const Row& r : {Row{1, OPOS_E_ILLEGAL, 10009}, Row{8, OPOS_E_ILLEGAL, 10009}, Row{3, OPOS_E_ILLEGAL, 300001}}) {
            SCOPED_TRACE(r.command);
            LONG ext = -1;
            EXPECT_EQ(run([&] { return c.MarkFeed(r.command, &ext); }), r.rc);
            EXPECT_EQ(ext, r.ext);
        }
        dropControl();
    }
}

// The multi-font editions take "OptionDefaultCharacterSet" as the receipt font's code page at
// open; F472 itself does not.
TEST_F(F472ControlTest, EditionsApplyTheDefaultCharacterSet)
{
    setDword(kDeviceKey, u"OptionDefaultCharacterSet", 949);
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        bool taken;
    };
    const Row rows[] = {
        /* 0 */ {"F172 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF172MultiFontCtl>(); }, true},
        /* 1 */ {"F472 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF472MultiFontCtl>(); }, true},
        /* 2 */ {"F472", [&]() -> CPtrCommonCtl& { return build<CPtrF472AnkCtl>(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrCommonCtl& c = row.make();
        const std::string before = doubleByteCell();
        c.ApplyDefaultOptions();
        EXPECT_EQ(doubleByteCell() != before, row.taken) << before << " then " << doubleByteCell();
    }
}

// The multi-font F172 feeds to the next top of form as F172 does: the mark position asked first
// (ESC = 1, FS ( L 0x30 0x30), a blocked form 106/10010, no answer 106/10007.
TEST_F(F472ControlTest, F172EditionChecksTheMarkPositionFirst)
{
    auto& c = build<CPtrF172MultiFontCtl>();
    enable(c);
    c.GetProperty()->SetPropertyNumber(stid::PaperLayoutCode, 51, 0, 1);   // marks
    c.GetProperty()->SetPropertyNumber(8554, 8, 0, 1);
    const std::string request = std::string("\x1B\x3D\x01", 3) + std::string("\x1C\x28\x4C\x02\x00\x30\x30", 7);
    const std::string feed("\x1C\x28\x4C\x02\x00\x43\x31", 7);
    struct Row {
        const char* what;
        std::optional<std::string> reply;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {"at a top of form", std::string("7" "8" "\x40\x40\0", 5), OPOS_SUCCESS, 0},
        /* 1 */ {"the next form blocked", std::string("7" "8" "\x40\x42\0", 5), OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        /* 2 */ {"no answer", std::nullopt, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->clearWrites();
        if (row.reply) fake->script(request, *row.reply);
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.MarkFeed(8, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        const std::string all = allWrites();
        EXPECT_NE(all.find(request), std::string::npos);
        EXPECT_EQ(all.find(feed) != std::string::npos, row.rc == OPOS_SUCCESS);
    }
}

}   // namespace

}   // namespace posprinter2::testing
