// The customer display's setup program, as the suite's stand-in. "DisplaySetup -p<port>" takes the
// port the utility was using (COM,<name>,<baud>,<parity>,<data bits>, | LPT,<name> | USB,<device>
// | NET,<name> | BT,<address>), opens it for itself alone through the port library, shows one line
// on the customer display through the printer, writes its argument to its log and ends. Exit
// codes: 0 done, 1 the port could not be opened or written, 2 bad arguments.
#include "outside/PortCommLib/PortCommLib.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWriteMs = 3000;
constexpr size_t kDisplayColumns = 20;

std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        out.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

void copyText(WCHAR* to, const std::string& text)
{
    const std::u16string wide = plat::toUtf16(text);
    const size_t n = std::min<size_t>(wide.size(), QVC_TEXT - 1);
    std::memcpy(to, wide.data(), n * sizeof(WCHAR));
    to[n] = 0;
}

void writeLog(const std::string& line)
{
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/DisplaySetup");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream(plat::joinPath(folder, "DisplaySetup.log"), std::ios::app) << line << "\n";
}

// The port the argument names: a port of the list by its name, or one made from the description.
bool portOf(const std::vector<std::string>& f, PortEntry& entry)
{
    if (f.size() < 2 || f[1].empty()) return false;
    const std::u16string name = plat::toUtf16(f[1]);
    std::vector<WCHAR> wide(name.begin(), name.end());
    wide.push_back(0);
    if (QVC_FindPort(wide.data(), &entry) == QVC_SUCCESS) return true;
    entry = PortEntry{};
    copyText(entry.szInterface, f[0]);
    copyText(entry.szPortName, f[1]);
    if (f[0] == "COM" && f.size() >= 5) {
        entry.nBaudRate = std::atoi(f[2].c_str());
        entry.nParity = std::atoi(f[3].c_str());
        entry.nDataBits = std::atoi(f[4].c_str());
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strncmp(argv[1], "-p", 2) != 0) {
        std::fprintf(stderr, "usage: DisplaySetup -p<port>\n");
        return 2;
    }
    const std::string argument = argv[1];
    writeLog("argument " + argument);
    const std::vector<std::string> f = fields(argument.substr(2));
    PortEntry entry{};
    if (!portOf(f, entry) || QVC_SetPort(&entry) != QVC_SUCCESS || QVC_Open(1) != QVC_SUCCESS) {
        writeLog("port not opened");
        return 1;
    }
    // ESC = 2 routes to the display, FF clears it, the line, ESC = 1 back to the printer.
    std::string line = "SETUP " + f[0];
    line.resize(kDisplayColumns, ' ');
    std::string bytes = "\x1b=\x02\x0c" + line + "\x1b=\x01";
    DWORD written = 0;
    const DWORD r = QVC_Write(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                              &written, kWriteMs);
    QVC_Close();
    writeLog(r == QVC_SUCCESS && written == bytes.size() ? "shown" : "not shown");
    return r == QVC_SUCCESS ? 0 : 1;
}
