// Certificate files the openssl tool makes in a folder of their own, for the tests of the readers
// and of the pages that take such files: a CA ("ca.pem", "ca.key"), a client certificate it
// signed as a version 3 certificate for signing ("client.pem", "client.der", "client.key", "client.key.der"), PKCS#12 files with the
// password "hello" in the current ("plain.p12", CA inside) and the legacy algorithms
// ("legacy.p12"), one without a key ("nokey.p12"), other keys ("rsa.key", "foreign.key") and
// encrypted ones ("enc.key", "enc.key.der", "rsa-enc.key", password "secret").
#pragma once

#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace certtest {

inline std::string run(const std::string& command)
{
    std::string out;
    if (FILE* f = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        if (pclose(f) != 0) ADD_FAILURE() << "failed: " << command;
    }
    return out;
}

inline std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class TestCertFiles {
public:
    TestCertFiles() : m_folder("certfiles")
    {
        const std::string cd = "cd " + m_folder.path() + " && ";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes ";
        run(cd + "openssl req -x509" + ec +
            "-keyout ca.key -out ca.pem -days 365 -subj '/CN=Test CA/O=Suite, Test'" +
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
        run(cd + "openssl req" + ec + "-keyout client.key -out client.csr -subj '/CN=printer.test/O=Suite'");
        run(cd + "printf 'basicConstraints=CA:FALSE\\nkeyUsage=digitalSignature\\n' > client.ext");
        run(cd +
            "openssl x509 -req -extfile client.ext -in client.csr -CA ca.pem -CAkey ca.key -set_serial "
            "0x1234ABCD -days 30" +
            " -out client.pem");
        run(cd + "openssl x509 -in client.pem -outform DER -out client.der");
        run(cd + "openssl pkey -in client.key -outform DER -out client.key.der");
        run(cd + "openssl genrsa -traditional -out rsa.key 2048");
        run(cd + "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out foreign.key");
        run(cd + "openssl pkcs8 -topk8 -in client.key -out enc.key -passout pass:secret");
        run(cd + "openssl pkcs8 -topk8 -in client.key -outform DER -out enc.key.der -passout pass:secret");
        run(cd + "openssl rsa -in rsa.key -traditional -aes128 -out rsa-enc.key -passout pass:secret");
        run(cd + "openssl pkcs12 -export -in client.pem -inkey client.key -certfile ca.pem -out plain.p12" +
            " -passout pass:hello");
        run(cd +
            "openssl pkcs12 -export -legacy -in client.pem -inkey client.key -out legacy.p12 -passout "
            "pass:hello");
        run(cd + "openssl pkcs12 -export -in ca.pem -nokeys -out nokey.p12 -passout pass:hello");
    }
    // Files beside them that do not pass as certificates: "text.pem" (a line of text),
    // "truncated.der" (client.der without its last 9 bytes), "trailing.pem" (the PEM file
    // pemWithJunk followed by "junk"), "empty.pem" and "huge.pem" (1 MiB and one byte of spaces).
    void addUnfitFiles(const std::string& pemWithJunk) const
    {
        const std::vector<std::uint8_t> der = file("client.der"), pem = file(pemWithJunk);
        std::ofstream(path("text.pem")) << "not a certificate\n";
        std::ofstream(path("truncated.der"), std::ios::binary)
            << std::string(der.begin(), der.end()).substr(0, der.size() - 9);
        std::ofstream(path("trailing.pem")) << std::string(pem.begin(), pem.end()) << "junk";
        std::ofstream(path("empty.pem"));
        std::ofstream(path("huge.pem")) << std::string((1u << 20) + 1, ' ');
    }
    std::vector<std::uint8_t> file(const std::string& name) const { return readFile(path(name)); }
    std::string path(const std::string& name) const { return m_folder.at(name); }

private:
    plat::testing::TempFolder m_folder;
};

}   // namespace certtest
