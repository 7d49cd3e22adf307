// The compact and standard families' creators and part factories on device core B's double: the
// selection's substring rows and each creator's whole-name table (letter case ignored, the default
// leaf for any other name), and the parts each control gets from its factory.
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/standard/c466/CPtrC466App.h"
#include "posprinter2/models/standard/c466/CPtrC466Ctl.h"
#include "posprinter2/models/standard/c466/CPtrC466InstanceFactory.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontApp.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontInstanceFactory.h"
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1App.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Ctl.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1InstanceFactory.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2App.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Ctl.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2InstanceFactory.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3App.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Ctl.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3InstanceFactory.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontApp.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontCtl.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontInstanceFactory.h"
#include "posprinter2/output/tests/PortFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1IO.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Options.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1PreparationParts.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rcmd.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rotate.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2IO.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Options.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2PreparationParts.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rcmd.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rotate.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3IO.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Options.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3PreparationParts.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rcmd.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rotate.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Text.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket98MltState.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocket98MultiFontState.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontIO.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontOptions.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPreparationParts.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRcmd.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPageMode.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRotate.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontText.h"
#include "posprinter2/models/standard/c466/CPtrC466IO.h"
#include "posprinter2/models/standard/c466/CPtrC466PreparationParts.h"
#include "posprinter2/models/standard/c466/CPtrC466Rcmd.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontIO.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontPageMode.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontPreparationParts.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRotate.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontText.h"
#include "posprinter2/models/standard/c466/CPtrC466Property.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontProperty.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Property.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Property.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Property.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontProperty.h"

#include <functional>
#include <memory>
#include <typeinfo>

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class PocketFactoryTest : public MobileControlFixture {};

