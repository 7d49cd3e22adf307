// What the compact and standard stores' tests share: a device key in the test registry, a store
// opened on device core B's common property object by the Unicode flag, its readings, and a
// receipt that records the code-page writes the multi-font stores hand it.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/CPtrPocketProperty.h"
#include "posprinter2/models/shared/tests/MobileFixture.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace pockettest {

using namespace plat::opos;

constexpr LONG kDeviceLevel = -1;
constexpr LONG kOptionDefaultCharacterSet = 1039;
inline const char16_t kFullInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";

inline const char16_t kPocketKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\QV-q64";
inline const std::u16string kPocketDevice = u"POSPrinter\\QV-q64";

using StoreMaker = std::function<std::unique_ptr<posprinter2::CPtrPocketProperty>(printerkit::CSoProperty*)>;
template <class Store> StoreMaker store()
{
    return [](printerkit::CSoProperty* base) { return std::make_unique<Store>(base); };
}
using StationCheck = std::function<bool(printerkit::CPtrStCommonProperty*)>;
template <class Station> StationCheck isA()
{
    return [](printerkit::CPtrStCommonProperty* s) { return typeid(*s) == typeid(Station); };
}

inline bool listHas(const std::u16string& list, const std::u16string& entry)
{
    return (u"," + list + u",").find(u"," + entry + u",") != std::u16string::npos;
}

// A receipt that keeps the last write of an id with 0x100000 (the current font's metrics) and
// answers the narrow set (0x11000) with the result 7 and the selected paper (0x2000) with the out
// value 5, so a store that asks it shows.
class RecordingReceipt : public printerkit::CPtrStCommonProperty {
public:
    static constexpr LONG kNarrowSetResult = 7, kSelectedPaperOut = 5;
    RecordingReceipt() : CPtrStCommonProperty(0) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override
    {
        if (id == printerkit::stid::NarrowFontSet) {
            if (value) *value = 0;
            return kNarrowSetResult;
        }
        if (id == 0x2000) {
            if (value) *value = kSelectedPaperOut;
            return OPOS_SUCCESS;
        }
        return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    }
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override
    {
        if ((id & printerkit::stid::FontCellWidth) == 0)
            return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
        ++writes;
        last = {id, value, internal, mapMode};
        if (extended) *extended = 0;
        return OPOS_SUCCESS;
    }
    struct Write {
        LONG id, value, internal, mapMode;
    };
    int writes = 0;
    Write last{};
};

// A store of class Store whose receipt records its code-page writes.
template <class Store> class Recorded : public Store {
public:
    using Store::Store;
    RecordingReceipt* Receipt() const { return dynamic_cast<RecordingReceipt*>(this->Station(0)); }

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override
    {
        return std::make_unique<RecordingReceipt>();
    }
};

// A store's model defaults as one row of a table.
struct DefaultsRow {
    const char* name;
    StoreMaker make;
    LONG unicode;
    LONG characterSet, capForApplication, capForParts, capMap, modelId, maintenance;
    const char16_t* list;   // the whole list, or an entry it has
    const char16_t* hasNot;
    bool international;     // the full international list, else none
    StationCheck station;
};

// The Thai line metrics a store reads at a receipt font index.
struct ThaiRow {
    const char* name;
    StoreMaker make;
    LONG fontIndex;
    LONG height, sum, first, last;   // 0x4041E, 0x4041F, 0x40420, 0x40422
};

