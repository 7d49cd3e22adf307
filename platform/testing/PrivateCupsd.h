// A cupsd of the test's own, never the system's: its files, spool and Unix socket in a temporary
// folder, CUPS_SERVER naming that socket while the object lives, and queues made with lpadmin.
// The portmonitor backend of the build is installed as the end-to-end test installs it (0700);
// other schemes are the system's backends, linked in. A test without the CUPS programs skips.
// Tests that use it link libcups (platform_spooler does).
#pragma once

#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace plat::testing {

class PrivateCupsd {
public:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
    static constexpr const char* kLpstat = "/usr/bin/lpstat";
    static constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";
    static constexpr const char* kSystemBackends = "/usr/lib/cups/backend";

    // What keeps a test from having its own cupsd; empty when nothing does.
    static std::string missingTool()
    {
        for (const char* tool : {kCupsd, kLpadmin, kLpstat, kCupsExec})
            if (::access(tool, X_OK) != 0) return tool;
        return {};
    }

    // `binFolder` holds cups/portmonitor (build/bin).
    explicit PrivateCupsd(const std::string& binFolder) : m_work("possuite-cups")
    {
        if (const char* before = std::getenv("CUPS_SERVER")) m_before = before;
        for (const char* d : {"serverbin", "serverbin/backend", "serverbin/daemon", "spool", "spool/tmp", "state",
                              "cache", "log"})
            createDirectories(m_work.at(d));
        ::chmod(m_work.path().c_str(), 0755);
        copyExecutable(joinPath(binFolder, "cups/portmonitor"), m_work.at("serverbin/backend/portmonitor"));
        ::symlink(kCupsExec, m_work.at("serverbin/daemon/cups-exec").c_str());
        write("cupsd.conf", "Listen " + socket() +
                  "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
        const std::string w = m_work.path();
        write("cups-files.conf", "ServerRoot " + w + "\nServerBin " + w + "/serverbin\nDataDir /usr/share/cups\n" +
                  "RequestRoot " + w + "/spool\nTempDir " + w + "/spool/tmp\nStateDir " + w + "/state\n" +
                  "CacheDir " + w + "/cache\nAccessLog " + w + "/log/access_log\nErrorLog " + w +
                  "/log/error_log\nPageLog " + w + "/log/page_log\nPassEnv POSSUITE_ROOT\n");
        ::setenv("CUPS_SERVER", socket().c_str(), 1);
        // libcups keeps the server it first read per thread; forgetting it makes it read the
        // variable again.
        cupsSetServer(nullptr);
        m_cupsd = plat::startProcess(kCupsd, {"-f", "-c", m_work.at("cupsd.conf"), "-s", m_work.at("cups-files.conf")});
    }
    ~PrivateCupsd()
    {
        if (m_cupsd) {
            TerminateProcess(m_cupsd, 1);
            WaitForSingleObject(m_cupsd, 10000);
            CloseHandle(m_cupsd);
        }
        if (m_before)
            ::setenv("CUPS_SERVER", m_before->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    std::string socket() const { return m_work.at("cups.sock"); }

    // Whether the scheduler answers on its socket, within 60 s; lpstat -r succeeds either way and
    // only its text tells.
    [[nodiscard]] bool waitUntilAnswering() const
    {
        if (!m_cupsd) return false;
        return eventually(
            [&] {
                std::string out;
                const auto rc = plat::runProcess(kLpstat, {"-r"}, 10000, &out, environment());
                return rc && *rc == 0 && out.rfind("scheduler is running", 0) == 0;
            },
            60000);
    }

    // A queue on `uri` with the driver `makeAndModel` (a PPD of that name) or, when empty, raw.
    // A scheme other than portmonitor is the system's backend.
    [[nodiscard]] bool addQueue(const std::string& name, const std::string& uri, const std::string& makeAndModel)
    {
        const std::string scheme = uri.substr(0, uri.find(':'));
        const std::string backend = m_work.at("serverbin/backend/" + scheme);
        if (scheme != "portmonitor" && ::access(backend.c_str(), X_OK) != 0)
            ::symlink(joinPath(kSystemBackends, scheme).c_str(), backend.c_str());
        std::vector<std::string> args = {"-p", name, "-E", "-v", uri};
        if (makeAndModel.empty()) {
            args.insert(args.end(), {"-m", "raw"});
        } else {
            const std::string ppd = name + ".ppd";
            write(ppd, ppdText(makeAndModel));
            args.insert(args.end(), {"-P", m_work.at(ppd)});
        }
        std::string out;
        const auto rc = plat::runProcess(kLpadmin, args, 30000, &out, environment());
        if (!rc || *rc != 0) ADD_FAILURE() << "lpadmin " << name << ": " << out;
        return rc && *rc == 0;
    }

private:
    plat::ProcessOptions environment() const
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        o.extraEnvironment = {"CUPS_SERVER=" + socket()};
        return o;
    }
    void write(const std::string& rel, const std::string& text) const
    {
        std::ofstream(m_work.at(rel), std::ios::binary) << text;
    }
    static void copyExecutable(const std::string& from, const std::string& to)
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream(to, std::ios::binary) << in.rdbuf();
        ::chmod(to.c_str(), 0700);
    }
    // The smallest PPD cupsd takes: its NickName is the queue's make and model; jobs pass raw.
    static std::string ppdText(const std::string& model)
    {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QVTEST.PPD\"\n*Manufacturer: \"TALVO\"\n"
               "*Product: \"(Receipt)\"\n*ModelName: \"" +
            model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" + model +
            "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
            "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
            "*TTRasterizer: Type42\n*cupsFilter: \"application/vnd.cups-raw 0 -\"\n"
            "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Roll80\n"
            "*PageSize Roll80/80 mm roll: \"<</PageSize[227 567]>>setpagedevice\"\n*CloseUI: *PageSize\n"
            "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: Roll80\n"
            "*PageRegion Roll80/80 mm roll: \"<</PageSize[227 567]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
            "*DefaultImageableArea: Roll80\n*ImageableArea Roll80/80 mm roll: \"0 0 227 567\"\n"
            "*DefaultPaperDimension: Roll80\n*PaperDimension Roll80/80 mm roll: \"227 567\"\n";
    }

    TempFolder m_work;
    std::optional<std::string> m_before;
    HANDLE m_cupsd = nullptr;
};

}   // namespace plat::testing