TEST_F(PocketFactoryTest, CreatorsByWholeName)
{
    struct Row {
        const char* name;
        const FamilyCreator* selected;   // null: no row of the selection holds the name
        const FamilyCreator& creator;
        const std::type_info& made;
    };
    const Row rows[] = {
        // Pocket2.
        /*  0 */ {"qv-q72m", nullptr, kPocket2Family,
                  typeid(CPtrPocket2MltCtl)},   // the rows are case-sensitive
        /*  1 */ {"QV-Q72M", nullptr, kPocket2Family, typeid(CPtrPocket2MltCtl)},
        /*  2 */ {"QV-q72M ", &kPocket2Family, kPocket2Family, typeid(CPtrPocket2Ctl)},
        /*  3 */ {"QV-q72IIE", &kPocket2Family, kPocket2Family, typeid(CPtrPocket2AnkCtl)},
        /*  4 */ {"QV-q72PM", &kPocket2Family, kPocket2Family, typeid(CPtrPocket2MltCtl)},
        /*  5 */ {"QV-q72MP", &kPocket2Family, kPocket2Family, typeid(CPtrPocket2Ctl)},
        // Pocket1 and its 42-column mode.
        /*  6 */ {"QV-q64", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1AnkCtl)},
        /*  7 */ {"QV-q64IIE_MltIF", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1AnkCtl)},
        /*  8 */ {"QV-q64II-42C", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1Ctl)},
        /*  9 */ {"QV-q64II-42CU", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1Mode42CAnkCtl)},
        /* 10 */ {"QV-q64IIM-42CB", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1Mode42CMltCtl)},
        /* 11 */ {"QV-q64IIMP", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1MltCtl)},
        /* 12 */ {"QV-q64MP", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1MltCtl)},
        /* 13 */ {"QV-q64PM", &kPocket1Family, kPocket1Family, typeid(CPtrPocket1Ctl)},
        // Pocket3 and Pocket98.
        /* 14 */ {"QV-q64III", &kPocket3Family, kPocket3Family, typeid(CPtrPocket3AnkCtl)},
        /* 15 */ {"QV-q64IIIMB", &kPocket3Family, kPocket3Family, typeid(CPtrPocket3MltCtl)},
        /* 16 */ {"QV-q98M", &kPocket3Family, kPocket3Family, typeid(CPtrPocket98MltCtl)},
        /* 17 */ {"QV-q98", &kPocket3Family, kPocket3Family, typeid(CPtrPocket3Ctl)},
        /* 18 */ {"QV-q98MP", &kPocket3Family, kPocket3Family, typeid(CPtrPocket3Ctl)},
        // The multi-font compact family.
        /* 19 */ {"QV-q64III_MltFont", &kPocketMultiFontFamily, kPocketMultiFontFamily,
                  typeid(CPtrPocketMultiFontCtl)},   // alone: the default, not the q64III leaf
        /* 20 */ {"QV-q64III_MltFontE", &kPocketMultiFontFamily, kPocketMultiFontFamily, typeid(CPtrq64IIICtl)},
        /* 21 */ {"QV-q64II_MltFontB", &kPocketMultiFontFamily, kPocketMultiFontFamily, typeid(CPtrPocketMultiFontCtl)},
        /* 22 */ {"qv-q72ii_mltfontu", nullptr, kPocketMultiFontFamily, typeid(CPtrPocket2MultiFontCtl)},
        /* 23 */ {"QV-q72_MltFont", &kPocketMultiFontFamily, kPocketMultiFontFamily, typeid(CPtrPocket2MultiFontCtl)},
        /* 24 */ {"JQ-q64U", &kPocketMultiFontFamily, kPocketMultiFontFamily, typeid(CPtrJ64Ctl)},
        /* 25 */ {"JQ-q64E", &kPocketMultiFontFamily, kPocketMultiFontFamily, typeid(CPtrPocketMultiFontCtl)},
        /* 26 */ {"QV-q98_MltFontB", &kPocketMultiFontFamily, kPocketMultiFontFamily,
                  typeid(CPtrPocket98MultiFontCtl)},
        // C466 and C467MultiFont.
        /* 27 */ {"QV-C46VIB", &kC466Family, kC466Family, typeid(CPtrC466AnkCtl)},
        /* 28 */ {"QV-C46VIIB", &kC466Family, kC466Family, typeid(CPtrC466Ctl)},   // no such Ank name
        /* 29 */ {"qv-c46viipm", nullptr, kC466Family, typeid(CPtrC466MltCtl)},
        /* 30 */ {"QV-C46VIIME_MltIF", &kC466Family, kC466Family, typeid(CPtrC466MltCtl)},
        /* 31 */ {"QV-C46VII_MltFontU", &kC467MultiFontFamily, kC467MultiFontFamily, typeid(CPtrC467MultiFontCtl)},
        /* 32 */ {"RC-80T", nullptr, kC467MultiFontFamily, typeid(CPtrC467MultiFontCtl)},   // any name
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SelectFamily(row.name), row.selected);
        std::unique_ptr<CPtrBaseCtl> made(CreateCtl(row.creator, nullptr, &base, &events, row.name, 0));
        ASSERT_TRUE(made);
        const CPtrBaseCtl& control = *made;
        EXPECT_EQ(typeid(control), row.made);
    }
    std::unique_ptr<CPtrBaseCtl> app(CPtrPocket2App::CreateCtl(nullptr, &base, &events, "QV-q72IIMB", 0));
    EXPECT_TRUE(dynamic_cast<CPtrPocket2MltCtl*>(app.get()));
    app.reset(CPtrPocket1App::CreateCtl(nullptr, &base, &events, "QV-q64II-42CE", 0));
    EXPECT_TRUE(dynamic_cast<CPtrPocket1Mode42CAnkCtl*>(app.get()));
    app.reset(CPtrPocket3App::CreateCtl(nullptr, &base, &events, "QV-q98ME", 0));
    EXPECT_TRUE(dynamic_cast<CPtrPocket98MltCtl*>(app.get()));
    app.reset(CPtrPocketMultiFontApp::CreateCtl(nullptr, &base, &events, "QV-q98_MltFont", 0));
    EXPECT_TRUE(dynamic_cast<CPtrPocket98MultiFontCtl*>(app.get()));
    app.reset(CPtrC466App::CreateCtl(nullptr, &base, &events, "QV-C46VIM", 0));
    EXPECT_TRUE(dynamic_cast<CPtrC466MltCtl*>(app.get()));
    app.reset(CPtrC467MultiFontApp::CreateCtl(nullptr, &base, &events, "QV-C46VII_MltFont", 0));
    EXPECT_TRUE(dynamic_cast<CPtrC467MultiFontCtl*>(app.get()));
}

