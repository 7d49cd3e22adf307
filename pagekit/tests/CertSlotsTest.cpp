// The certificate slots against a block store: what is sent, in which order, sealed how; what is
// refused before anything is sent; deletions; the command builders and their buffer.
#include "pagekit/CertSlots.h"
#include "pagekit/tests/PageViewFixture.h"
#include "platform/crypto/tests/TestCertFiles.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace pagekit;
using pagekit::Bytes;
using plat::crypto::CertError;
using pvtest::BlockStore;

// Copies by iterators, so zero bytes survive; the PKCS#12 comparison relies on that.
std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Runs a CCertSlotSet against a BlockStore that logs each call and keeps the blocks it receives.
// Tests fill the slots, let the set send, delete or build commands, then compare the log, the
// stored contents and the slot states.
class CertSlots : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_files = new certtest::TestCertFiles; }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static std::string path(const std::string& name) { return s_files->path(name); }
    static std::string file(const std::string& name) { return asText(s_files->file(name)); }

    // The set was constructed with a pointer to the still empty vector. It points to the vector
    // and not to its elements, so resizing here, and assign() in a test, leave it valid.
    void SetUp() override { slots.resize(3); }
    // Puts a slot in the state an import dialog leaves behind: pending, with the file in pageText1
    // and the key file in pageText2. The files aren't checked here, so a test can also choose one
    // that has to be refused.
    void choose(int i, const std::string& name, int kind = certslot::KindPem, const std::string& key = {},
                const std::string& password = {})
    {
        CertEntry& s = slots[std::size_t(i)];
        s.status.status = certslot::ImportPending;
        s.pageValue = kind;
        s.pageText1 = Utf8ToWide(name);
        s.pageText2 = Utf8ToWide(key);
        s.pkcs12Password = password;
    }
    void registered(int a, int b, int c)
    {
        const int v[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            slots[std::size_t(i)].status.status = slots[std::size_t(i)].status.statusAsRead = v[i];
    }
    std::vector<int> states() const
    {
        return {slots[0].status.status, slots[1].status.status, slots[2].status.status};
    }

    static certtest::TestCertFiles* s_files;
    std::vector<CertEntry> slots;
    // Members are initialised in the order of declaration, so `slots` has to stay above the set
    // that takes its address.
    CCertSlotSet set{&slots, CertItemNamesFor("Ipsec")};
    BlockStore store;
};
certtest::TestCertFiles* CertSlots::s_files = nullptr;

TEST_F(CertSlots, ItemNamesOfThePages)
{
    // The position in the list carries the meaning: PKCS#12, own certificate, its key, CA 1, CA 2.
    // The two checks below rely on it with index 2 for the key and index 4 for CA 2. SslTls has
    // "ServerCert" where Ipsec has "ClientCert".
    EXPECT_EQ(
        CertItemNamesFor("Ipsec"),
        (CertItemNames{"OwnCertIpsecClientCertPkcs12", "OwnCertIpsecClientCertPem",
                       "OwnCertIpsecClientCertKeyPem", "OwnCertIpsecCaCert1Pem", "OwnCertIpsecCaCert2Pem"}));
    EXPECT_EQ(CertItemNamesFor("SslTls")[2], "OwnCertSslTlsServerCertKeyPem");
    EXPECT_EQ(CertItemNamesFor("IEEE802dot1X")[4], "OwnCertIEEE802dot1XCaCert2Pem");
}

