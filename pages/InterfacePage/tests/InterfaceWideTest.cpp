// The interface-wide settings without windows: their words both ways, the main interface and
// interface selection choices a printer offers, the reads and writes of the selection and of
// tethering, and the customize values and memory switch a write sends.
#include "pages/InterfacePage/InterfaceWide.h"
#include "pages/common/testing/PageHost.h"

#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace interfacepage;
namespace Key = JSONKey::Setting::Interface;

namespace {

// Model keys by path.
using Models = pagehost::ModelTable;

// A customize value source answered from a map. Get returns 1 for a number it holds and -1 for one
// it lacks, and on -1 it leaves *value alone. A test can so supply the wait time, withhold the
// main interface and see which field keeps its old value.
class Values : public pvtest::CustomizeValueDouble {
public:
    explicit Values(std::vector<std::string>& log) : CustomizeValueDouble(log) {}
    int Get(int number, int* value) override
    {
        auto it = held.find(number);
        if (it == held.end()) return -1;
        *value = it->second;
        return 1;
    }
    std::map<int, int> held;
};

// The lambda holds its own copy of the map, so the reader stays usable after a temporary map
// passed in is gone. A path without an entry gives nullopt, which is not the same as a key held
// with an empty value.
JsonReader mapReader(const std::map<std::string, std::string>& keys)
{
    return [keys](const std::string& path) -> std::optional<std::string> {
        auto it = keys.find(path);
        if (it == keys.end()) return std::nullopt;
        return it->second;
    };
}

// The text is "#" and the last decimal digit, so codes can share one: 2, 32 and 262 give "#2". A
// check has to compare the code along with the text.
std::u16string text(int code) { return u"#" + std::u16string(1, char16_t(u'0' + code % 10)); }

class Settings : public ::testing::Test {
protected:
    // The third source stays null, so the selection is read and written here through the JSON
    // settings of info.
    Settings() : info(log) { select.SetSources(&models, &info, nullptr); }
    std::map<std::string, std::string>& held() { return info.held.values; }
    std::map<std::string, std::string>& request() { return info.request.values; }
    void supportSelection(const char* list)
    {
        models.keys["Interface/InterfaceSelection/Support"] = "1";
        models.keys["Interface/InterfaceSelection/Selection"] = list;
    }
    std::vector<int> choices()
    {
        // The 99 is a leftover that GetChoices has to clear. If it only appended, the 99 would
        // show up in front of the expected codes, also where an empty list is expected.
        std::vector<int> out{99};
        select.GetChoices(out);
        return out;
    }

    // Members are built in the order they are declared, so log has to stand before info, whose
    // constructor takes it. models and info likewise stand before select, which is given their
    // addresses.
    std::vector<std::string> log;
    pvtest::KeyMapDeviceInfo info;
    Models models;
    CInterfaceSelectSetting select;
    CTetheringSetting tethering;
};

}   // namespace

