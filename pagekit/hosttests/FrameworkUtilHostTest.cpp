// The framework's engine-facing routines against the simulated printer, through the utility's own
// engine manager and DeviceSpecEngine.so: single keys, certificate statuses, block data and the
// upload command, whose bytes the printer stores.
#include "pagekit/FrameworkUtil.h"

#include "outside/devsim/SettingsExchange.h"
#include "pagekit/hosttests/EngineHost.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace {

using namespace pagekit;

class FrameworkUtilHost : public ::testing::Test, protected hosttest::EngineHost {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startEngines()); }
    void TearDown() override { engines.ReleaseManager(enginetype::DeviceInfo); }
    // Sends command bytes the way a page does, through the port, and takes the printer's reply.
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
};

TEST_F(FrameworkUtilHost, KeysAndCertificateStatuses)
{
    sim.printer().setSetting("Setting/CertSts/OwnCert/SslTls/ServerCert/Status", "Used");
    sim.printer().setSetting("Setting/CertSts/OwnCert/SslTls/ServerCert/Subject", "CN=printer");
    sim.printer().setSetting("Setting/CertSts/OwnCert/SslTls/CACert1/Status", "Unused");
    ASSERT_EQ(info->Load(), 1);

    std::string text = "stale";
    EXPECT_EQ(GetDeviceJsonText(info, "PrinterSpec/Product/TypeName", text), 1);
    EXPECT_EQ(text, "RC-80T Thermal Receipt");
    EXPECT_EQ(GetDeviceJsonText(info, "Setting/No/Such", text), -5003) << "the engine's code";
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetDeviceJsonText(nullptr, "PrinterSpec/Product/TypeName", text), -5000);
    EXPECT_TRUE(HasDeviceJsonValue(info, "PrinterSpec/Product/SerialNo"));
    EXPECT_FALSE(HasDeviceJsonValue(nullptr, "PrinterSpec/Product/SerialNo"));
    EXPECT_EQ(SetDeviceJsonText(info, 0, "Setting/Made/Here", "x"), 1) << "added";
    EXPECT_EQ(SetDeviceJsonText(info, 0, "Setting/Made/Here", "y"), 1) << "set";
    EXPECT_EQ(GetDeviceJsonText(info, "Setting/Made/Here", text), 1);
    EXPECT_EQ(text, "y");

    IDeviceJsonParser* data = nullptr;
    ASSERT_EQ(info->GetJOSNParser(0, &data), 1);
    std::vector<CertEntry> entries;
    JsonParserRef(data).ReadCertStatuses(certkind::SslTls, entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].status.status, 2);
    EXPECT_EQ(entries[0].status.statusAsRead, 2);
    EXPECT_EQ(entries[0].status.subject, "CN=printer");
    EXPECT_EQ(entries[1].status.status, 1);
    EXPECT_EQ(entries[2].status.status, 0) << "no key: no certificate";

    IDeviceJsonParser* request = nullptr;
    ASSERT_EQ(info->GetJOSNParser(1, &request), 1);
    entries[2].status.status = 1;
    JsonParserRef(request).WriteCertStatuses(certkind::Ipsec, entries);
    EXPECT_EQ(JsonParserRef(request).GetText("Setting/CertSts/OwnCert/Ipsec/ClientCert/Status", text), 1);
    EXPECT_EQ(text, "Used");
    EXPECT_EQ(JsonParserRef(request).GetText("Setting/CertSts/OwnCert/Ipsec/CACert2/Status", text), 1);
    EXPECT_EQ(text, "Unused");
    info->SetDeviceInfo(0);
}

TEST_F(FrameworkUtilHost, UploadCommandAndBlockData)
{
    // A PKCS#12 file travels with its password block; the printer stores what the command holds.
    const Bytes key = {'P', 'K', 'C', 'S'};
    Bytes command;
    ASSERT_EQ(BuildCertUploadCommand(info, key, "pw", "CertPkcs12_1", command), 1);
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(send(command), "7y0{}") << "stored";
    auto stored = devsim::blockData(sim.printer(), "Network", "CertPkcs12_1");
    ASSERT_TRUE(stored);
    Bytes plain;
    ASSERT_TRUE(DecryptWithBuiltInPassPhrase(Bytes(stored->begin(), stored->end()), plain));
    EXPECT_EQ(plain.size(), 36u);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 2), "pw");
    EXPECT_EQ(std::string(plain.end() - 4, plain.end()), "PKCS");

    // Read back and opened.
    Bytes out = {9};
    ASSERT_EQ(ReadNetworkBlockData(info, "CertPkcs12_1", out), 1);
    EXPECT_EQ(out, plain);

    // A block that does not open, and one that is not there.
    const BYTE raw[] = {1, 2, 3};
    ASSERT_EQ(info->SetBlockData("Network", "Plain_1", raw, 3, 0), 1);
    EXPECT_EQ(ReadNetworkBlockData(info, "Plain_1", out), -9991);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadNetworkBlockData(info, "Missing_1", out), -5003);
    EXPECT_TRUE(out.empty());

    // A certificate whose name is not a PKCS#12 one never carries the password.
    ASSERT_EQ(BuildCertUploadCommand(info, key, "pw", "CertCa_1", command), 1);
    EXPECT_EQ(send(command), "7y0{}") << "stored";
    ASSERT_EQ(ReadNetworkBlockData(info, "CertCa_1", out), 1);
    EXPECT_EQ(out, key);
}

}   // namespace
