// The certificate slots against the simulated printer, through the utility's engine manager and
// DeviceSpecEngine.so: what the printer keeps after an upload, the statuses it then reports, the
// export commands that restore its items, deletion, and items it refuses.
#include "pagekit/CertImportChoice.h"
#include "pagekit/CertSlots.h"

#include "outside/devsim/SettingsExchange.h"
#include "pagekit/hosttests/EngineHost.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace pagekit;
using plat::crypto::CertError;

const char* const kItems[] = {"OwnCertIpsecClientCertPkcs12", "OwnCertIpsecClientCertPem",
                              "OwnCertIpsecClientCertKeyPem", "OwnCertIpsecCaCert1Pem",
                              "OwnCertIpsecCaCert2Pem"};

class CertSlotsHost : public ::testing::Test, protected hosttest::EngineHost {
protected:
    static void SetUpTestSuite() { s_files = new certtest::TestCertFiles; }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEngines());
        ASSERT_EQ(info->Load(), 1);
        readStatuses();
    }
    void TearDown() override { engines.ReleaseManager(enginetype::DeviceInfo); }
    static std::string path(const std::string& name) { return s_files->path(name); }
    static std::string file(const std::string& name)
    {
        auto b = s_files->file(name);
        return std::string(b.begin(), b.end());
    }
    void readStatuses()
    {
        ASSERT_EQ(info->Load(), 1);
        IDeviceJsonParser* data = nullptr;
        ASSERT_EQ(info->GetJOSNParser(0, &data), 1);
        JsonParserRef(data).ReadCertStatuses(certkind::Ipsec, slots);
    }
    std::string item(const char* name)
    {
        Bytes out;
        const int r = ReadNetworkBlockData(info, name, out);
        return r == 1 ? std::string(out.begin(), out.end()) : "<" + std::to_string(r) + ">";
    }
    // Sends command bytes through the port and takes the printer's reply.
    std::string send(const Bytes& command)
    {
        DWORD put = 0;
        EXPECT_EQ(sim.port()->Write(command.data(), DWORD(command.size()), &put, 5000), 0u);
        std::string reply;
        BYTE c = 0;
        DWORD got = 0;
        for (int i = 0; i < 64 && sim.port()->Read(&c, 1, &got, 5000) == 0 && got == 1 && c != 0; ++i)
            reply += char(c);
        return reply;
    }

    static certtest::TestCertFiles* s_files;
    std::vector<CertEntry> slots;
    CCertSlotSet set{&slots, CertItemNamesFor("Ipsec")};
};
certtest::TestCertFiles* CertSlotsHost::s_files = nullptr;

TEST_F(CertSlotsHost, UploadReportExportAndDelete)
{
    CCertImportChoice choice(slots);
    ASSERT_EQ(choice.Choose(CertField::Certificate, path("client.pem")), CertError::None);
    ASSERT_EQ(choice.Choose(CertField::Key, path("client.key")), CertError::None);
    ASSERT_EQ(choice.Choose(CertField::Ca1, path("ca.pem")), CertError::None);
    ASSERT_EQ(choice.Commit(slots), CertError::None);
    ASSERT_EQ(set.UploadPending(info), 1);
    EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem"));
    EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem"), file("client.key"));
    EXPECT_EQ(item("OwnCertIpsecCaCert1Pem"), file("ca.pem"));

    // After the reload: what the detail dialog shows is what the openssl tool says.
    readStatuses();
    EXPECT_EQ(slots[0].status.status, 1);
    EXPECT_EQ(slots[1].status.status, 1);
    EXPECT_EQ(slots[2].status.status, 0);
    const std::string tool =
        certtest::run("openssl x509 -noout -subject -issuer -nameopt RFC2253 -in " + path("client.pem"));
    EXPECT_EQ("subject=" + slots[0].status.subject + "\nissuer=" + slots[0].status.issuer + "\n", tool);
    EXPECT_EQ(slots[0].status.notAfter.size(), 19u);

    // Export, one step at a time; the commands restore the items after they are gone.
    std::vector<Bytes> commands;
    set.ResetSteps();
    DWORD size = 0;
    for (int r; (r = set.BuildNextExportCommand(info, &size)) != certslot::NothingLeft;) {
        ASSERT_EQ(r, 1);
        if (set.PendingBytes() == 0) continue;
        Bytes bytes(set.PendingBytes());
        ASSERT_EQ(set.TakeCommandBytes(bytes.data(), DWORD(bytes.size())), 1);
        commands.push_back(bytes);
    }
    ASSERT_EQ(commands.size(), 3u) << "certificate, CA 1, key";
    for (const char* name : kItems) info->DeleteBlockData("Network", name);
    EXPECT_EQ(item("OwnCertIpsecClientCertPem"), "<-5003>");
    for (const Bytes& c : commands) EXPECT_EQ(send(c), "7y0{}");
    EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem"));
    EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem"), file("client.key"));
    const std::string exported = s_files->path("exported.pem");
    std::ofstream(exported) << item("OwnCertIpsecClientCertPem");
    EXPECT_EQ(certtest::run("openssl verify -CAfile " + path("ca.pem") + " " + exported),
              exported + ": OK\n");

    // Delete and the upload's second step: no item of the page is left, and no certificate.
    readStatuses();
    set.ToggleDeleteMarks();
    ASSERT_EQ(set.DeletePending(info), 1);
    for (const char* name : kItems) EXPECT_EQ(item(name), "<-5003>") << name;
    readStatuses();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(slots[std::size_t(i)].status.status, 0) << i;
    IDeviceJsonParser* data = nullptr;
    ASSERT_EQ(info->GetJOSNParser(0, &data), 1);
    std::string text;
    JsonParserRef(data).GetText("Setting/CertSts/OwnCert/Ipsec/ClientCert/Status", text);
    EXPECT_EQ(text, "No Certificate");
}

TEST_F(CertSlotsHost, Pkcs12PlainAndLegacyArriveAsCertificateAndKey)
{
    for (const char* p12 : {"plain.p12", "legacy.p12"}) {
        CCertImportChoice choice(slots);
        choice.SetKind(certslot::KindPkcs12);
        ASSERT_EQ(choice.Choose(CertField::Certificate, path(p12)), CertError::None) << p12;
        ASSERT_TRUE(choice.SetPassword("hello"));
        ASSERT_EQ(choice.Commit(slots), CertError::None) << p12;
        ASSERT_EQ(set.UploadPending(info), 1) << p12;
        EXPECT_TRUE(slots[0].pkcs12Password.empty()) << p12;
        EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem")) << p12;
        EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem").rfind("-----BEGIN PRIVATE KEY-----", 0), 0u) << p12;
        readStatuses();
        EXPECT_EQ(slots[0].status.status, 1) << p12;
    }
}

TEST_F(CertSlotsHost, ThePrinterRefusesABadItemSentStraight)
{
    Bytes sealed;
    ASSERT_EQ(SealUploadData(Bytes{'n', 'o', 't'}, "", sealed), 1);
    EXPECT_EQ(info->SetBlockData("Network", "OwnCertIpsecCaCert1Pem", sealed.data(), DWORD(sealed.size()), 0),
              -5000);
    EXPECT_EQ(item("OwnCertIpsecCaCert1Pem"), "<-5003>");
}

}   // namespace