// Each control's factory and the parts it makes: the family's store, options, builder, port part
// and preparation, the leaves' own stores (and the multilingual ones' preparation), the 42-column
// mode's rotation, Pocket3's text, rotation and page mode, Pocket98's state.
TEST_F(PocketFactoryTest, FactoriesByControl)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        const std::type_info& factory;
        const std::type_info& property;
        const std::type_info& preparation;
        std::function<bool(OpenControl<CPtrCommonCtl>&)> familyParts;
        const std::type_info& rotate;
        bool pocket3Output;   // Pocket3's text and page mode, else the common ones
    };
    using C = OpenControl<CPtrCommonCtl>;
    const auto pocket1 = [](C& c) {
        return dynamic_cast<CPtrPocket1Rcmd*>(c.m_rcmd) &&
            dynamic_cast<CPtrPocket1Options*>(c.OptionsPart()) &&
            dynamic_cast<CPtrPocket1IO*>(c.PortPart()) &&
            !devcore::FamilyState<CPtrPocket98State>(c.StatePart());
    };
    const auto pocket2 = [](C& c) {
        return dynamic_cast<CPtrPocket2Rcmd*>(c.m_rcmd) &&
            dynamic_cast<CPtrPocket2Options*>(c.OptionsPart()) &&
            dynamic_cast<CPtrPocket2IO*>(c.PortPart()) &&
            !devcore::FamilyState<CPtrPocket98State>(c.StatePart());
    };
    const auto pocket3 = [](C& c) {
        return dynamic_cast<CPtrPocket3Rcmd*>(c.m_rcmd) &&
            dynamic_cast<CPtrPocket3Options*>(c.OptionsPart()) &&
            dynamic_cast<CPtrPocket3IO*>(c.PortPart()) &&
            !devcore::FamilyState<CPtrPocket98State>(c.StatePart());
    };
    const Row rows[] = {
        /*  0 */ {"Pocket1", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1Ctl>(); },
                  typeid(CPtrPocket1InstanceFactory), typeid(CPtrPocket1Property),
                  typeid(CPtrPocket1DevicePreparationParts), pocket1, typeid(CPtrRotate), false},
        /*  1 */
        {"Pocket1 Ank", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1AnkCtl>(); },
         typeid(CPtrPocket1AnkInstanceFactory), typeid(CPtrPocket1AnkProperty),
         typeid(CPtrPocket1DevicePreparationParts), pocket1, typeid(CPtrRotate), false},
        /*  2 */
        {"Pocket1 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1MltCtl>(); },
         typeid(CPtrPocket1MltInstanceFactory), typeid(CPtrPocket1MltProperty),
         typeid(CPtrPocket1MltDevicePreparationParts), pocket1, typeid(CPtrRotate), false},
        /*  3 */
        {"Pocket1 Mode42C", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1Mode42CCtl>(); },
         typeid(CPtrPocket1Mode42CInstanceFactory), typeid(CPtrPocket1Mode42CProperty),
         typeid(CPtrPocket1DevicePreparationParts), pocket1, typeid(CPtrPocket1Mode42CRotate), false},
        /*  4 */
        {"Pocket1 Mode42C Ank", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1Mode42CAnkCtl>(); },
         typeid(CPtrPocket1Mode42CAnkInstanceFactory), typeid(CPtrPocket1Mode42CAnkProperty),
         typeid(CPtrPocket1DevicePreparationParts), pocket1, typeid(CPtrPocket1Mode42CRotate), false},
        /*  5 */
        {"Pocket1 Mode42C Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrPocket1Mode42CMltCtl>(); },
         typeid(CPtrPocket1Mode42CMltInstanceFactory), typeid(CPtrPocket1Mode42CMltProperty),
         typeid(CPtrPocket1MltDevicePreparationParts), pocket1, typeid(CPtrPocket1Mode42CRotate), false},
        /*  6 */
        {"Pocket2", [&]() -> CPtrCommonCtl& { return build<CPtrPocket2Ctl>(); },
         typeid(CPtrPocket2InstanceFactory), typeid(CPtrPocket2Property),
         typeid(CPtrPocket2DevicePreparationParts), pocket2, typeid(CPtrPocket2Rotate), false},
        /*  7 */
        {"Pocket2 Ank", [&]() -> CPtrCommonCtl& { return build<CPtrPocket2AnkCtl>(); },
         typeid(CPtrPocket2AnkInstanceFactory), typeid(CPtrPocket2AnkProperty),
         typeid(CPtrPocket2DevicePreparationParts), pocket2, typeid(CPtrPocket2Rotate), false},
        /*  8 */
        {"Pocket2 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrPocket2MltCtl>(); },
         typeid(CPtrPocket2MltInstanceFactory), typeid(CPtrPocket2MltProperty),
         typeid(CPtrPocket2MltDevicePreparationParts), pocket2, typeid(CPtrPocket2Rotate), false},
        /*  9 */
        {"Pocket3", [&]() -> CPtrCommonCtl& { return build<CPtrPocket3Ctl>(); },
         typeid(CPtrPocket3InstanceFactory), typeid(CPtrPocket3Property),
         typeid(CPtrPocket3DevicePreparationParts), pocket3, typeid(CPtrPocket3Rotate), true},
        /* 10 */
        {"Pocket3 Ank", [&]() -> CPtrCommonCtl& { return build<CPtrPocket3AnkCtl>(); },
         typeid(CPtrPocket3AnkInstanceFactory), typeid(CPtrPocket3AnkProperty),
         typeid(CPtrPocket3DevicePreparationParts), pocket3, typeid(CPtrPocket3Rotate), true},
        /* 11 */
        {"Pocket3 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrPocket3MltCtl>(); },
         typeid(CPtrPocket3MltInstanceFactory), typeid(CPtrPocket3MltProperty),
         typeid(CPtrPocket3MltDevicePreparationParts), pocket3, typeid(CPtrPocket3Rotate), true},
        /* 12 */
        {"Pocket98 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrPocket98MltCtl>(); },
         typeid(CPtrPocket98MltInstanceFactory), typeid(CPtrPocket98MltProperty),
         typeid(CPtrPocket98MltDevicePreparationParts),
         [](C& c) {
             return dynamic_cast<CPtrPocket3Rcmd*>(c.m_rcmd) &&
                 dynamic_cast<CPtrPocket3Options*>(c.OptionsPart()) &&
                 dynamic_cast<CPtrPocket3IO*>(c.PortPart()) &&
                 devcore::FamilyState<CPtrPocket98MltState>(c.StatePart());
         },
         typeid(CPtrPocket3Rotate), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = static_cast<C&>(row.make());
        ASSERT_TRUE(c.m_factory && c.m_property && c.m_preparationParts && c.m_text && c.m_rotate &&
                    c.m_pageMode);
        EXPECT_EQ(typeid(*c.m_factory), row.factory);
        EXPECT_EQ(typeid(*c.m_property), row.property);
        EXPECT_EQ(typeid(*c.m_preparationParts), row.preparation);
        EXPECT_TRUE(row.familyParts(c));
        EXPECT_EQ(typeid(*c.m_rotate), row.rotate);
        EXPECT_EQ(typeid(*c.m_text) == typeid(CPtrPocket3Text), row.pocket3Output);
        EXPECT_EQ(typeid(*c.m_pageMode) == typeid(CPtrPocket3PageMode), row.pocket3Output);
        if (!row.pocket3Output) {
            EXPECT_EQ(typeid(*c.m_text), typeid(CPtrServiceText));
            EXPECT_EQ(typeid(*c.m_pageMode), typeid(printerkit::CPtrPageMode));
        }
    }
}

