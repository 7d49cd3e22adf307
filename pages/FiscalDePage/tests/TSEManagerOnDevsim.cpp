// The TSE client through the utility's engine manager, its port wrapper and the real-time and
// peripheral engines, against devsim's TSE on loopback: the storage information, the PIN and PUK
// rows, and the export fetched chunk by chunk.
#include "pages/FiscalDePage/TSEManager.h"

#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/devsim/Tse.h"
#include "platform/base/Strings.h"
#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/portwrap/QVC.h"

#include <gtest/gtest.h>

using namespace fiscaldepage;

namespace {

constexpr const char* kUser = "Administrator";
constexpr const char* kPin = "12345";
constexpr const char* kPuk = "123456";
constexpr const char* kKey = "TseKey08";

// The client holds plain pointers to the managers that the engine manager hands out, and the
// engines work on the wrapper's context. The members are therefore declared in the order
// simulator, wrapper, engines, client, and are destroyed the other way round.
class TSEOnDevsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(wrapper.IsLoaded());
        // Factory, folder and context must be in place before the first GetManager, which relies
        // on them to make the managers.
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
        // GetManager fills an untyped pointer, so each cast below must name the interface that
        // belongs to the engine type asked for.
        void* rt = nullptr;
        void* pe = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::RealTimeCommand, &rt), 0);
        ASSERT_EQ(engines.GetManager(enginetype::PeripheralEquipment, &pe), 0);
        tse = std::make_unique<CTSEManager>(static_cast<IRealTimeCmdManager*>(rt),
                                            static_cast<IPeripheralEquipmentManager*>(pe), 1);
    }
    void TearDown() override
    {
        // The client goes first, because its pointers must not outlive the managers released next.
        tse.reset();
        engines.ReleaseManager(enginetype::RealTimeCommand);
        engines.ReleaseManager(enginetype::PeripheralEquipment);
    }
    // Searches each line of the printer's command log for the PIN, the PUK, the key and the new
    // PIN "54321". It is called at the end of a test, when the commands carrying them have been
    // sent.
    void ExpectNoSecretLogged()
    {
        for (const auto& line : sim.printer().commandLog())
            for (const char* secret : {kPin, kPuk, kKey, "54321"})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    enginetest::SimulatedPrinter sim;
    CQVCEx wrapper{POS_BIN_DIR};
    CEngineManager engines;
    std::unique_ptr<CTSEManager> tse;
};

}   // namespace

TEST_F(TSEOnDevsim, StorageInformation)
{
    TSEStorageInfo info;
    ASSERT_EQ(tse->GetStorageInfo(info), 0);
    EXPECT_EQ(info.tseHealth, "PASS");
    EXPECT_FALSE(info.isReplacementNeeded);
    EXPECT_EQ(info.remainingTenYearsDataRetention, 3620);
    // The literals are split after \xBC because a hex escape takes in each hex digit that follows,
    // and the "f" of the next letters would be read as part of it.
    EXPECT_EQ(info.spareBlockHealth,
              "Gut \xE2\x80\x93 gepr\xC3\xBC"
              "ft");
    EXPECT_EQ(info.remainingSpareBlocks, 98);
    EXPECT_EQ(info.remainingEraseCounts, 9000);
    EXPECT_EQ(info.dataIntegrityHealth,
              "Fehlerfrei, Pr\xC3\xBC"
              "fsumme g\xC3\xBCltig");
    EXPECT_EQ(sim.logged("-- TSE GetStorageInfo").size(), 1u);
}

TEST_F(TSEOnDevsim, PinBlockedThenUnblocked)
{
    std::int32_t retries = -1;
    // Each wrong PIN uses up one try: the count goes 2, 1, 0. The code changes from -5 to -6 on
    // the try that leaves none.
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, "99999", kKey, retries), -5);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, "99999", kKey, retries), -5);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, "99999", kKey, retries), -6);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, kPin, kKey, retries), -6);   // blocked
    // A wrong key gives -4 although the PIN is blocked, so the host's hash is judged before the
    // PIN.
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, kPin, "WrongKey", retries), -4);

    // The unblock request carries no hash of its own, so the host has to be authenticated
    // separately before it.
    ASSERT_EQ(tse->AuthenticateHost(kUser, kKey), 0);
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, "000000", "54321", retries), -5);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, kPuk, "54321", retries), 0);
    EXPECT_EQ(tse->DeauthenticateHost(kUser), 0);
    // Unblocking also replaced the PIN, so the login now needs "54321" and not kPin.
    EXPECT_EQ(tse->AuthenticateUserForAdmin(kUser, "54321", kKey, retries), 0);
    EXPECT_EQ(tse->LogOutForAdmin(), 0);
    ExpectNoSecretLogged();
}

