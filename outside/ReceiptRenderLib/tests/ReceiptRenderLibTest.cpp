// The renderer through dlopen, as a caller on one thread meets it: what one QVS_WriteCmd takes,
// the callbacks of a receipt in order, ready only from the caller's messages and one at a time,
// the print width, replies, and a renderer without its font description.
#include "outside/ReceiptRenderLib/ReceiptRenderLib.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the callbacks are plain function pointers without a context argument; SetUp
// resets it for each test.
struct Seen {
    std::string events;   // one letter a callback: L line, F feed, C character, R ready, D data
    std::vector<int> bandWidths, bandRows, feeds;
    std::string characters, received;
    long inkedBytes = 0;
    // Set by write() around the library call, so that onReady can tell whether it was called from
    // inside it.
    bool insideWrite = false;
    bool readyInsideWrite = false;
} g_seen;

void onLine(std::int32_t, const void* r)
{
    const auto& l = *static_cast<const QVS_LineRecord*>(r);
    g_seen.events += 'L';
    g_seen.bandWidths.push_back(l.bytesPerRow);
    g_seen.bandRows.push_back(l.rows);
    // Counts the black bytes; the product is taken as long so that it isn't computed in 32 bits.
    for (long i = 0; i < long{l.bytesPerRow} * l.rows; ++i) g_seen.inkedBytes += l.band[i] == 0;
}
void onFeed(std::int32_t, const void* r)
{
    g_seen.events += 'F';
    g_seen.feeds.push_back(static_cast<const QVS_FeedRecord*>(r)->rows);
}
// Writes kind/table/set/character and a space: 'A' under table 2 and set 1 becomes "0/2/1/A ".
void onCharacter(std::int32_t, const void* r)
{
    const auto& c = *static_cast<const QVS_CharacterRecord*>(r);
    g_seen.events += 'C';
    g_seen.characters += std::to_string(c.kind) + "/" + std::to_string(c.codeTable) + "/" +
        std::to_string(c.charSet) + "/" + static_cast<char>(c.code) + " ";
}
void onReady(std::int32_t, const void*)
{
    g_seen.events += 'R';
    // Once true it stays true, so a single early ready is enough to fail the test.
    g_seen.readyInsideWrite = g_seen.readyInsideWrite || g_seen.insideWrite;
}
void onReceived(std::int32_t, const void* r)
{
    const auto& d = *static_cast<const QVS_ReceivedRecord*>(r);
    g_seen.events += 'D';
    g_seen.received.append(reinterpret_cast<const char*>(d.bytes), static_cast<size_t>(d.count));
}

// Reaches the library only through symbols looked up by name, and sets up a font description and
// callbacks before each test.
class ReceiptRenderLibTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        g_seen = Seen{};
        m_module = plat::loadModule(POS_BIN_DIR "/ReceiptRenderLib.so");
        ASSERT_NE(m_module, nullptr);
        m_font = plat::joinPath(plat::machineRoot(), "font_multi.rcx");
        ASSERT_TRUE(outtest::writeText(m_font, "format 1\nface DejaVuSansMono\n"));
        // Ordered by callback index; the null one is QVS_CB_RULE, which the renderer does not
        // fire.
        const QVS_Callback callbacks[QVS_CALLBACKS] = {onLine,      onFeed,  nullptr,
                                                       onCharacter, onReady, onReceived};
        for (int i = 0; i < QVS_CALLBACKS; ++i)
            ASSERT_EQ(fn<decltype(&QVS_SetCallbackFunc)>("QVS_SetCallbackFunc")(i, callbacks[i], 0), 0);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and the module may then be null.
        if (m_module) {
            // Must come before FreeLibrary, as the function and the printer's code live in the
            // module.
            fn<decltype(&QVS_Exit)>("QVS_Exit")();
            FreeLibrary(m_module);
        }
    }
    // Callers take F from the header with decltype, which gives the signature without linking to
    // the function.
    template <typename F> F fn(const char* name) { return plat::symbol<F>(m_module, name); }
    // Model and width go in first because QVS_Start reads both when it makes the printer.
    std::int32_t start(const std::string& font, std::int32_t buffer, std::int32_t width = 576)
    {
        fn<decltype(&QVS_Init)>("QVS_Init")("/x/models/QV-C47");
        fn<decltype(&QVS_SetParameter)>("QVS_SetParameter")(width);
        return fn<decltype(&QVS_Start)>("QVS_Start")(font.c_str(), buffer);
    }
    std::int32_t write(const std::string& bytes)
    {
        // Starts at -1, so a call that leaves the count unwritten can't pass for one that took
        // nothing.
        std::int32_t accepted = -1;
        g_seen.insideWrite = true;
        fn<decltype(&QVS_WriteCmd)>("QVS_WriteCmd")(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                    static_cast<std::int32_t>(bytes.size()), &accepted, 0);
        g_seen.insideWrite = false;
        return accepted;
    }
    // Lets the thread's messages run, as the caller's message loop does.
    void pump()
    {
        MSG msg;
        // PeekMessageW returns at once on an empty queue; the limit of 100 ends the loop even if
        // handlers keep posting.
        for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
    }

    HMODULE m_module = nullptr;
    std::string m_font;
};

