// The interface settings as hosts meet them: the setting commands' customize values and memory
// switch 5 read back as tree words and the other way round, the DIP switch banks a person sets,
// and the Bluetooth passkey, which is taken but never sent.
#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// GS ( letter, the length, function fn and its data.
Bytes framed(std::uint8_t letter, std::uint8_t fn, const Bytes& data)
{
    const size_t k = data.size() + 1;
    Bytes b(5 + k);
    b[0] = 0x1D;
    b[1] = 0x28;
    b[2] = letter;
    b[3] = static_cast<std::uint8_t>(k & 0xFF);
    b[4] = static_cast<std::uint8_t>(k >> 8);
    b[5] = fn;
    std::copy(data.begin(), data.end(), b.begin() + 6);
    return b;
}

// GS ( E: the setting commands.
Bytes settingCommand(std::uint8_t fn, const Bytes& data) { return framed(0x45, fn, data); }

// GS ( y: the settings exchange.
Bytes exchangeCommand(std::uint8_t fn, const std::string& data = {})
{
    return framed(0x79, fn, Bytes(data.begin(), data.end()));
}

// {"A":{"B":"word"}} for the path "A/B".
std::string nestedJson(std::string path, const std::string& word)
{
    std::string json = "{", close = "}";
    for (size_t at; (at = path.find('/')) != std::string::npos; path.erase(0, at + 1)) {
        json += "\"" + path.substr(0, at) + "\":{";
        close += "}";
    }
    return json + "\"" + path + "\":\"" + word + "\"" + close;
}

class InterfaceSettings : public ::testing::Test {
protected:
    void open(const char* model)
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.restartMs = 100;
        printer = devsim::Printer::create(model, o);
        ASSERT_TRUE(printer);
    }
    // The bytes, then the printer's reply up to its NUL (empty when none came).
    std::string ask(const Bytes& b)
    {
        printer->receive(b.data(), b.size());
        std::string reply;
        std::uint8_t c = 0;
        while (printer->pending() && printer->transmit(&c, 1, 0) == 1 && c != 0)
            reply += static_cast<char>(c);
        return reply;
    }
    // The setting mode around `what`, as a host writes; the restart that follows is waited out.
    void writeInSettingMode(const Bytes& what)
    {
        ask(settingCommand(1, {'I', 'N'}));
        ask(what);
        ask(settingCommand(2, {'O', 'U', 'T'}));
        clock.advance(100);
        ASSERT_TRUE(printer->present());
    }
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    std::unique_ptr<devsim::Printer> printer;
};

}   // namespace

