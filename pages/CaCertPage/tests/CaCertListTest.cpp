// The CA certificate list against the printer's data and a block store: the slot count, reading
// with the user's marks kept, Import and Delete, the upload and deletion of the batch save, the
// end of a save, and the command builders with their buffer.
#include "pages/CaCertPage/CaCertList.h"
#include "pagekit/tests/PageViewFixture.h"
#include "platform/crypto/tests/TestCertFiles.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace pagekit;
using cacertpage::CCaCertList;
using plat::crypto::CertError;
using pvtest::BlockStore;

std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

class CaCertList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_files = new certtest::TestCertFiles; }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    void read(bool fromFile = false)
    {
        const JsonParserRef data(&printer);
        list.Read(&data, fromFile);
    }
    void status(int n, const std::string& text, const std::string& subject = {})
    {
        printer.values["Setting/CertSts/ServerCert_" + std::to_string(n) + "/Status"] = text;
        printer.values["Setting/CertSts/ServerCert_" + std::to_string(n) + "/Subject"] = subject;
    }
    int state(int row) const { return list.Slots()[std::size_t(row)].status.status; }
    static std::string path(const std::string& name) { return s_files->path(name); }
    static std::string file(const std::string& name) { return asText(s_files->file(name)); }

    static certtest::TestCertFiles* s_files;
    pvtest::MapParser printer;
    CCaCertList list;
    BlockStore store;
};
certtest::TestCertFiles* CaCertList::s_files = nullptr;

TEST_F(CaCertList, ReadingKeepsTheCountAndTheUsersMarks)
{
    struct Row {
        const char* spec;   // nullptr: no key
        std::size_t slots;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"1,5", 5, "five slots"},
        /* 1 */ {nullptr, 10, "no key: ten"},
        /* 2 */ {"1,16", 16, "sixteen"},
    };
    for (const Row& r : rows) {
        CCaCertList fresh;
        pvtest::MapParser data;
        if (r.spec) data.values[servercert::kCountKey] = r.spec;
        const JsonParserRef ref(&data);
        fresh.Read(&ref, false);
        EXPECT_EQ(fresh.Count(), r.slots) << "row " << int(&r - rows) << ": " << r.source;
        EXPECT_EQ(fresh.Slots().back().number, int(r.slots)) << "row " << int(&r - rows);
    }
    EXPECT_EQ(cacertpage::ItemName(3), "ServerCert3Pem");

    printer.values[servercert::kCountKey] = "1,5";
    status(1, "Used", "CN=One");
    status(2, "Unused", "CN=Two");
    status(4, "Used", "CN=Four");
    read();
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(state(0), certslot::InUse);
    EXPECT_EQ(list.Slots()[0].status.subject, "CN=One");
    EXPECT_EQ(state(2), certslot::NoCertificate);
    ASSERT_EQ(list.Import(2, path("ca.pem")), util::Ok);
    list.ToggleDelete(0);
    list.ToggleDelete(3);
    list.Keep();
    // The printer changed meanwhile: the marks stay, other states are the printer's.
    printer.values[servercert::kCountKey] = "1,8";
    status(2, "No Certificate");
    status(4, "No Certificate");
    read();
    ASSERT_EQ(list.Count(), 5u) << "the list keeps its length";
    EXPECT_EQ(state(0), certslot::DeletePending);
    EXPECT_EQ(state(1), certslot::NoCertificate) << "the printer's, not the kept one";
    EXPECT_EQ(state(2), certslot::ImportPending);
    EXPECT_EQ(list.Slots()[2].pageText1, Utf8ToWide(path("ca.pem")));
    EXPECT_EQ(state(3), certslot::NoCertificate) << "nothing left to delete";
    EXPECT_TRUE(list.HasChanges());

    // A settings file's unprefixed keys.
    CCaCertList fromFile;
    pvtest::MapParser fileData;
    fileData.values["Status"] = "Used";
    const JsonParserRef ref(&fileData);
    fromFile.Read(&ref, true);
    ASSERT_EQ(fromFile.Count(), 10u);
    EXPECT_EQ(fromFile.Slots()[9].status.status, certslot::InUse);
    EXPECT_EQ(fromFile.Slots()[9].number, 10);
    CCaCertList none;
    none.Read(nullptr, false);
    EXPECT_EQ(none.Count(), 0u) << "no data: nothing is made";
}

TEST_F(CaCertList, ImportTakesCertificatesOnlyAndDeleteToggles)
{
    status(2, "Used");
    read();
    struct Row {
        const char* file;
        CertError why;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"ca.key", CertError::NotCertificate, "a key is no CA file"},
        /* 1 */ {"plain.p12", CertError::NotCertificate, "nor is PKCS#12"},
        /* 2 */ {"missing.pem", CertError::Empty, "no such file"},
        /* 3 */ {"client.der", CertError::None, "DER"},
        /* 4 */ {"ca.pem", CertError::None, "PEM"},
    };
    for (const Row& r : rows) {
        CertError why = CertError::None;
        const int result = list.Import(0, path(r.file), &why);
        EXPECT_EQ(result, r.why == CertError::None ? util::Ok : util::NoParser) << "row " << int(&r - rows);
        EXPECT_EQ(why, r.why) << "row " << int(&r - rows) << ": " << r.source;
    }
    EXPECT_EQ(state(0), certslot::ImportPending);
    EXPECT_EQ(list.Slots()[0].pageText1, Utf8ToWide(path("ca.pem")));
    EXPECT_EQ(list.Import(10, path("ca.pem")), util::NoParser) << "no such row";

    list.ToggleDelete(0);
    EXPECT_EQ(state(0), certslot::NoCertificate) << "an import withdrawn goes back to the printer's";
    EXPECT_TRUE(list.Slots()[0].pageText1.empty());
    list.ToggleDelete(0);
    EXPECT_EQ(state(0), certslot::NoCertificate) << "nothing to delete";
    list.ToggleDelete(1);
    EXPECT_EQ(state(1), certslot::DeletePending);
    list.ToggleDelete(1);
    EXPECT_EQ(state(1), certslot::InUse);
    EXPECT_FALSE(list.HasChanges());
}