TEST_F(TSEOnDevsim, PukUsedUp)
{
    std::int32_t retries = -1;
    ASSERT_EQ(tse->AuthenticateHost(kUser, kKey), 0);
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, "000000", "54321", retries), -5);
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, "000000", "54321", retries), -5);
    // The PUK has three tries as well. The third wrong one gives -7 with a count of 0, and from
    // then on even the right PUK is refused with -7.
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, "000000", "54321", retries), -7);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(tse->UnblockUserForAdmin(kUser, kPuk, "54321", retries), -7);
}

TEST_F(TSEOnDevsim, ArchiveExportFetchedAndFinalized)
{
    // Copied before the export, because finalizing with deletion empties the simulator's records
    // and the expected archive is built from them.
    const auto records = devsim::tseRecords(sim.printer());
    std::int32_t retries = 0, size = 0;
    ASSERT_EQ(tse->AuthenticateUserForAdmin(kUser, kPin, kKey, retries), 0);
    EXPECT_EQ(tse->StartExport(TSEExportRequest{}, size), -9);   // no time set yet
    ASSERT_EQ(tse->UpdateTime(kUser), 0);
    EXPECT_EQ(devsim::tseStatus(sim.printer()).lastTime.back(), 'Z');
    ASSERT_EQ(tse->StartExport(TSEExportRequest{}, size), 0);
    std::string tar;
    // The sink returns true to go on. Chunk borders do not matter, as only the joined bytes are
    // compared.
    const int fetched = FetchExport(*tse, size, [&](const Bytes& chunk) {
        tar.append(chunk.begin(), chunk.end());
        return true;
    });
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(tar, devsim::makeTar(records));
    EXPECT_EQ(static_cast<std::int32_t>(tar.size()), size);
    EXPECT_EQ(devsim::tseRecords(sim.printer()).size(), records.size());   // kept until finalized
    EXPECT_EQ(tse->FinalizeExport(true), 0);
    EXPECT_TRUE(devsim::tseRecords(sim.printer()).empty());
    // The records were deleted by the finalize, so a new export finds no data and gives -10.
    EXPECT_EQ(tse->StartExport(TSEExportRequest{}, size), -10);
    EXPECT_EQ(tse->LogOutForAdmin(), 0);
    ExpectNoSecretLogged();
}

TEST_F(TSEOnDevsim, FailedFetchKeepsRecords)
{
    const auto records = devsim::tseRecords(sim.printer());
    std::int32_t retries = 0, size = 0;
    ASSERT_EQ(tse->AuthenticateUserForAdmin(kUser, kPin, kKey, retries), 0);
    ASSERT_EQ(tse->UpdateTime(kUser), 0);
    TSEExportRequest interval{TSEExportKind::TransactionInterval, "POS-1", 1, 3, "", ""};
    // The size is filled for an archive export only, so it stays 0 here and the fetch runs with a
    // total of 0.
    ASSERT_EQ(tse->StartExport(interval, size), 0);
    // The export has started properly; only the fetching of data is made to fail, and its text
    // maps to -9, which FetchExport passes on.
    devsim::setTseResult(sim.printer(), "GetExportData", "OTHER_ERROR_CURRENTLY_EXPORTING");
    int chunks = 0;
    EXPECT_EQ(FetchExport(*tse, size, [&](const Bytes&) { return ++chunks, true; }), -9);
    EXPECT_EQ(chunks, 0);
    // Finalizing with false ends the export without deleting, so the number of records is
    // unchanged.
    EXPECT_EQ(tse->FinalizeExport(false), 0);
    EXPECT_EQ(devsim::tseRecords(sim.printer()).size(), records.size());
}