TEST_F(InterfaceSettings, TheSettingCommandsReadBackAsWords)
{
    open("RC80T");
    struct Row {
        std::uint8_t fn;   // 5 a customize value (number, value), 3 a memory switch (number, positions)
        Bytes data;
        const char* path;
        const char* word;
    } rows[] = {
        /*  0 */ {5, {10, 1, 0}, "Setting/Interface/InterfaceSelect", "BuildInUSB"},
        /*  1 */ {5, {10, 65, 0}, "Setting/Interface/InterfaceSelect", "AllInterface"},
        // The UART codes' low byte is UIB's.
        /*  2 */ {5, {10, 0, 0}, "Setting/Interface/InterfaceSelect", "UIB"},
        /*  3 */ {5, {10, 99, 0}, "Setting/Interface/InterfaceSelect", "AutoSelect"},   // no word: as it was
        /*  4 */ {5, {20, 60, 0}, "Setting/Interface/InterfaceSwitchWaitTime", "60sec"},
        /*  5 */ {5, {21, 6, 0}, "Setting/Interface/MainInterfaceSelect", "Ether/WiFi"},
        /*  6 */ {5, {21, 32, 0}, "Setting/Interface/MainInterfaceSelect", "NoMainInterface"},
        /*  7 */ {3, {5, '2', '2', '2', '2', '2', '2', '2', '1'}, "Setting/Interface/USB2LAN/Active", "ON"},
        /*  8 */ {3, {5, '1', '2', '2', '2', '2', '2', '2', '2'}, "Setting/Interface/USB2LAN/Active", "OFF"},
        /*  9 */ {3, {4, '2', '2', '2', '2', '2', '2', '2', '1'}, "Setting/Interface/USB2LAN/Active", "OFF"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        printer->factoryReset();
        writeInSettingMode(settingCommand(rows[i].fn, rows[i].data));
        EXPECT_EQ(printer->setting(rows[i].path), rows[i].word) << "row " << i;
    }
    // A value written in process moves the word too, without a restart.
    printer->factoryReset();
    printer->setCustomizeValue(20, 3);
    EXPECT_EQ(printer->setting("Setting/Interface/InterfaceSwitchWaitTime"), "3sec");
    EXPECT_EQ(printer->restarts(), 0u);
}

TEST_F(InterfaceSettings, WordsReadBackAsTheSettingCommandsValues)
{
    open("RC80T");
    struct Row {
        const char* path;
        const char* word;
        int customizeValue;   // its number, or 0 for memory switch 5
        unsigned value;
    } rows[] = {
        /* 0 */ {"Setting/Interface/InterfaceSelect", "AllInterface except BT", 10, 127},
        /* 1 */ {"Setting/Interface/InterfaceSelect", "UART", 10, 0},
        /* 2 */ {"Setting/Interface/InterfaceSelect", "autoselect", 10, 32},   // not a word: as it was
        /* 3 */ {"Setting/Interface/InterfaceSwitchWaitTime", "10sec", 20, 10},
        /* 4 */ {"Setting/Interface/MainInterfaceSelect", "Serial", 21, 1},
        /* 5 */ {"Setting/Interface/MainInterfaceSelect", "WiFi", 21, 6},
        /* 6 */ {"Setting/Interface/USB2LAN/Active", "ON", 0, 0x80},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        printer->factoryReset();
        printer->setMemorySwitch(5, 0x01);
        // As the hosts that exchange the tree write it: an apply.
        ask(exchangeCommand(0x10, std::string(4, '\0') + nestedJson(rows[i].path, rows[i].word)));
        ASSERT_EQ(ask(exchangeCommand(0x11)).substr(0, 3), "7y0") << "row " << i;
        if (rows[i].customizeValue)
            EXPECT_EQ(printer->customizeValue(rows[i].customizeValue), rows[i].value) << "row " << i;
        else
            EXPECT_EQ(printer->memorySwitch(5), rows[i].value | 0x01) << "row " << i;
        clock.advance(100);
    }
}

TEST_F(InterfaceSettings, DipSwitchesAsAPersonSetsThem)
{
    open("RC80T");
    struct Row {
        int bank;
        std::uint8_t value;
        bool taken;
        const char* text;
    } rows[] = {
        /* 0 */ {1, 0x40, true, "01000000"},   // position 7: the kind-2 serial pane's 4800
        /* 1 */ {2, 0x88, true, "10001000"},
        /* 2 */ {1, 0x00, true, "00000000"},
        /* 3 */ {3, 0x01, false, nullptr},
        /* 4 */ {0, 0x01, false, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(printer->setDipSwitch(rows[i].bank, rows[i].value), rows[i].taken) << "row " << i;
        if (!rows[i].taken) continue;
        EXPECT_EQ(printer->setting("PrinterSpec/Device/DipSwitch" + std::to_string(rows[i].bank)),
                  rows[i].text)
            << "row " << i;
        EXPECT_EQ(printer->dipSwitch(rows[i].bank), rows[i].value) << "row " << i;
    }
    EXPECT_EQ(printer->dipSwitch(3), std::nullopt);
    EXPECT_EQ(printer->restarts(), 0u);   // set while the printer was off

    open("RC58M");   // a model without switches
    EXPECT_FALSE(printer->setDipSwitch(1, 0x40));
    EXPECT_EQ(printer->dipSwitch(1), std::nullopt);
    EXPECT_EQ(printer->setting("PrinterSpec/Device/DipSwitch1"), std::nullopt);
}

TEST_F(InterfaceSettings, ThePasskeyIsTakenButNeverSent)
{
    open("RC58M");
    const std::string tree = ask(exchangeCommand(0x02));
    ASSERT_EQ(tree.rfind("7y0{", 0), 0u) << tree;
    EXPECT_NE(tree.find("\"SecurityLevel\":\"Middle\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Passkey"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("1234"), std::string::npos) << tree;

    ask(exchangeCommand(0x10,
                        std::string(4, '\0') + nestedJson("Setting/Interface/Bluetooth/Passkey", "5A5A")));
    ASSERT_EQ(ask(exchangeCommand(0x11)).substr(0, 3), "7y0");
    EXPECT_EQ(printer->setting("Setting/Interface/Bluetooth/Passkey"), "5A5A");
    clock.advance(100);
    const std::string after = ask(exchangeCommand(0x02));
    ASSERT_EQ(after.rfind("7y0{", 0), 0u);
    EXPECT_EQ(after.find("5A5A"), std::string::npos);
}