TEST(InterfaceWideTest, WordsBothWays)
{
    // Each row checks two independent conversions: value to text, and read to readValue. Row 1
    // turns 262 into "WiFi" and separately reads "Serial" as 257, so the two halves need not
    // match.
    struct Row {
        const JSONKey::CWordSetting* key;
        const char* path;
        int value;
        const char* text;   // ToText of value
        const char* read;   // FromText of this
        int readValue;
    };
    const Key::MainInterfaceSelect main;
    const Key::InterfaceSwitchWaitTime wait;
    const Key::InterfaceSelect select;
    const Key::USB2LAN::Active usb2lan;
    const Key::USB::NetworkTethering tethering;
    // An unknown word reads as 0, but "UART" reads as -1 for the interface selection, because the
    // word alone does not tell 256 from 512; Read settles that from the printer's unit. Codes
    // without a word give an empty text, except for tethering, where 7 gives "Disable".
    const Row rows[] = {
        /*  0 */ {&main, "Setting/Interface/MainInterfaceSelect", 6, "Ether/WiFi", "Ether/WiFi", 6},
        /*  1 */ {&main, "Setting/Interface/MainInterfaceSelect", 262, "WiFi", "Serial", 257},
        /*  2 */ {&main, "Setting/Interface/MainInterfaceSelect", 3, "", "usb", 0},   // exact words
        /*  3 */ {&wait, "Setting/Interface/InterfaceSwitchWaitTime", 10, "10sec", "60sec", 60},
        /*  4 */ {&wait, "Setting/Interface/InterfaceSwitchWaitTime", 11, "", "11sec", 0},
        /*  5 */ {&select, "Setting/Interface/InterfaceSelect", 127, "AllInterface except BT", "UART", -1},
        /*  6 */ {&select, "Setting/Interface/InterfaceSelect", 512, "UART", "AllInterface", 65},
        /*  7 */ {&select, "Setting/Interface/InterfaceSelect", 64, "", "Auto", 0},
        /*  8 */ {&usb2lan, "Setting/Interface/USB2LAN/Active", 1, "ON", "On", 0},
        /*  9 */ {&usb2lan, "Setting/Interface/USB2LAN/Active", 2, "", "OFF", 0},
        /* 10 */ {&tethering, "Setting/Interface/USB/NetworkTethering", 3, "Windows", "Android", 2},
        /* 11 */ {&tethering, "Setting/Interface/USB/NetworkTethering", 7, "Disable", "Linux", 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        std::string path, out;
        r.key->GetKeyPath(path);
        EXPECT_EQ(path, r.path) << "row " << i;
        r.key->ToText(r.value, out);
        EXPECT_EQ(out, r.text) << "row " << i;
        EXPECT_EQ(r.key->FromText(r.read), r.readValue) << "row " << i;
    }
    std::string d;
    main.GetDefaultText(d);
    EXPECT_EQ(d, "AutoInterface");
    // d still holds "AutoInterface" here, so the empty result shows that GetDefaultText overwrites
    // the string even when the key has no default.
    wait.GetDefaultText(d);
    EXPECT_EQ(d, "");
}

TEST(InterfaceWideTest, CodeListsSkipWhatIsNoNumber)
{
    EXPECT_EQ(CodeList("0,2,6,257,32"), (std::vector<int>{0, 2, 6, 257, 32}));
    EXPECT_EQ(CodeList(""), std::vector<int>{});
    // The empty part, "x" and "4a" are dropped whole; "4a" does not count as 4. The sign in "-1"
    // and the blank before 3 are accepted, which leaves 1, -1 and 3.
    EXPECT_EQ(CodeList("1,,x,4a,-1, 3"), (std::vector<int>{1, -1, 3}));
}

TEST(InterfaceWideTest, MainInterfaceOffersByThePrintersInterfaces)
{
    // Codes 0 and 32 are offered with no key at all. In these rows 1 comes with a serial or
    // Bluetooth UIB, 2 with USB, 3 with Ethernet, 6 with Ethernet or Wi-Fi, 262 with Wi-Fi and 8
    // with USB-PD. Codes 4 and 257 come from the UIB's value or from a Bluetooth or Serial key of
    // their own. For 259 the EXUSB key must hold "EXUSB"; row 4 holds "USB" and gets nothing more.
    struct Row {
        std::map<std::string, std::string> spec;   // under PrinterSpec/Interface/
        std::vector<int> offered;                  // of 0 1 2 3 4 6 8 32 257 259 262 5
    } rows[] = {
        /* 0 */ {{}, {0, 32}},
        /* 1 */ {{{"UIB", "Serial"}, {"USB", "x"}, {"Ethernet", "x"}}, {0, 1, 2, 3, 6, 32, 257}},
        /* 2 */ {{{"UIB", "Bluetooth"}, {"Wi-Fi", "x"}, {"USB-PD", "x"}}, {0, 1, 4, 6, 8, 32, 262}},
        /* 3 */ {{{"Bluetooth", "x"}, {"Serial", "x"}, {"EXUSB", "EXUSB"}}, {0, 4, 32, 257, 259}},
        /* 4 */ {{{"EXUSB", "USB"}}, {0, 32}},
    };
    // The order of this list is the order of the offered codes, and the vectors are compared in
    // order. The final 5 is a code that no row offers.
    const std::vector<int> all{0, 1, 2, 3, 4, 6, 8, 32, 257, 259, 262, 5};
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::map<std::string, std::string> keys;
        for (const auto& [k, v] : rows[i].spec) keys["PrinterSpec/Interface/" + k] = v;
        std::vector<int> offered;
        for (int code : all)
            if (MainInterfaceOffered(code, mapReader(keys))) offered.push_back(code);
        EXPECT_EQ(offered, rows[i].offered) << "row " << i;
    }
}

