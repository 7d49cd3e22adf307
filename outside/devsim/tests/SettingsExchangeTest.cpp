// The printer side of the settings exchange (GS ( y) and the maintenance counters (GS g), fed
// byte by byte the way a host sends them.
#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes command(std::uint8_t fn, const std::string& data = {})
{
    size_t k = data.size() + 1;
    std::string all = std::string("\x1D(y") + static_cast<char>(k & 0xFF) + static_cast<char>(k >> 8) +
        static_cast<char>(fn) + data;
    return Bytes(all.begin(), all.end());
}

Bytes stage(std::uint32_t offset, const std::string& text)
{
    std::string d;
    for (int i = 0; i < 4; ++i) d += static_cast<char>((offset >> (8 * i)) & 0xFF);
    return command(0x10, d + text);
}

class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.restartMs = 100;
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    // Sends the bytes and returns the reply up to its NUL (empty when none came).
    std::string ask(const Bytes& b)
    {
        printer->receive(b.data(), b.size());
        std::string reply;
        std::uint8_t c = 0;
        while (printer->pending() && printer->transmit(&c, 1, 0) == 1) {
            if (c == 0) break;
            reply += static_cast<char>(c);
        }
        return reply;
    }
    // The head and status letter of the reply.
    std::string status(const Bytes& b) { return ask(b).substr(0, 3); }
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(Exchange, ReadTreeHidesTheExchangesOwnKeys)
{
    devsim::setExchangeBusy(*printer, 1);
    EXPECT_EQ(status(command(0x02)), "7yB");
    std::string tree = ask(command(0x02));
    ASSERT_EQ(tree.rfind("7y0{", 0), 0u) << tree;
    EXPECT_NE(tree.find("\"TypeName\":\"RC-80T Thermal Receipt\""), std::string::npos);
    EXPECT_EQ(tree.find('~'), std::string::npos);
    devsim::setExchangeFormatting(*printer, true);
    EXPECT_EQ(status(command(0x01)), "7yF");
}

TEST_F(Exchange, ApplyTakesSettingsButNotTheIdentity)
{
    struct Row {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::string>> pieces;
        std::string reply;   // its beginning
    };
    const std::string tree =
        R"({"Setting":{"Buzzer":{"Select":"1"}},"PrinterSpec":{"Product":{"SerialNo":"x"}}})";
    const Row rows[] = {
        /* 0 */ {"whole", {{0, tree}}, "7y0{\"applied\":1,"},
        /* 1 */ {"two pieces", {{0, tree.substr(0, 10)}, {10, tree.substr(10)}}, "7y0"},
        /* 2 */ {"piece out of order", {{0, tree.substr(0, 10)}, {11, tree.substr(10)}}, "7yE"},
        /* 3 */ {"not an object", {{0, "[1]"}}, "7yE"},
        /* 4 */ {"trailing bytes", {{0, tree + "x"}}, "7yE"},
    };
    for (const auto& r : rows) {
        for (const auto& [offset, text] : r.pieces) EXPECT_EQ(ask(stage(offset, text)), "") << r.what;
        EXPECT_EQ(ask(command(0x11)).rfind(r.reply, 0), 0u) << r.what;
    }
    EXPECT_EQ(printer->setting("Setting/Buzzer/Select"), "1");
    EXPECT_EQ(printer->setting("PrinterSpec/Product/SerialNo"), "T8A0012345");
}

TEST_F(Exchange, BlockNamesStayPlainNames)
{
    const char* bad[] = {R"({"category":"..","item":"a"})", R"({"category":"a/b","item":"c"})",
                         R"({"category":"Network","item":""})", "{"};
    for (const char* b : bad) EXPECT_EQ(status(command(0x21, b)), "7yE") << b;
    EXPECT_EQ(status(command(0x21, R"({"category":"Network","item":"none"})")), "7yN");
    ask(stage(0, R"({"category":"Network","item":"k","data":"0g"})"));
    EXPECT_EQ(status(command(0x20)), "7yE");
}

TEST_F(Exchange, MaintenanceCounters)
{
    devsim::setMaintenanceCounter(*printer, 22, 500);
    const Bytes get22{0x1D, 'g', 2, 0, 22, 0}, getAll22{0x1D, 'g', 2, 0, 22 + 128, 0},
        reset22{0x1D, 'g', 0, 0, 22, 0};
    EXPECT_EQ(ask(get22), "_500");
    EXPECT_EQ(ask(reset22), "");
    EXPECT_EQ(ask(get22), "_0");
    EXPECT_EQ(ask(getAll22), "_500");
    devsim::setMaintenanceCounter(*printer, 22, 520);
    EXPECT_EQ(ask(get22), "_20");
}

}   // namespace