TEST_F(ReceiptRenderLibTest, AReceiptComesAsCharactersBandsAndFeedsThenReady)
{
    ASSERT_EQ(start(m_font, 1 << 20), 0);
    // ESC J 10 feeds 10/406 inch, the QV-C47's vertical motion unit: 5 dots.
    const std::string receipt = {0x1B, 't', 2, 0x1B, 'R', 1, 'A', '#', '\n', 0x1B, 'J', 10};
    // All bytes fit the buffer: two commands of three, two characters, the line feed and three for
    // ESC J.
    EXPECT_EQ(write(receipt), 12);
    EXPECT_EQ(g_seen.events, "CCLFF") << "two characters, the line's band and feed, then a feed";
    EXPECT_EQ(g_seen.characters, "0/2/1/A 0/2/1/# ");
    EXPECT_EQ(g_seen.bandWidths, std::vector<int>{576});
    EXPECT_EQ(g_seen.bandRows, std::vector<int>{30});
    // 30 rows for the text line, then the 5 of ESC J, which has no dots and so no band.
    EXPECT_EQ(g_seen.feeds, (std::vector<int>{30, 5}));
    EXPECT_GT(g_seen.inkedBytes, 20);
    pump();
    EXPECT_EQ(g_seen.events, "CCLFFR");
    EXPECT_FALSE(g_seen.readyInsideWrite);
}

TEST_F(ReceiptRenderLibTest, OneWriteTakesAtMostTheBufferAndReadyComesOnceAWhile)
{
    ASSERT_EQ(start(m_font, 4), 0);
    // Takes ABCD; the next write offers the rest and gets EFGH in, again without the line feed.
    EXPECT_EQ(write("ABCDEFGH\n"), 4);
    EXPECT_EQ(write("EFGH\n"), 4);
    EXPECT_EQ(g_seen.events, "") << "the line is not full yet";
    pump();
    EXPECT_EQ(g_seen.events, "R") << "one ready for two writes";
    EXPECT_EQ(write("\n"), 1);
    pump();
    // The first R is from the earlier pump. The line feed then releases all eight characters with
    // one band and feed, and a new ready follows.
    EXPECT_EQ(g_seen.events, "RCCCCCCCCLFR");
    EXPECT_FALSE(g_seen.readyInsideWrite);
}

TEST_F(ReceiptRenderLibTest, WidthRepliesAndAMissingFontDescription)
{
    // The file does not exist, yet the start succeeds: the text keeps its place and only its dots
    // are missing.
    ASSERT_EQ(start(plat::joinPath(plat::machineRoot(), "none.rcx"), 1 << 20, 420), 0);
    write("Hello\n" + std::string("\x1dI\x43", 3));
    EXPECT_EQ(g_seen.bandWidths, std::vector<int>{420});
    EXPECT_EQ(g_seen.inkedBytes, 0) << "no font description: the characters print no dots";
    // The length of 8 keeps the closing zero byte, at which a plain literal would end.
    EXPECT_EQ(g_seen.received, std::string("_QV-C47\0", 8)) << "the model is the folder's name";
    // 4 is below the smallest width of 8.
    EXPECT_EQ(fn<decltype(&QVS_SetParameter)>("QVS_SetParameter")(4), QVS_ERR_ARGUMENT);
    // Starts at 7 to show that a refused call still sets the count to zero.
    std::int32_t accepted = 7;
    EXPECT_EQ(fn<decltype(&QVS_WriteCmd)>("QVS_WriteCmd")(nullptr, 3, &accepted, 0), QVS_ERR_ARGUMENT);
    EXPECT_EQ(accepted, 0);
}

}   // namespace