TEST_F(CaCertList, TheBatchSaveStoresDeletesAndEnds)
{
    status(2, "Used");
    status(5, "Unused");
    read();
    ASSERT_EQ(list.Import(0, path("ca.pem")), util::Ok);
    ASSERT_EQ(list.Import(2, path("client.pem")), util::Ok);
    list.ToggleDelete(1);
    list.ToggleDelete(4);
    ASSERT_EQ(list.UploadPending(&store), util::Ok);
    EXPECT_EQ(store.log, (std::vector<std::string>{"set ServerCert1Pem", "set ServerCert3Pem"}));
    EXPECT_EQ(store.plain("ServerCert1Pem"), file("ca.pem")) << "sealed without a password block";
    EXPECT_EQ(store.plain("ServerCert3Pem"), file("client.pem"));
    EXPECT_EQ(state(0), certslot::ImportPending) << "states change when the save ends";

    store.items["ServerCert2Pem"] = {1};
    store.log.clear();
    ASSERT_EQ(list.DeletePending(&store), util::Ok) << "an item already gone counts as deleted";
    EXPECT_EQ(store.log, (std::vector<std::string>{"delete ServerCert2Pem", "delete ServerCert5Pem"}));

    list.FinishBatchSave(0);
    EXPECT_EQ(state(0), certslot::ImportPending) << "a failed save changes nothing";
    list.FinishBatchSave(1);
    EXPECT_EQ(state(0), certslot::InUse);
    EXPECT_EQ(list.Slots()[0].status.statusAsRead, certslot::InUse);
    EXPECT_TRUE(list.Slots()[0].pageText1.empty());
    EXPECT_EQ(state(1), certslot::NoCertificate);
    EXPECT_EQ(state(4), certslot::NoCertificate);
    EXPECT_FALSE(list.HasChanges());

    // A file that no longer reads as certificates sends nothing at all.
    ASSERT_EQ(list.Import(5, path("ca.pem")), util::Ok);
    plat::testing::TempFolder folder("cacert");
    const std::string changing = folder.at("changing.pem");
    std::ofstream(changing) << file("client.pem");
    ASSERT_EQ(list.Import(6, changing), util::Ok);
    std::ofstream(changing, std::ios::trunc) << "not a certificate\n";
    store.log.clear();
    EXPECT_EQ(list.UploadPending(&store), util::NoParser);
    EXPECT_TRUE(store.log.empty());
}

TEST_F(CaCertList, CommandsForASettingsFile)
{
    status(1, "Used");
    status(2, "Unused");
    status(4, "Used");
    read();
    store.items["ServerCert1Pem"] = {};
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(s_files->file("ca.pem"), store.items["ServerCert1Pem"]));
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(s_files->file("client.pem"), store.items["ServerCert2Pem"]));
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(s_files->file("client.pem"), store.items["ServerCert4Pem"]));
    Bytes buffer(1 << 16);
    EXPECT_EQ(list.TakeCommandBytes(buffer.data(), DWORD(buffer.size())), certslot::NothingLeft)
        << "nothing built: -6000";
    EXPECT_EQ(list.TakeCommandBytes(nullptr, 10), util::NoParser);

    // Export: only the slots in use, one a call.
    list.ResetSteps();
    DWORD size = 0;
    ASSERT_EQ(list.BuildNextExportCommand(&store, &size), util::Ok);
    EXPECT_EQ(list.PendingBytes(), size);
    ASSERT_EQ(list.BuildNextExportCommand(&store, &size), util::Ok);
    EXPECT_EQ(list.BuildNextExportCommand(&store, &size), certslot::NothingLeft);
    EXPECT_EQ(list.TakeCommandBytes(buffer.data(), 4), util::NeedsSize) << "kept for a larger buffer";
    ASSERT_EQ(list.TakeCommandBytes(buffer.data(), DWORD(buffer.size())), util::Ok);
    const std::string exported = asText(Bytes(buffer.begin(), buffer.begin() + size));
    EXPECT_EQ(exported.find("UP ServerCert1Pem\n"), 0u);
    EXPECT_NE(exported.find("UP ServerCert4Pem\n"), std::string::npos);
    EXPECT_EQ(exported.find("ServerCert2Pem"), std::string::npos) << "an unused one is not exported";
    EXPECT_EQ(list.PendingBytes(), 0u);

    // Import: the pending files, then -6000.
    ASSERT_EQ(list.Import(6, path("ca.pem")), util::Ok);
    list.ResetSteps();
    ASSERT_EQ(list.BuildNextImportCommand(&store, &size), util::Ok);
    EXPECT_EQ(list.BuildNextImportCommand(&store, &size), certslot::NothingLeft);
    ASSERT_EQ(list.TakeCommandBytes(buffer.data(), DWORD(buffer.size())), util::Ok);
    EXPECT_EQ(asText(Bytes(buffer.begin(), buffer.begin() + 18)), "UP ServerCert7Pem\n");
}

}   // namespace
