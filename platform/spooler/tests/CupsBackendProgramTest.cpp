// The CUPS backend program against a stand-in for the spooler service: the service's answer to a
// job becomes the exit status CUPS acts on and the lines it shows.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/spooler/SpoolerPipe.h"
#include "platform/testing/PlatformTesting.h"

#include <cups/backend.h>
#include <gtest/gtest.h>

#include <thread>

namespace sp = plat::spooler::pipe;

namespace {

// Runs the built backend program once per table row against a fake service living in a thread of
// the test. Each row fixes the status, byte count and reason the service replies with, and the
// test checks the program's exit status, its message and the data that arrived. The pipe exists
// before the program starts, and joining the thread is what makes the received data ready to read.
constexpr DWORD kWaitMs = 20000;

// Serves one job on the spooler's pipe: takes its frames and gives the answer it was told to.
class StandInService {
public:
    StandInService(DWORD status, std::uint64_t written, std::string why)
    {
        DWORD error = 0;
        m_server = plat::ipc::PipeServer::create(sp::kName, &error);
        EXPECT_TRUE(m_server) << "cannot serve the spooler's pipe (" << error << ")";
        if (!m_server) return;
        // The reply values are captured by copy because the thread outlives the constructor's
        // arguments. It does use this, so the destructor joins it before the members go.
        m_thread = std::thread([this, status, written, why] {
            DWORD error = 0;
            auto c = m_server->accept(kWaitMs, &error);
            if (!c) return;
            sp::Frame f;
            if (sp::receive(*c, &f, kWaitMs) != ERROR_SUCCESS || f.kind != sp::Kind::Job) return;
            // Stops at the first frame that is not Data or at a failed receive. Only End earns a
            // reply; otherwise the connection just closes.
            while (sp::receive(*c, &f, kWaitMs) == ERROR_SUCCESS && f.kind == sp::Kind::Data)
                m_data += f.payload;
            if (f.kind != sp::Kind::End) return;
            sp::send(*c, sp::Kind::JobReply, sp::jobReply(status, written, why), kWaitMs);
        });
    }
    ~StandInService()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    // What the backend sent; complete once the backend ended.
    std::string data()
    {
        // The join also orders the thread's writes to m_data before this read, so no lock is
        // needed. A second join, in the destructor, is avoided by the joinable test.
        if (m_thread.joinable()) m_thread.join();
        return m_data;
    }

private:
    std::unique_ptr<plat::ipc::PipeServer> m_server;
    std::thread m_thread;
    std::string m_data;
};

class CupsBackendProgram : public plat::testing::MachineRootTest {};

TEST_F(CupsBackendProgram, AJobThatReachedThePrinterInPartIsHeld)
{
    struct Row {
        const char* what;
        DWORD status;
        std::uint64_t written;
        int code;           // CUPS's backend exit statuses
        const char* says;   // on standard error
    };
    const Row rows[] = {
        /* 0 */ {"sent whole", ERROR_SUCCESS, 11, CUPS_BACKEND_OK, "INFO: sent to QVBTH001"},
        /* 1 */
        {"nothing reached the printer: the queue's error policy", ERROR_NOT_READY, 0, CUPS_BACKEND_FAILED,
         "ERROR: the job was not sent: WritePort failed (21)"},
        /* 2 */
        {"cut off part way: held, never sent again from the start", ERROR_NOT_READY, 5, CUPS_BACKEND_HOLD,
         "ERROR: the job was cut off after 5 bytes reached the printer (WritePort failed (21))"},
        /* 3 */
        {"the count is told as progress too", ERROR_NOT_READY, 5, CUPS_BACKEND_HOLD,
         "INFO: 5 bytes sent to QVBTH001 before the job was cut off"},
    };
    const std::string job = at("job.bin");
    ASSERT_TRUE(plat::writeFileAtomic(job, "hello world"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new service for each row, since one serves a single connection. The reason is empty
        // for ERROR_SUCCESS.
        StandInService service(row.status, row.written, row.status ? "WritePort failed (21)" : "");
        plat::ProcessOptions o;
        o.captureOutput = true;
        o.extraEnvironment = {"POSSUITE_ROOT=" + m_root, "DEVICE_URI=portmonitor:/QVBTH001", "PRINTER=Q"};
        std::string out;
        // Six arguments make argc 7, so the program reads the job from the file and not from
        // standard input.
        auto rc = plat::runProcess(plat::joinPath(POS_BIN_DIR, "cups/portmonitor"),
                                   {"7", "user", "title", "1", "", job}, kWaitMs, &out, o);
        ASSERT_TRUE(rc);
        EXPECT_EQ(static_cast<int>(*rc), row.code) << out;
        // The messages go to standard error, so the check relies on the captured output including
        // it.
        EXPECT_NE(out.find(row.says), std::string::npos) << out;
        // Holds for the failing rows as well: the program sends the whole job before it reads the
        // answer.
        EXPECT_EQ(service.data(), "hello world");
    }
}

}   // namespace
