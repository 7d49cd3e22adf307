/*
 * Checks which object the host hands out for each interface number, first with a port library
 * bound and then in a file run mode without one. Both tests build a host whose connection part
 * points at the folder of the fake port library, start it, ask through GetInterface and shut it
 * down. The expected values are mostly pointers taken from the host's own parts, so the checks are
 * about identity and not about content.
 */
#include "utility/app/tests/HostFixture.h"

#include "utility/include/IEngineManager.h"
#include "utility/include/IQVComm.h"
#include "utility/portwrap/QVC.h"

namespace {

using namespace apptest;

class BrokerTest : public HostFixture {};

// Stands in the out pointer before each call, so a number that leaves it alone (0, 13, 0xFFFFFFFF)
// can be told from one that writes null.
void* const kUntouched = reinterpret_cast<void*>(0x5A5A);

TEST_F(BrokerTest, InterfaceTypes)
{
    HostParts parts;
    parts.connection = makeConnectionPart(binFolder() + "/tests/fakeport/full");
    m_selection.modalOk = true;
    auto host = makeHost(std::move(parts));
    // Taken before Startup, so row 5 also requires that the start-up keeps this very object.
    IHostAppInfo* appInfo = host->Parts().appInfo.get();
    ASSERT_TRUE(host->Startup({}));
    IRequestApp* broker = host.get();
    const HostParts& p = host->Parts();
    struct Row {
        unsigned type;
        void* expected;
    } rows[] = {
        /*  0 */ {0, kUntouched},
        /*  1 run mode 0 with the library bound */ {1, static_cast<IQVCommEx*>(host->PortLibrary())},
        /*  2 */ {2, static_cast<ICommandLineInfo*>(p.commandLine.get())},
        /*  3 */ {3, static_cast<IMessageBox*>(p.messageBox.get())},
        /*  4 */ {4, static_cast<IEngineManager*>(&host->EngineManager())},
        /*  5 */ {5, static_cast<IAppInfo*>(appInfo)},
        /*  6 */ {6, p.modelInfo.get()},
        /*  7 the same object as 6 */ {7, p.modelInfo.get()},
        /*  8 */ {8, p.dataStore->BrokerFace()},
        /*  9 */ {9, &host->Info().nInterfaceType},
        /* 10 */ {10, static_cast<ILocalizeManager*>(p.localize.get())},
        /* 11 */ {11, p.connection->BrokerFace()},
        /* 12 */ {12, broker},
        /* 13 */ {13, kUntouched},
        /* 14 */ {0xFFFFFFFFu, kUntouched},
    };
    ASSERT_NE(host->PortLibrary(), nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        void* out = kUntouched;
        EXPECT_EQ(broker->GetInterface(r.type, &out), 0);
        EXPECT_EQ(out, r.expected);
        // A null out pointer is accepted for each number in the table, and the answer is still 0.
        EXPECT_EQ(broker->GetInterface(r.type, nullptr), 0);
    }
    EXPECT_EQ(broker->Reserved(), 0);
    host->Shutdown();
}

TEST_F(BrokerTest, FileModeHasNoPortLibrary)
{
    HostParts parts;
    parts.connection = makeConnectionPart(binFolder() + "/tests/fakeport/full");
    auto host = makeHost(std::move(parts));
    ASSERT_TRUE(host->Startup(args({"/mFCERTa.dat"})));
    void* out = kUntouched;
    EXPECT_EQ(host->GetInterface(1, &out), 0);
    // Null is written here, unlike for the unknown numbers, which leave the marker in place.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host->Info().pPortLibrary, nullptr);
    host->Shutdown();
}

}   // namespace