// The multi-font compact and standard controls' factories and the parts they make: the multi-font
// compact family's own parts, its four controls' stores (Pocket2MultiFont's builder, Pocket98MultiFont's
// state and preparation); C466 and its leaves the common options, text, rotation and page mode;
// C467MultiFont its own text, rotation and page mode but the common options.
TEST_F(PocketFactoryTest, MultiFontAndStandardFactoriesByControl)
{
    using C = OpenControl<CPtrCommonCtl>;
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        const std::type_info& factory;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& options;
        const std::type_info& text;
        const std::type_info& io;
        const std::type_info& rotate;
        const std::type_info& pageMode;
        const std::type_info& preparation;
        bool pocket98State;
    };
    const Row rows[] = {
        /* 0 */ {"PocketMultiFont", [&]() -> CPtrCommonCtl& { return build<CPtrPocketMultiFontCtl>(); },
                 typeid(CPtrPocketMultiFontInstanceFactory), typeid(CPtrPocketMultiFontProperty),
                 typeid(CPtrPocketMultiFontRcmd), typeid(CPtrPocketMultiFontOptions), typeid(CPtrPocketMultiFontText),
                 typeid(CPtrPocketMultiFontIO), typeid(CPtrPocketMultiFontRotate), typeid(CPtrPocketMultiFontPageMode),
                 typeid(CPtrPocketMultiFontDevicePreparationParts), false},
        /* 1 */ {"q64III", [&]() -> CPtrCommonCtl& { return build<CPtrq64IIICtl>(); }, typeid(CPtrq64IIIInstanceFactory),
                 typeid(CPtrq64IIIProperty), typeid(CPtrPocketMultiFontRcmd), typeid(CPtrPocketMultiFontOptions),
                 typeid(CPtrPocketMultiFontText), typeid(CPtrPocketMultiFontIO), typeid(CPtrPocketMultiFontRotate),
                 typeid(CPtrPocketMultiFontPageMode), typeid(CPtrPocketMultiFontDevicePreparationParts), false},
        /* 2 */ {"Pocket2MultiFont", [&]() -> CPtrCommonCtl& { return build<CPtrPocket2MultiFontCtl>(); },
                 typeid(CPtrPocket2MultiFontInstanceFactory), typeid(CPtrPocket2MultiFontProperty),
                 typeid(CPtrPocket2MultiFontRcmd), typeid(CPtrPocketMultiFontOptions), typeid(CPtrPocketMultiFontText),
                 typeid(CPtrPocketMultiFontIO), typeid(CPtrPocketMultiFontRotate), typeid(CPtrPocketMultiFontPageMode),
                 typeid(CPtrPocketMultiFontDevicePreparationParts), false},
        /* 3 */ {"J64", [&]() -> CPtrCommonCtl& { return build<CPtrJ64Ctl>(); }, typeid(CPtrJ64InstanceFactory),
                 typeid(CPtrJ64Property), typeid(CPtrPocketMultiFontRcmd), typeid(CPtrPocketMultiFontOptions),
                 typeid(CPtrPocketMultiFontText), typeid(CPtrPocketMultiFontIO), typeid(CPtrPocketMultiFontRotate),
                 typeid(CPtrPocketMultiFontPageMode), typeid(CPtrPocketMultiFontDevicePreparationParts), false},
        /* 4 */ {"Pocket98MultiFont", [&]() -> CPtrCommonCtl& { return build<CPtrPocket98MultiFontCtl>(); },
                 typeid(CPtrPocket98MultiFontInstanceFactory), typeid(CPtrPocket98MultiFontProperty),
                 typeid(CPtrPocketMultiFontRcmd), typeid(CPtrPocketMultiFontOptions), typeid(CPtrPocketMultiFontText),
                 typeid(CPtrPocketMultiFontIO), typeid(CPtrPocketMultiFontRotate), typeid(CPtrPocketMultiFontPageMode),
                 typeid(CPtrPocket98MultiFontDevicePreparationParts), true},
        /* 5 */ {"C466", [&]() -> CPtrCommonCtl& { return build<CPtrC466Ctl>(); }, typeid(CPtrC466InstanceFactory),
                 typeid(CPtrC466Property), typeid(CPtrC466Rcmd), typeid(CPtrOptions), typeid(CPtrServiceText),
                 typeid(CPtrC466IO), typeid(CPtrRotate), typeid(printerkit::CPtrPageMode),
                 typeid(CPtrC466DevicePreparationParts), false},
        /* 6 */ {"C466 Ank", [&]() -> CPtrCommonCtl& { return build<CPtrC466AnkCtl>(); },
                 typeid(CPtrC466AnkInstanceFactory), typeid(CPtrC466AnkProperty), typeid(CPtrC466Rcmd),
                 typeid(CPtrOptions), typeid(CPtrServiceText), typeid(CPtrC466IO), typeid(CPtrRotate),
                 typeid(printerkit::CPtrPageMode), typeid(CPtrC466DevicePreparationParts), false},
        /* 7 */ {"C466 Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrC466MltCtl>(); },
                 typeid(CPtrC466MltInstanceFactory), typeid(CPtrC466MltProperty), typeid(CPtrC466Rcmd),
                 typeid(CPtrOptions), typeid(CPtrServiceText), typeid(CPtrC466IO), typeid(CPtrRotate),
                 typeid(printerkit::CPtrPageMode), typeid(CPtrC466MltDevicePreparationParts), false},
        /* 8 */ {"C467MultiFont", [&]() -> CPtrCommonCtl& { return build<CPtrC467MultiFontCtl>(); },
                 typeid(CPtrC467MultiFontInstanceFactory), typeid(CPtrC467MultiFontProperty),
                 typeid(CPtrC467MultiFontRcmd), typeid(CPtrOptions), typeid(CPtrC467MultiFontText),
                 typeid(CPtrC467MultiFontIO), typeid(CPtrC467MultiFontRotate), typeid(CPtrC467MultiFontPageMode),
                 typeid(CPtrC467MultiFontDevicePreparationParts), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = static_cast<C&>(row.make());
        const printerkit::CPtrOptions* options = c.OptionsPart();
        const printerkit::CPtrIO* io = c.PortPart();
        ASSERT_TRUE(c.m_factory && c.m_property && c.m_rcmd && options && c.m_text && io && c.m_rotate &&
                    c.m_pageMode && c.m_preparationParts);
        EXPECT_EQ(typeid(*c.m_factory), row.factory);
        EXPECT_EQ(typeid(*c.m_property), row.property);
        EXPECT_EQ(typeid(*c.m_rcmd), row.rcmd);
        EXPECT_EQ(typeid(*options), row.options);
        EXPECT_EQ(typeid(*c.m_text), row.text);
        EXPECT_EQ(typeid(*io), row.io);
        EXPECT_EQ(typeid(*c.m_rotate), row.rotate);
        EXPECT_EQ(typeid(*c.m_pageMode), row.pageMode);
        EXPECT_EQ(typeid(*c.m_preparationParts), row.preparation);
        EXPECT_EQ(devcore::FamilyState<CPtrPocket98MultiFontState>(c.StatePart()) != nullptr, row.pocket98State);
    }
}

