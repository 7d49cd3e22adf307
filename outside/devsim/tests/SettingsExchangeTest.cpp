// The printer side of the settings exchange (GS ( y) and the maintenance counters (GS g), fed
// byte by byte the way a host sends them.
#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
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

// The salted envelope of a password, in base64, as the pages send it.
std::string sealedPassword(const std::string& password, const std::string& phrase)
{
    const unsigned char salt[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    unsigned char key[32], iv[16];
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt, reinterpret_cast<const unsigned char*>(phrase.data()),
                   int(phrase.size()), 1, key, iv);
    std::string env = "Salted__" + std::string(reinterpret_cast<const char*>(salt), 8);
    std::string cipher(password.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n1,
                      reinterpret_cast<const unsigned char*>(password.data()), int(password.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    env += cipher.substr(0, size_t(n1 + n2));
    std::string b64(env.size() * 2, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                  reinterpret_cast<const unsigned char*>(env.data()), int(env.size()));
    b64.resize(size_t(n));
    return b64;
}

TEST_F(Exchange, ApplyWantsTheAdministratorPasswordWhileAsked)
{
    const std::string phrase = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";
    // SHA-256 of "secret".
    const std::string adminId = "2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b";
    struct Row {
        const char* what;
        const char* auth;
        std::string password;   // the request's key; empty: none
        char reply;
    };
    const Row rows[] = {
        /* 0 */ {"not asked, no password", "Disable", "", '0'},
        /* 1 */ {"asked, no password", "Enable", "", 'E'},
        /* 2 */ {"asked, right password", "Enable", sealedPassword("secret", phrase), '0'},
        /* 3 */ {"asked, wrong password", "Enable", sealedPassword("Secret", phrase), 'E'},
        /* 4 */ {"asked, other pass phrase", "Enable", sealedPassword("secret", phrase + "x"), 'E'},
        /* 5 */ {"asked, not base64", "Enable", "%%%%", 'E'},
        /* 6 */ {"not asked, a password", "Disable", sealedPassword("x", phrase), '0'},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        printer->setSetting("Setting/NwDevInfo/PasswordAuth", r.auth);
        printer->setSetting("Setting/NwDevInfo/AdminId", adminId);
        printer->setSetting("Setting/Buzzer/Time", "1");
        std::string tree = R"({"Setting":{"Buzzer":{"Time":"9"})";
        if (!r.password.empty()) tree += R"(,"NwCSAuth":{"Password":")" + r.password + "\"}";
        tree += "}}";
        ask(stage(0, tree));
        EXPECT_EQ(status(command(0x11)), std::string("7y") + r.reply) << "row " << i << ": " << r.what;
        EXPECT_EQ(printer->setting("Setting/Buzzer/Time"), r.reply == '0' ? "9" : "1") << "row " << i;
        EXPECT_FALSE(printer->setting("Setting/NwCSAuth/Password")) << "row " << i << ": never stored";
        EXPECT_EQ(ask(command(0x02)).find("NwCSAuth"), std::string::npos) << "row " << i;
    }
}

// The value of a key in a tree reply ("...\"Key\":\"value\"...").
std::string valueIn(const std::string& tree, const std::string& name)
{
    const std::string head = "\"" + name + "\":\"";
    const size_t at = tree.find(head);
    if (at == std::string::npos) return {};
    const size_t from = at + head.size();
    return tree.substr(from, tree.find('"', from) - from);
}

TEST_F(Exchange, SealedKeysTravelAsEnvelopes)
{
    const std::string phrase = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";
    const char* keyPath = "Setting/WifiCfg/WpaPsk/Key";
    ASSERT_EQ(printer->setting(keyPath), "till-4-shop-floor");
    const std::string first = ask(command(0x02)), second = ask(command(0x02));
    EXPECT_EQ(first.find("till-4-shop-floor"), std::string::npos);
    EXPECT_EQ(valueIn(first, "Key").rfind("U2FsdGVkX1", 0), 0u) << "base64 of \"Salted__\"";
    EXPECT_EQ(valueIn(first.substr(first.find("\"WiFiDirect\"")), "Password").rfind("U2FsdGVkX1", 0), 0u)
        << "the Wi-Fi Direct pass phrase";
    EXPECT_EQ(valueIn(first, "UserId").rfind("U2FsdGVkX1", 0), 0u) << "the IEEE 802.1X user ID";
    EXPECT_EQ(first.find("rc80t-till"), std::string::npos);
    EXPECT_NE(valueIn(first, "Key"), valueIn(second, "Key")) << "a fresh salt every read";
    EXPECT_EQ(valueIn(first, "Ssid"), "ShopFloor") << "other keys stay plain";

    struct Row {
        const char* what;
        std::string sent;
        std::string kept;
    };
    const Row rows[] = {
        /* 0 */ {"an envelope is opened", sealedPassword("new-key-2026", phrase), "new-key-2026"},
        /* 1 */ {"plain text is refused", "plain-key-text", "new-key-2026"},
        /* 2 */ {"another pass phrase is refused", sealedPassword("other-key", phrase + "x"), "new-key-2026"},
        /* 3 */ {"empty stays empty", "", ""},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        printer->setSetting("Setting/Buzzer/Time", "1");
        ask(stage(0,
                  R"({"Setting":{"Buzzer":{"Time":"9"},"WifiCfg":{"WpaPsk":{"Key":")" + r.sent + "\"}}}}"));
        EXPECT_EQ(status(command(0x11)), "7y0") << "row " << i << ": " << r.what;
        EXPECT_EQ(printer->setting(keyPath), r.kept) << "row " << i << ": " << r.what;
        EXPECT_EQ(printer->setting("Setting/Buzzer/Time"), "9")
            << "row " << i << ": the other keys are taken";
    }
    const auto log = printer->commandLog();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         std::string("-- setting ") + keyPath + " refused: not sealed with the pass phrase"),
              2);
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