TEST_F(CertSlots, FilesAreCheckedForTheirRole)
{
    struct Row {
        CertFileRole role;
        const char* file;
        const char* password;
        const char* certFile;
        CertError expected;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {CertFileRole::Certificate, "client.pem", "", "", CertError::None, "PEM certificate"},
        /* 1 */ {CertFileRole::Certificate, "client.der", "", "", CertError::None, "DER certificate"},
        /* 2 */
        {CertFileRole::Certificate, "client.key", "", "", CertError::NotCertificate, "a key as certificate"},
        /* 3 */ {CertFileRole::Certificate, "missing.pem", "", "", CertError::Empty, "no such file"},
        /* 4 */ {CertFileRole::PrivateKey, "client.key", "", "client.pem", CertError::None, "its own key"},
        /* 5 */
        {CertFileRole::PrivateKey, "foreign.key", "", "client.pem", CertError::KeyMismatch, "foreign key"},
        /* 6 */
        {CertFileRole::PrivateKey, "enc.key", "", "client.pem", CertError::EncryptedKey, "encrypted key"},
        /* 7 */ {CertFileRole::Pkcs12, "plain.p12", "hello", "", CertError::None, "PKCS#12"},
        /* 8 */ {CertFileRole::Pkcs12, "legacy.p12", "hello", "", CertError::None, "legacy PKCS#12"},
        /* 9 */ {CertFileRole::Pkcs12, "plain.p12", "wrong", "", CertError::WrongPassword, "wrong password"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        CertError why = CertError::None;
        // An empty certFile has to stay empty: path("") would name something inside the test
        // directory instead of meaning "no certificate". Only the key rows pass one, since a key
        // is compared with its certificate.
        const int r = CheckCertFile(rows[i].role, path(rows[i].file), rows[i].password,
                                    *rows[i].certFile ? path(rows[i].certFile) : std::string(), &why);
        EXPECT_EQ(why, rows[i].expected) << "row " << i << " " << rows[i].why;
        // The return value only separates success from refusal, with NoParser for every refusal in
        // the table; the reason comes through the last argument.
        EXPECT_EQ(r, rows[i].expected == CertError::None ? util::Ok : util::NoParser) << "row " << i;
    }
    // A symbolic link is not followed.
    const std::string link = path("link.pem");
    // The link leads to client.pem, which passes in row 0, so a refusal here can only be due to
    // the link.
    ASSERT_EQ(::symlink(path("client.pem").c_str(), link.c_str()), 0);
    EXPECT_EQ(CheckCertFile(CertFileRole::Certificate, link), util::NoParser);
}

TEST_F(CertSlots, UploadSendsSealedFilesInOrderAndClearsTheChoice)
{
    choose(0, path("client.pem"), certslot::KindPem, path("client.key"));
    choose(1, path("ca.pem"));
    ASSERT_TRUE(set.HasChanges());
    ASSERT_EQ(set.UploadPending(&store), util::Ok);
    // The key goes last, after the CA certificate, although it belongs to slot 0. The order of the
    // slots is therefore not the order of sending.
    EXPECT_EQ(store.log,
              (std::vector<std::string>{"set OwnCertIpsecClientCertPem", "set OwnCertIpsecCaCert1Pem",
                                        "set OwnCertIpsecClientCertKeyPem"}));
    EXPECT_EQ(store.plain("OwnCertIpsecClientCertPem"), file("client.pem"));   // no prefix
    EXPECT_EQ(store.plain("OwnCertIpsecClientCertKeyPem"), file("client.key"));
    EXPECT_EQ(store.plain("OwnCertIpsecCaCert1Pem"), file("ca.pem"));
    // A successful upload moves the pending slots from 3 to 2, and the slot without a file stays
    // at 0.
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 0}));
    EXPECT_FALSE(set.HasChanges());
    EXPECT_TRUE(slots[0].pageText1.empty() && slots[0].pageText2.empty());

    // PKCS#12: the 5-byte password, 27 zero bytes, then the file; the password is gone after.
    choose(0, path("plain.p12"), certslot::KindPkcs12, {}, "hello");
    ASSERT_EQ(set.UploadPending(&store), util::Ok);
    // The password field is always filled up to 32 bytes, here 5 + 27, so the file starts at
    // offset 32 whatever the length of the password.
    EXPECT_EQ(store.plain("OwnCertIpsecClientCertPkcs12"),
              "hello" + std::string(27, '\0') + file("plain.p12"));
    EXPECT_TRUE(slots[0].pkcs12Password.empty());
    EXPECT_EQ(slots[0].status.status, certslot::InUse);
}

TEST_F(CertSlots, AFileThatNoLongerPassesSendsNothing)
{
    struct Row {
        const char* cert;
        int kind;
        const char* key;
        const char* password;
        const char* ca1;
        const char* why;
    };
    // In row 2 the own certificate is good and would be sent first; the empty log shows that all
    // files are checked before the first one goes out. In row 3 the password differs from the
    // right one only in the case of its last letter.
    const Row rows[] = {
        /* 0 */ {"swapped.pem", certslot::KindPem, "", "", "", "certificate replaced by text"},
        /* 1 */ {"client.pem", certslot::KindPem, "foreign.key", "", "", "key no longer belongs"},
        /* 2 */ {"client.pem", certslot::KindPem, "", "", "swapped.pem", "CA file replaced by text"},
        /* 3 */ {"plain.p12", certslot::KindPkcs12, "", "hellO", "", "password does not open it"},
        /* 4 */ {"missing.pem", certslot::KindPem, "", "", "", "file gone"},
    };
    std::ofstream(path("swapped.pem")) << "no longer a certificate\n";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        slots.assign(3, CertEntry{});
        store.log.clear();
        choose(0, path(rows[i].cert), rows[i].kind, *rows[i].key ? path(rows[i].key) : std::string(),
               rows[i].password);
        if (*rows[i].ca1) choose(1, path(rows[i].ca1));
        EXPECT_EQ(set.UploadPending(&store), util::NoParser) << "row " << i << " " << rows[i].why;
        EXPECT_TRUE(store.log.empty()) << "row " << i;
        // The slot stays pending after the refusal, so the user's choice isn't lost.
        EXPECT_EQ(slots[0].status.status, certslot::ImportPending) << "row " << i;
        // The builder refuses the same file when its step comes.
        set.ResetSteps();
        DWORD size = 0;
        int r = util::Ok;
        // The builder works one step at a time and may succeed before it reaches the bad file: in
        // row 2 the own certificate comes before the CA file. The loop stops at the first result
        // that isn't Ok, and the count of 4 keeps it finite.
        for (int step = 0; step < 4 && r == util::Ok; ++step) r = set.BuildNextImportCommand(&store, &size);
        EXPECT_EQ(r, util::NoParser) << "row " << i;
        // Commands built before the refusal are still in the buffer. They are taken out so that
        // the next row starts with an empty one; the result doesn't matter, as there may be
        // nothing to take.
        std::vector<std::uint8_t> drain(set.PendingBytes());
        (void)set.TakeCommandBytes(drain.data(), DWORD(drain.size()));
    }
}