// The creators a factory overrides check their arguments as the common ones do; releasing nothing
// is harmless.
TEST_F(PocketFactoryTest, CreatorsRefuseMissingArgumentsAndReleasersTakeNull)
{
    CPtrPocket98MltInstanceFactory f;
    CPtrBaseProperty* none = nullptr;
    EXPECT_EQ(f.CreateProperty(nullptr), nullptr);
    EXPECT_EQ(f.CreateOptions(u"POSPrinter\\B46", &none), nullptr);
    EXPECT_EQ(f.CreateRcmd(&none), nullptr);
    auto& c = build<CPtrPocket98MltCtl>();
    EXPECT_EQ(f.CreateOptions(u"", &c.m_property), nullptr);
    EXPECT_EQ(f.CreateState(&c.m_property, &events, nullptr), nullptr);
    EXPECT_EQ(f.CreateState(&c.m_property, nullptr, &c), nullptr);
    CPtrBaseProperty* noStore = nullptr;
    EXPECT_EQ(f.CreateState(&noStore, &events, &c), nullptr);
    f.ReleaseProperty(nullptr);
    f.ReleaseState(nullptr);
    f.ReleaseDevicePreparationParts(nullptr);
}

// The compact port parts are made without a process-id manager (the port part then books none),
// the standard families' are not; none is made without the journal's store holder.
class PocketFactoryPortTest : public PortFixture {};