class PocketStoreTest : public mobiletest::MobileRegistryTest {
protected:
    void SetUp() override
    {
        m_key = kPocketKey;
        MobileRegistryTest::SetUp();
    }
    void TearDown() override
    {
        m_store.reset();
        MobileRegistryTest::TearDown();
    }
    posprinter2::CPtrPocketProperty& open(const StoreMaker& make, LONG unicode = 0)
    {
        m_store = make(&m_relay);
        m_store->SetUnicodeFunction(unicode);
        EXPECT_EQ(m_store->ReadRegistrySettings(kPocketDevice), OPOS_SUCCESS);
        return *m_store;
    }
    LONG num(LONG id, LONG internal = 1) { return m_store->GetPropertyNumber(id, kDeviceLevel, internal); }
    std::u16string text(LONG id) { return m_store->GetPropertyString(id, kDeviceLevel, 1); }
    std::u16string applicationList()
    {
        return m_store->GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0);
    }
    // ServiceObjectVersion as the application reads it while the common object holds `common`.
    LONG version(LONG common)
    {
        m_core.SetNumber(PIDX_ServiceObjectVersion, common);
        return num(PIDX_ServiceObjectVersion, 0);
    }

    // Opens the row's store and checks its defaults, those every compact and standard store shares
    // among them.
    posprinter2::CPtrPocketProperty& expectDefaults(const DefaultsRow& r)
    {
        auto& s = open(r.make, r.unicode);
        EXPECT_EQ(num(PIDXPtr_CharacterSet), r.characterSet);
        EXPECT_EQ(num(PIDXPtr_CapCharacterSet, 0), r.capForApplication);
        EXPECT_EQ(num(PIDXPtr_CapCharacterSet, 1), r.capForParts);
        EXPECT_EQ(num(PIDXPtr_CapMapCharacterSet), r.capMap);
        EXPECT_EQ(num(printerkit::pid::ModelId), r.modelId);
        EXPECT_EQ(num(printerkit::pid::MultiByteCommands), r.maintenance);
        EXPECT_EQ(num(printerkit::pid::LineStartForm), 0);
        EXPECT_EQ(num(printerkit::pid::NvGraphics), 0x40000);
        EXPECT_EQ(m_core.GetNumber(PIDX_CapCompareFirmwareVersion), 1);
        EXPECT_EQ(m_core.GetNumber(PIDX_CapUpdateFirmware), 1);
        const std::u16string list = applicationList();
        if (r.list == std::u16string(u"437"))
            EXPECT_EQ(list, u"437");
        else
            EXPECT_TRUE(listHas(list, r.list)) << plat::toUtf8(list);
        EXPECT_FALSE(listHas(list, r.hasNot)) << plat::toUtf8(list);
        EXPECT_EQ(text(printerkit::pid::InternationalList), r.international ? kFullInternational : u"");
        printerkit::CPtrStCommonProperty* receipt = s.Station(0);
        EXPECT_TRUE(receipt && r.station(receipt)) << "the receipt's class";
        return s;
    }

    // Opens the row's store, selects the receipt font and reads the metrics (0x40423 none).
    void expectThaiMetrics(const ThaiRow& r)
    {
        auto& s = open(r.make);
        s.SetPropertyNumber(printerkit::stid::FontIndex, r.fontIndex, 0, 1);
        ASSERT_EQ(s.GetPropertyNumber(printerkit::stid::FontIndex, 0, 1), r.fontIndex);
        EXPECT_EQ(s.GetLineAdjustValue(printerkit::stid::ThaiAscent), r.height);
        EXPECT_EQ(s.GetLineAdjustValue(printerkit::stid::ThaiBase), r.sum);
        EXPECT_EQ(s.GetLineAdjustValue(printerkit::stid::ThaiFeed), r.first);
        EXPECT_EQ(s.GetLineAdjustValue(printerkit::stid::ThaiGapB), r.last);
        EXPECT_EQ(s.GetLineAdjustValue(printerkit::stid::EndorseFont), 0);
    }

    // OptionDefaultCharacterSet through a multi-font store of class Store: the receipt's current
    // code page with the caller's raw flag and the store's MapMode; any other station nothing.
    template <class Store> void expectCodePageOnTheReceipt()
    {
        struct Row {
            LONG station, internal, mapMode;
            bool reaches;
        };
        const Row rows[] = {
            /* 0 */ {0, 0, 1, true},
            /* 1 */ {0, 1, 2, true},
            /* 2 */ {1, 0, 1, false},
            /* 3 */ {kDeviceLevel, 1, 1, false},
        };
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& r = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i);
            auto& s = open(store<Recorded<Store>>());
            s.SetPropertyNumber(printerkit::pid::MapMode, r.mapMode, kDeviceLevel, 1);
            RecordingReceipt* receipt = static_cast<Recorded<Store>&>(s).Receipt();
            ASSERT_NE(receipt, nullptr);
            s.SetPropertyNumber(kOptionDefaultCharacterSet, 949, r.station, r.internal);
            ASSERT_EQ(receipt->writes, r.reaches ? 1 : 0);
            if (!r.reaches) continue;
            EXPECT_EQ(receipt->last.id, printerkit::stid::FontCellWidth);
            EXPECT_EQ(receipt->last.value, 949);
            EXPECT_EQ(receipt->last.internal, r.internal);
            EXPECT_EQ(receipt->last.mapMode, r.mapMode);
        }
    }

    // The same through the store's own receipt: 949 gives the second font 16 x 16 double-byte
    // cells, 932 others.
    template <class Store> void expectCodePageCells()
    {
        auto& s = open(store<Store>());
        ASSERT_NE(s.Station(0), nullptr);
        s.SetPropertyNumber(kOptionDefaultCharacterSet, 949, 0, 0);
        EXPECT_NE(mobiletest::fontText(*s.Station(0), 1).find("/16x16#"), std::string::npos)
            << mobiletest::fontText(*s.Station(0), 1);
        s.SetPropertyNumber(kOptionDefaultCharacterSet, 932, 0, 0);
        EXPECT_EQ(mobiletest::fontText(*s.Station(0), 1).find("/16x16#"), std::string::npos)
            << mobiletest::fontText(*s.Station(0), 1);
    }

    iocoreb::CCommonProperty m_core;
    printerkit::CommonPropertyRelay<iocoreb::CCommonProperty> m_relay{&m_core};
    std::unique_ptr<posprinter2::CPtrPocketProperty> m_store;
};

}   // namespace pockettest