TEST_F(CertSlots, ARepeatedUploadSendsTheKeyThatFailed)
{
    choose(0, path("client.pem"), certslot::KindPem, path("client.key"));
    // The store fails this item only once: the name isn't reset, and the second upload below goes
    // through.
    store.failSet = "OwnCertIpsecClientCertKeyPem";
    // The store's own error code reaches the caller unchanged.
    EXPECT_EQ(set.UploadPending(&store), -1008);
    EXPECT_EQ(slots[0].status.status, certslot::ImportPending);
    store.log.clear();
    ASSERT_EQ(set.UploadPending(&store), util::Ok);
    // The certificate had already arrived, but it is sent again with the key. The slot is the unit
    // of repetition: it stays pending until all its items have been stored.
    EXPECT_EQ(
        store.log,
        (std::vector<std::string>{"set OwnCertIpsecClientCertPem", "set OwnCertIpsecClientCertKeyPem"}));
    EXPECT_EQ(slots[0].status.status, certslot::InUse);
}

TEST_F(CertSlots, DeleteMarksToggleAndDeleteEveryMarkedSlot)
{
    registered(2, 1, 0);
    slots[0].pageValue = certslot::KindPkcs12;
    slots[0].pkcs12Password = "hello";
    // Only registered slots are marked, so slot 2 keeps its 0. Marking also drops the import kind
    // and the password, since a slot to be deleted has nothing left to import.
    set.ToggleDeleteMarks();
    EXPECT_EQ(states(), (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(slots[0].pageValue, certslot::KindPem);
    EXPECT_TRUE(slots[0].pkcs12Password.empty());
    // The previous states differ, 2 and 1, so they can't be derived from the mark; they come back
    // from the state as read.
    set.ToggleDeleteMarks();
    EXPECT_EQ(states(), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(set.HasChanges());

    // Every item of every marked slot goes; an item that is not there counts as gone.
    store.items["OwnCertIpsecClientCertPem"] = {1};
    store.items["OwnCertIpsecClientCertKeyPem"] = {1};
    store.items["OwnCertIpsecCaCert1Pem"] = {1};
    set.ToggleDeleteMarks();
    ASSERT_EQ(set.DeletePending(&store), util::Ok);
    // Slot 0 stands for three items, since the own certificate may be stored as PKCS#12 or as PEM
    // with a key; a CA slot stands for one.
    EXPECT_EQ(
        store.log,
        (std::vector<std::string>{"delete OwnCertIpsecClientCertPkcs12", "delete OwnCertIpsecClientCertPem",
                                  "delete OwnCertIpsecClientCertKeyPem", "delete OwnCertIpsecCaCert1Pem"}));
    EXPECT_TRUE(store.items.empty());
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));

    // Only a CA slot registered: only its item goes.
    registered(0, 0, 1);
    store.log.clear();
    set.ToggleDeleteMarks();
    ASSERT_EQ(set.DeletePending(&store), util::Ok);
    EXPECT_EQ(store.log, (std::vector<std::string>{"delete OwnCertIpsecCaCert2Pem"}));
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CertSlots, ImportCommandsOneAtATimeAndTheBufferTaken)
{
    choose(0, path("client.pem"), certslot::KindPem, path("client.key"));
    choose(2, path("ca.pem"));   // CA 2 with CA 1 registered
    // Makes CA 1 registered, so that CA 2 can be imported without a CA 1 file.
    slots[1].status.status = slots[1].status.statusAsRead = certslot::NotInUse;
    std::vector<std::string> items;
    DWORD size = 0;
    set.ResetSteps();
    // Each call appends one command to the buffer until NothingLeft ends the sequence. The
    // assertion in the body also leaves the loop on an error, which would otherwise never compare
    // equal to NothingLeft.
    for (int r; (r = set.BuildNextImportCommand(&store, &size)) != certslot::NothingLeft;) {
        ASSERT_EQ(r, util::Ok);
        // The size is the running total of the buffer, not the length of the command just added.
        ASSERT_EQ(size, set.PendingBytes());
        items.push_back(std::to_string(size));
    }
    // Own certificate, CA 2 and key. The registered CA 1 has no file waiting and yields no
    // command.
    EXPECT_EQ(items.size(), 3u);
    EXPECT_TRUE(store.log.empty());   // building sends nothing

    // One buffer a byte too short and one that fits exactly, to test the limit from both sides.
    std::vector<std::uint8_t> small(size - 1), buffer(size);
    EXPECT_EQ(set.TakeCommandBytes(small.data(), DWORD(small.size())), util::NeedsSize);
    EXPECT_EQ(set.PendingBytes(), size);   // kept for a retry
    // A null buffer is refused even with a sufficient size, and the commands survive this as well:
    // the next call still gets them.
    EXPECT_EQ(set.TakeCommandBytes(nullptr, size), util::NoParser);
    ASSERT_EQ(set.TakeCommandBytes(buffer.data(), size), util::Ok);
    // Taking the bytes empties the buffer, so the same commands can't be fetched twice.
    EXPECT_EQ(set.TakeCommandBytes(buffer.data(), size), certslot::NothingLeft);
    const std::string text(buffer.begin(), buffer.end());
    // Each command starts with a line "UP <item>", so the positions of these lines give the order.
    // It is the same as for a direct upload: certificate, CA certificate, key.
    const auto pem = text.find("UP OwnCertIpsecClientCertPem\n"),
               ca = text.find("UP OwnCertIpsecCaCert2Pem\n"),
               key = text.find("UP OwnCertIpsecClientCertKeyPem\n");
    EXPECT_TRUE(pem == 0 && pem < ca && ca < key && key != std::string::npos)
        << pem << " " << ca << " " << key;
}

TEST_F(CertSlots, ExportStepsOfThePrinterItems)
{
    // Nothing registered: the sequence ends at once.
    DWORD size = 0;
    set.ResetSteps();
    EXPECT_EQ(set.BuildNextExportCommand(&store, &size), certslot::NothingLeft);

    // An own certificate and its key, no CA certificates.
    choose(0, path("client.pem"), certslot::KindPem, path("client.key"));
    // The upload fills the store and puts slot 0 in use; the export below reads the items back
    // from there.
    ASSERT_EQ(set.UploadPending(&store), util::Ok);
    set.ResetSteps();
    ASSERT_EQ(set.BuildNextExportCommand(&store, &size), util::Ok);
    const DWORD first = size;
    EXPECT_GT(first, 0u);
    // This step and the next stand for the two CA certificates that aren't registered: they return
    // Ok but add no bytes. Ok therefore doesn't mean that a command was built; only a grown size
    // does. The fourth step adds the key and the fifth ends the sequence.
    EXPECT_EQ(set.BuildNextExportCommand(&store, &size), util::Ok);
    EXPECT_EQ(set.BuildNextExportCommand(&store, &size), util::Ok);
    EXPECT_EQ(size, first);
    ASSERT_EQ(set.BuildNextExportCommand(&store, &size), util::Ok);
    EXPECT_GT(size, first);
    EXPECT_EQ(set.BuildNextExportCommand(&store, &size), certslot::NothingLeft);

    // The commands carry the items sealed again; a fresh store taking them holds the same files.
    std::vector<std::uint8_t> buffer(size);
    ASSERT_EQ(set.TakeCommandBytes(buffer.data(), size), util::Ok);
    std::string text(buffer.begin(), buffer.end());
    const std::string head = "UP OwnCertIpsecClientCertPem\n";
    ASSERT_EQ(text.rfind(head, 0), 0u);
    // The sealed certificate lies between the end of its header line and `first`, the total after
    // the first step. What follows from `first` on belongs to the key's command.
    Bytes sealed(buffer.begin() + std::ptrdiff_t(head.size()), buffer.begin() + std::ptrdiff_t(first)), plain;
    ASSERT_TRUE(DecryptWithBuiltInPassPhrase(sealed, plain));
    EXPECT_EQ(asText(plain), file("client.pem"));
}

}   // namespace