TEST_F(PocketFactoryPortTest, PortPartWithoutAProcessIdManager)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonInstanceFactory*()> make;
        const std::type_info& io;
        bool madeWithoutManager;
    };
    const Row rows[] = {
        /* 0 */ {"Pocket1 Mode42C Mlt", [] { return new CPtrPocket1Mode42CMltInstanceFactory; }, typeid(CPtrPocket1IO), true},
        /* 1 */ {"PocketMultiFont", [] { return new CPtrPocketMultiFontInstanceFactory; }, typeid(CPtrPocketMultiFontIO), true},
        /* 2 */ {"Pocket98MultiFont", [] { return new CPtrPocket98MultiFontInstanceFactory; }, typeid(CPtrPocketMultiFontIO), true},
        /* 3 */ {"C466", [] { return new CPtrC466InstanceFactory; }, typeid(CPtrC466IO), false},
        /* 4 */ {"C466 Mlt", [] { return new CPtrC466MltInstanceFactory; }, typeid(CPtrC466IO), false},
        /* 5 */ {"C467MultiFont", [] { return new CPtrC467MultiFontInstanceFactory; }, typeid(CPtrC467MultiFontIO), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CPtrCommonInstanceFactory> f(row.make());
        ::CDeviceProcessIDManager* none = nullptr;
        printerkit::CPtrIO* io =
            f->CreateIO(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store, &none);
        EXPECT_EQ(io != nullptr, row.madeWithoutManager);
        f->ReleaseIO(io);
        io = f->CreateIO(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store, &managerPtr);
        ASSERT_TRUE(io) << "made with a process-id manager";
        EXPECT_EQ(typeid(*io), row.io);
        f->ReleaseIO(io);
        printerkit::IEJPtrStoreAccessPtr* noStore = nullptr;
        EXPECT_EQ(f->CreateIO(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &noStore, &managerPtr),
                  nullptr);
        f->ReleaseIO(nullptr);
    }
}

}   // namespace

}   // namespace posprinter2::testing
