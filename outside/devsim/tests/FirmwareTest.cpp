// The firmware load (FS ( f) fed the way a host sends it: the printer answers each step, keeps a
// good image and runs its firmware text from the next restart.
#include "outside/devsim/Firmware.h"
#include "outside/devsim/Printer.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 70000 (0x11170) becomes 70 11 01 00. The zero bytes stay in the string because
// they are appended one at a time.
std::string le32(std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The two count bytes cover the function byte and the data, low byte first: a block of 40000 image
// bytes plus its 4 offset bytes gives 40005 (0x9C45), sent as 45 9C. Data beyond 65534 bytes would
// not fit the count, so a larger image has to be split into blocks.
Bytes command(std::uint8_t fn, const std::string& data = {})
{
    size_t k = data.size() + 1;
    std::string all = std::string("\x1C(f") + static_cast<char>(k & 0xFF) + static_cast<char>(k >> 8) +
        static_cast<char>(fn) + data;
    return Bytes(all.begin(), all.end());
}

// The check value of the CRC-32 the printer uses: "123456789" gives 0xCBF43926.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // Without the cast, a byte from 0x80 up could be sign-extended and disturb the upper 24
        // bits where char is signed.
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// A zero byte ends the model name; the firmware text has no terminator and runs to the end of the
// counted data.
Bytes begin(std::uint32_t size, const std::string& model = "RC-80T", const std::string& text = "2.10 TLV")
{
    return command(0x01, le32(size) + model + std::string(1, '\0') + text);
}
Bytes block(std::uint32_t offset, const std::string& bytes) { return command(0x02, le32(offset) + bytes); }
Bytes end(std::uint32_t crc) { return command(0x03, le32(crc)); }

class FirmwareLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.restartMs = 100;
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    // Reads byte by byte up to the terminating zero, which is left out of the result. No answer
    // gives an empty string, and bytes after the zero stay queued for the next call.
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
    std::string firmwareText() { return ask({0x1D, 'I', 0x41}); }
    // The clock is declared before the scope that refers to it and before the printer, so it is
    // destroyed after both.
    plat::ManualClock clock;
    plat::ScopedClock useClock{clock};
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(FirmwareLoad, AGoodImageRunsAfterTheRestart)
{
    const std::string image(70000, '\x3C');
    ASSERT_EQ(firmwareText(), "_2.04 TLV");
    EXPECT_EQ(ask(begin(70000)), "7f0");
    EXPECT_EQ(ask(block(0, image.substr(0, 40000))), "7f0");
    // The offset continues where the first block stopped; 40000 + 30000 bytes complete the
    // announced 70000.
    EXPECT_EQ(ask(block(40000, image.substr(40000))), "7f0");
    EXPECT_EQ(ask(end(crc32(image))), "7f0");
    EXPECT_EQ(devsim::firmwareLoads(*printer), 1u);
    EXPECT_EQ(firmwareText(), "_2.04 TLV") << "the old firmware runs until the restart";
    ask(command(0x04));
    EXPECT_EQ(printer->restarts(), 1u);
    // Time moves only by hand here; 150 ms passes the 100 ms restart set in SetUp.
    clock.advance(150);
    EXPECT_EQ(firmwareText(), "_2.10 TLV");
    EXPECT_EQ(printer->setting("PrinterSpec/Product/FirmwareVersion"), "2.10 TLV");
}

TEST_F(FirmwareLoad, AnythingOutOfPlaceDropsTheLoad)
{
    struct Row {
        int line;
        const char* from;
        std::vector<Bytes> steps;   // the last one's answer is checked
        const char* answer;
    };
    const std::string image(100, '\x11');
    // Each row breaks one rule. Row 8 sends 50 of 100 bytes but the whole image's checksum, so
    // only the missing bytes are wrong; row 10 ends with a block that would fit had the load
    // survived.
    const Row rows[] = {
        {1, "README: another model", {begin(100, "RC-58M")}, "7fM"},
        {2, "README: size 0", {begin(0)}, "7fE"},
        {3, "README: above 16 MiB", {begin((16u << 20) + 1)}, "7fE"},
        {4, "README: empty firmware text", {begin(100, "RC-80T", "")}, "7fE"},
        {5, "README: a block without a begin", {block(0, image)}, "7fE"},
        {6, "README: a block out of order", {begin(100), block(1, image.substr(1))}, "7fE"},
        {7, "README: a block beyond the size", {begin(100), block(0, image + "x")}, "7fE"},
        {8,
         "README: an end before the last block",
         {begin(100), block(0, image.substr(50)), end(crc32(image))},
         "7fE"},
        {9, "README: a wrong checksum", {begin(100), block(0, image), end(crc32(image) ^ 1)}, "7fE"},
        {10, "README: a failed step drops the load", {begin(100), block(3, "x"), block(0, image)}, "7fE"},
    };
    for (const Row& r : rows) {
        std::string answer;
        for (const Bytes& b : r.steps) answer = ask(b);
        EXPECT_EQ(answer, r.answer) << "row " << r.line << " (" << r.from << ")";
        // The rows share one printer. Requesting the restart after each makes a wrongly kept image
        // show up as a changed firmware text.
        ask(command(0x04));
        clock.advance(150);
        EXPECT_EQ(firmwareText(), "_2.04 TLV") << "row " << r.line;
    }
    EXPECT_EQ(devsim::firmwareLoads(*printer), 0u);
}

}   // namespace