TEST(InterfaceWideTest, AMissingTextEndsTheMainListAndSkipsOnlyItsSelectionCode)
{
    const auto reader =
        mapReader({{"PrinterSpec/Interface/USB", "x"}, {"PrinterSpec/Interface/Ethernet", "x"}});
    // 3 is offered (Ethernet) but has no text; 1 is not offered and is passed over.
    const auto textOf = [](int code) { return code == 3 ? std::u16string() : text(code); };
    // Code 0 becomes "#0", 1 is passed over, 2 becomes "#2", and the empty text of 3 ends the
    // list. Codes 6 and 32 would have texts, but they are not reached.
    const auto main = MainInterfaceItems({0, 1, 2, 3, 6, 32}, reader, textOf);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0], (std::pair<std::u16string, int>{u"#0", 0}));
    EXPECT_EQ(main[1], (std::pair<std::u16string, int>{u"#2", 2}));
    // The same empty text for 3 costs only that entry here: the list goes on and 32 follows as
    // "#2".
    const auto selection = InterfaceSelectItems({0, 3, 32}, textOf);
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[1], (std::pair<std::u16string, int>{u"#2", 32}));
}

TEST_F(Settings, SelectionChoices)
{
    // list is what the model table names, and the printer's keys and the model then narrow it. Row
    // 0 loses 127, 256 and 512 for want of a Bluetooth or serial unit, and -1 and 7 as well. Rows
    // 2 and 3 show that a Bluetooth key or a Bluetooth UIB admits 127 and 256. Row 5 has the
    // serial UIB of row 4 but another model and no EXUSB key, and 512 is not offered.
    struct Row {
        const char* list;
        std::map<std::string, std::string> keys;
        const char* model;
        std::vector<int> choices;
    } rows[] = {
        /* 0 */ {"0,1,2,32,65,3,127,256,512,-1,7", {}, "RC-80T", {0, 1, 2, 32, 65}},
        // "AllInterface except BT" without Bluetooth only while it is the printer's value.
        /* 1 */
        {"32,127", {{"Setting/Interface/InterfaceSelect", "AllInterface except BT"}}, "RC-80T", {32, 127}},
        /* 2 */ {"127,256", {{"PrinterSpec/Interface/Bluetooth", "x"}}, "RC-80T", {127, 256}},
        /* 3 */ {"127,256,512", {{"PrinterSpec/Interface/UIB", "Bluetooth"}}, "QV-q72", {127, 256}},
        /* 4 */
        {"512,3",
         {{"PrinterSpec/Interface/UIB", "Serial"}, {"PrinterSpec/Interface/EXUSB", "EXUSB"}},
         "QV-q72",
         {512, 3}},
        /* 5 */ {"512", {{"PrinterSpec/Interface/UIB", "Serial"}}, "RC-80T", {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        supportSelection(rows[i].list);
        models.keys["ModelName"] = rows[i].model;
        // Assigning the whole map also removes the previous row's keys, so row 1's "AllInterface
        // except BT" cannot admit 127 in a later row.
        held() = rows[i].keys;
        EXPECT_EQ(choices(), rows[i].choices) << "row " << i;
    }
    // The list from the last row is still in the model table; the support key alone empties the
    // choices.
    models.keys["Interface/InterfaceSelection/Support"] = "0";
    EXPECT_EQ(choices(), std::vector<int>{});
}

TEST_F(Settings, SelectionReadAndWrite)
{
    // "UART" is one word for two codes, and the unit decides: Serial gives 512, Bluetooth gives
    // 256. Both are written back as the same word.
    struct Row {
        const char* text;
        const char* unit;   // PrinterSpec/Interface/UIB, null: none
        int result;
        int value;   // current afterwards
        const char* written;
    } rows[] = {
        /* 0 */ {"AllInterface", nullptr, 1, 65, "AllInterface"},
        /* 1 */ {"UART", "Serial", 1, 512, "UART"},
        /* 2 */ {"UART", "Bluetooth", 1, 256, "UART"},
        // Neither serial nor Bluetooth: not read, the value stays.
        /* 3 */ {"UART", "USB", wide::NotSupported, 7, "UIB"},
        /* 4 */ {nullptr, nullptr, -5003, 7, "UIB"},
    };
    // The list holds only 0, yet 65, 256 and 512 are read and written below. The list limits the
    // choices offered, not Read or Write.
    supportSelection("0");
    for (size_t i = 0; i < std::size(rows); ++i) {
        held().clear();
        if (rows[i].text) held()["Setting/Interface/InterfaceSelect"] = rows[i].text;
        if (rows[i].unit) held()["PrinterSpec/Interface/UIB"] = rows[i].unit;
        // 7 is no row's read result, so finding it afterwards in both fields proves that a failed
        // read changed neither.
        select.m_nCurrent = select.m_nSaved = 7;
        int value = -2;
        EXPECT_EQ(select.Read(&value), rows[i].result) << "row " << i;
        EXPECT_EQ(select.m_nCurrent, rows[i].value) << "row " << i;
        EXPECT_EQ(select.m_nSaved, rows[i].value) << "row " << i;
        if (rows[i].result == 1) {
            EXPECT_EQ(value, rows[i].value) << "row " << i;
        }
        // After a failed read the current value is set to 0, which is written as "UIB". The other
        // rows write with current equal to saved, so Write sends the value even without a change.
        if (rows[i].value == 7) select.m_nCurrent = 0;
        // Rows 1 and 2 expect the same word, so an uncleared request could let row 2 pass on what
        // row 1 wrote.
        request().clear();
        EXPECT_EQ(select.Write(1), 1) << "row " << i;
        EXPECT_EQ(request()["Setting/Interface/InterfaceSelect"], rows[i].written) << "row " << i;
    }
    // The customize value sends the low byte of the code.
    select.m_nCurrent = 512;
    EXPECT_EQ(select.ValueItem().id, 10);
    // 512 is 0x200, whose low byte is 0, while 65 is 0x41 and goes through whole.
    EXPECT_EQ(select.ValueItem().value, 0);
    select.m_nCurrent = 65;
    EXPECT_EQ(select.ValueItem().value, 65);

    // A write the request refuses stays a change.
    info.request.readOnly = true;
    select.m_nCurrent = 32;
    select.m_nSaved = 65;
    EXPECT_NE(select.Write(1), 1);
    // saved has to stay at 65 while current is 32, since the difference between the two is what
    // marks the setting as still to be written.
    EXPECT_EQ(select.m_nSaved, 65);

    models.keys.erase("Interface/InterfaceSelection/Support");
    EXPECT_EQ(select.Read(nullptr), wide::NotSupported);
    EXPECT_EQ(select.Write(1), wide::NotSupported);
}

TEST_F(Settings, TetheringByEitherKey)
{
    // flag tells which key was found: 0 for USB2LAN/Active, 1 for USB/NetworkTethering. It also
    // decides the words: 1 is read from "ON" in row 1 and from "iOS" in row 3. path and text are
    // null where no write is expected.
    struct Row {
        std::map<std::string, std::string> keys;
        bool supported;
        int value;
        int flag;
        int written;   // current before the write
        const char* path;
        const char* text;
    } rows[] = {
        /* 0 */ {{}, false, 0, 0, 0, nullptr, nullptr},
        /* 1 */
        {{{"Setting/Interface/USB2LAN/Active", "ON"}},
         true,
         1,
         0,
         0,
         "Setting/Interface/USB2LAN/Active",
         "OFF"},
        /* 2 */
        {{{"Setting/Interface/USB/NetworkTethering", "Android"}},
         true,
         2,
         1,
         5,
         "Setting/Interface/USB/NetworkTethering",
         "Disable"},
        // Both keys: the tethering key is used.
        /* 3 */
        {{{"Setting/Interface/USB2LAN/Active", "ON"}, {"Setting/Interface/USB/NetworkTethering", "iOS"}},
         true,
         1,
         1,
         3,
         "Setting/Interface/USB/NetworkTethering",
         "Windows"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A new setting for each row keeps the key flag and values found in one row out of the
        // next.
        CTetheringSetting t;
        t.SetSources(&info, nullptr);
        held() = rows[i].keys;
        EXPECT_EQ(t.IsSupported(), rows[i].supported) << "row " << i;
        int value = -2;
        EXPECT_EQ(t.Read(&value), rows[i].supported ? 1 : wide::NotSupported) << "row " << i;
        if (!rows[i].supported) {
            EXPECT_EQ(t.Write(1), wide::NotSupported) << "row " << i;
            continue;
        }
        EXPECT_EQ(value, rows[i].value) << "row " << i;
        EXPECT_EQ(t.m_nSaved, rows[i].value) << "row " << i;
        EXPECT_EQ(t.m_nKeyFlag, rows[i].flag) << "row " << i;
        t.m_nCurrent = rows[i].written;
        request().clear();
        EXPECT_EQ(t.Write(0), 1) << "row " << i;
        // The text is looked up in the values the printer holds, whereas the selection test finds
        // its text in the request.
        EXPECT_EQ(held()[rows[i].path], rows[i].text) << "row " << i;
        EXPECT_EQ(t.m_nSaved, rows[i].written) << "row " << i;
    }
    CTetheringSetting none;
    EXPECT_FALSE(none.IsSupported());

    // Memory switch 5: position 8 the value, the others kept.
    tethering.m_nCurrent = 1;
    // The record depends on the current value alone: this object was never given any sources. bits
    // counts from 0, so position 8 is bits[7].
    const MemorySwitchRecord r = tethering.SwitchRecord();
    EXPECT_EQ(r.number, 5);
    for (int p = 0; p < 7; ++p) EXPECT_EQ(r.bits[p], kSwitchKeep) << p;
    EXPECT_EQ(r.bits[7], kSwitchOn);
}

TEST_F(Settings, MainInterfaceAndWaitTimeReadFromJsonOrCustomizeValues)
{
    InterfaceBlock block{};
    block.switchWaitTime = 1;
    // 9 is a marker that shows whether a failed read touches the main interface.
    block.mainInterface = 9;
    held() = {{"Setting/Interface/InterfaceSwitchWaitTime", "60sec"}};
    // The wait time is read and stored first, so the block can be half updated when the call
    // fails: 60 is in place while the main interface keeps 9. The caller gets the second read's
    // result only.
    EXPECT_EQ(ReadMainInterface(&info, nullptr, block), -5003);   // the main interface's read
    EXPECT_EQ(block.switchWaitTime, 60);
    EXPECT_EQ(block.mainInterface, 9);
    held()["Setting/Interface/MainInterfaceSelect"] = "WiFi";
    EXPECT_EQ(ReadMainInterface(&info, nullptr, block), 1);
    EXPECT_EQ(block.mainInterface, 262);

    Values values(log);
    // Number 20 is the wait time and 21 the main interface. With 21 missing, the -1 of Values::Get
    // is handed on and 262 stays from the JSON read.
    values.held = {{20, 5}};
    EXPECT_EQ(ReadMainInterface(nullptr, &values, block), -1);
    EXPECT_EQ(block.switchWaitTime, 5);
    EXPECT_EQ(block.mainInterface, 262);
    values.held[21] = 257;
    EXPECT_EQ(ReadMainInterface(nullptr, &values, block), 1);
    EXPECT_EQ(block.mainInterface, 257);

    // The block now holds 5 and 257. Both lists below put the wait time first and the main
    // interface second.
    const auto texts = MainInterfaceJsonTexts(block);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              (std::pair<std::string, std::string>{"Setting/Interface/InterfaceSwitchWaitTime", "5sec"}));
    EXPECT_EQ(texts[1],
              (std::pair<std::string, std::string>{"Setting/Interface/MainInterfaceSelect", "Serial"}));
    const auto items = MainInterfaceValues(block);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 20);
    EXPECT_EQ(items[0].value, 5);
    EXPECT_EQ(items[1].id, 21);
    // 257 is 0x101, so the item carries 1 although the JSON text still says "Serial".
    EXPECT_EQ(items[1].value, 1);   // 257's low byte
}