namespace {

// Hex text to bytes, and a salted envelope opened with the pass phrase (empty when it does not open).
std::string fromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string opened(const std::string& envelope, const std::string& phrase)
{
    if (envelope.size() < 16 || envelope.rfind("Salted__", 0) != 0) return {};
    unsigned char key[32], iv[16];
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), reinterpret_cast<const unsigned char*>(envelope.data() + 8),
                   reinterpret_cast<const unsigned char*>(phrase.data()), int(phrase.size()), 1, key, iv);
    std::string plain(envelope.size(), '\0');
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n1,
                      reinterpret_cast<const unsigned char*>(envelope.data() + 16),
                      int(envelope.size() - 16));
    const bool ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? plain.substr(0, size_t(n1 + n2)) : std::string();
}

}   // namespace

TEST_F(Exchange, TheSupportedPrinterBlockLeavesAsAnEnvelope)
{
    const std::string phrase = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";
    const std::string info = ask(command(0x23));
    const size_t at = info.find("\"SupportPrinterInfo\"");
    ASSERT_NE(at, std::string::npos) << info;
    const std::string reply = ask(command(0x21, R"({"category":"Intelligent","item":"SupportPrinterInfo"})"));
    ASSERT_EQ(reply.substr(0, 3), "7y0");
    const std::string envelope = fromHex(valueIn(reply, "data"));
    const std::string size = valueIn(info.substr(info.rfind('{', at)), "Size");
    EXPECT_EQ(size, std::to_string(envelope.size()));
    const std::string json = opened(envelope, phrase);
    EXPECT_NE(json.find(R"({"Area":"WW","ModelName":"RC-58M"})"), std::string::npos) << json;
    EXPECT_NE(json.find("TALVO KD-Q64"), std::string::npos);
    EXPECT_EQ(reply.find("SupportPrinterList"), std::string::npos) << "never in the clear";
}
