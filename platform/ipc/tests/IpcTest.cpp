/*
 * Checks that named events, mutexes, semaphores and pipes work between real processes, not only
 * between handles of one. The cross-process tests fork a Child that runs a lambda. The lambda
 * returns 0 or the number of its first failed check, and the parent reads that from the exit
 * status. Where the order matters, the two sides step each other with single bytes. Objects and
 * servers the child must find are made before the fork, and the parent keeps its handles until the
 * child has been waited for.
 */
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/ipc/Pipe.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

namespace {

// A child process that runs fn and ends with its result (0 = all checks passed, else the number
// of the first failed check). Talks to the parent over two plain pipes.
class Child {
public:
    // If a pipe cannot be made or fork() fails, m_pid is -1 and started() is false, so tests
    // assert started() before they talk to the child.
    explicit Child(const std::function<int(Child&)>& fn)
    {
        // up carries bytes from child to parent, down from parent to child. Each side closes the
        // two ends it does not use; if the parent kept up[1] open, its receive() would never see
        // end of file after the child died.
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            m_out = up[1];
            m_in = down[0];
            // _exit() keeps the child from returning into the test body. The copies of the
            // parent's objects, such as a PipeServer, are therefore not destroyed in the child, no
            // exit handlers run, and buffered output is not written twice.
            _exit(fn(*this));
        }
        ::close(up[1]);
        ::close(down[0]);
        m_in = up[0];
        m_out = down[1];
    }
    ~Child()
    {
        if (m_pid > 0 && !m_reaped) exitCode();
        ::close(m_in);
        ::close(m_out);
    }
    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // One byte each way, to step parent and child in turn.
    void send(char c) { (void)!::write(m_out, &c, 1); }
    // Blocks until a byte comes. End of file and errors both give 0, so a byte sent as a signal
    // must not be 0 itself.
    char receive()
    {
        char c = 0;
        return ::read(m_in, &c, 1) == 1 ? c : 0;
    }
    // Blocks until the child ends, and gives -1 if a signal killed it. Call it once: a second
    // waitpid() for a collected pid fails and would also give -1. Only the low 8 bits of a result
    // survive, so check numbers must stay below 256.
    int exitCode()
    {
        int status = 0;
        m_reaped = true;
        if (waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_reaped = false;
};

class Ipc : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::ipc::install();
    }
};

// Uses no fixture, because the install() in the fixture's SetUp would hide a provider that had not
// registered itself at start-up.
TEST(IpcNames, ProviderIsInstalledBeforeMain)
{
    // Nothing in this test program calls install() before the fixtures do.
    EXPECT_EQ(plat::namedObjectProvider(), &plat::ipc::provider());
}

TEST(IpcNames, MapToSafeFileNamesThatStayInTheFolder)
{
    struct Case {
        const char16_t* name;
        const char* file;   // nullptr: refused
    };
    const Case cases[] = {
        /* 0 */ {u"Global\\HLKService.StateEvent", "ko-HLKService.StateEvent"},
        /* 1 */ {u"Local\\HLKService.StateEvent", "ko-HLKService.StateEvent"},
        /* 2 */ {u"RC-80T:EJState", "ko-RC-80T_3AEJState"},
        /* 3 */ {u"<DEVICE>", "ko-_3CDEVICE_3E"},
        /* 4 */ {u"../../etc/passwd", "ko-.._2F.._2Fetc_2Fpasswd"},
        /* 5 */ {u"a_b", "ko-a_5Fb"},   // '_' is escaped too, so no two names meet
        /* 6 */ {u"a\\b", "ko-a_5Cb"},
        /* 7 */ {u"caf\u00e9", "ko-caf_C3_A9"},
        /* 8 */ {u"Global\\", nullptr},
        /* 9 */ {u"", nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto f = plat::ipc::objectFileName(cases[i].name);
        if (!cases[i].file) {
            EXPECT_FALSE(f.has_value()) << "row " << i;
            continue;
        }
        ASSERT_TRUE(f.has_value()) << "row " << i;
        EXPECT_EQ(*f, cases[i].file) << "row " << i;
        EXPECT_TRUE(plat::isSafeName(*f)) << "row " << i;
    }
    // The two names differ only in their last character, the 300th. The file name may have at most
    // 120 characters, so simply cutting the name would make them equal.
    std::u16string longA(300, u'x'), longB = longA;
    longB.back() = u'y';
    auto a = plat::ipc::objectFileName(longA), b = plat::ipc::objectFileName(longB);
    ASSERT_TRUE(a && b);
    EXPECT_LE(a->size(), 120u);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(plat::isSafeName(*a));
}

TEST_F(Ipc, FirstCreatorDecidesTheInitialState)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, u"Global\\Test.StateEvent");
    ASSERT_NE(ev, nullptr);
    // The last error is the only sign of whether the object is new or was already there, so it is
    // read before another API call can change it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE sem = CreateSemaphoreW(nullptr, 1, 5, u"Test.Sem");
    ASSERT_NE(sem, nullptr);

    Child child([](Child&) {
        // Asks for a non-signalled auto-reset event: gets the existing manual, signalled one.
        HANDLE e = CreateEventW(nullptr, FALSE, FALSE, u"Global\\Test.StateEvent");
        if (!e || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
        // Two waits are needed: an auto-reset event would be used up by the first, and the second
        // would time out.
        if (WaitForSingleObject(e, 0) != WAIT_OBJECT_0 || WaitForSingleObject(e, 0) != WAIT_OBJECT_0)
            return 2;
        ResetEvent(e);
        HANDLE s = CreateSemaphoreW(nullptr, 0, 1, u"Test.Sem");
        if (!s || GetLastError() != ERROR_ALREADY_EXISTS) return 3;
        LONG prev = -1;
        // The count goes from 1 to 4. With the child's own arguments (0, 1) the previous count
        // would be 0 and a release of 3 would exceed the maximum.
        if (!ReleaseSemaphore(s, 3, &prev) || prev != 1)   // the first creator's maximum (5) holds
            return 4;
        // A name taken by another kind cannot be had.
        if (CreateMutexW(nullptr, FALSE, u"Test.Sem") != nullptr || GetLastError() != ERROR_INVALID_HANDLE)
            return 5;
        return 0;
    });
    ASSERT_TRUE(child.started());
    // Waiting for the child here also orders the checks below: its reset and its release are done
    // by then.
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(WaitForSingleObject(ev, 0), static_cast<DWORD>(WAIT_TIMEOUT));   // the child reset it
    LONG prev = -1;
    EXPECT_TRUE(ReleaseSemaphore(sem, 1, &prev));
    // 1 from the start plus the child's 3.
    EXPECT_EQ(prev, 4);
    CloseHandle(ev);
    CloseHandle(sem);
}

TEST_F(Ipc, AMutexWhoseOwnerProcessDiedIsAbandoned)
{
    HANDLE m = CreateMutexW(nullptr, FALSE, u"Global\\Test.PortMutex");
    ASSERT_NE(m, nullptr);
    Child child([](Child& self) {
        HANDLE mine = OpenMutexW(SYNCHRONIZE, FALSE, u"Global\\Test.PortMutex");
        if (!mine || WaitForSingleObject(mine, 0) != WAIT_OBJECT_0) return 1;
        self.send('o');   // owns it now
        self.receive();   // ends without releasing it
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), 'o');
    // A zero time-out only looks. The child owns the mutex and is blocked in receive(), so the
    // result does not depend on timing.
    EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    child.send('x');
    // Not reaped yet: the dead owner is still a zombie when the wait looks at it.
    EXPECT_EQ(WaitForSingleObject(m, 20000), static_cast<DWORD>(WAIT_ABANDONED));
    // WAIT_ABANDONED grants ownership as well, so this second wait makes the depth 2. Two releases
    // succeed and the third fails.
    EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_OBJECT_0));   // recursion
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(child.exitCode(), 0);

    // A thread of this process that ends while owning it abandons it too.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_OBJECT_0)); }).join();
    // Ownership belongs to a thread, not the process, so this is no recursion. The thread itself
    // got WAIT_OBJECT_0, which shows that the earlier abandonment was reported once and then
    // cleared. The join() ensures the owner has ended before this wait.
    EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}

TEST_F(Ipc, SemaphoreCountsAcrossProcesses)
{
    HANDLE s = CreateSemaphoreW(nullptr, 2, 3, u"Local\\Test.Slots");
    ASSERT_NE(s, nullptr);
    Child child([](Child& self) {
        HANDLE h = OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, u"Local\\Test.Slots");
        if (!h) return 1;
        // Takes both starting slots, which brings the count from 2 to 0, so the third wait has to
        // time out.
        if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0 || WaitForSingleObject(h, 0) != WAIT_OBJECT_0)
            return 2;
        if (WaitForSingleObject(h, 0) != WAIT_TIMEOUT) return 3;
        // The character '0' is not the value 0, so the parent can tell it from a failed receive().
        self.send('0');
        // Blocks until the parent releases one.
        if (WaitForSingleObject(h, 20000) != WAIT_OBJECT_0) return 4;
        LONG prev = -1;
        // The count is 0 again, since the wait above took the parent's slot. Adding 4 would pass
        // the maximum of 3 and must change nothing; the next release proves that by finding 0 and
        // filling it to 3.
        if (ReleaseSemaphore(h, 4, &prev) || GetLastError() != ERROR_TOO_MANY_POSTS) return 5;
        if (!ReleaseSemaphore(h, 3, &prev) || prev != 0) return 6;
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), '0');
    LONG prev = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &prev));
    EXPECT_EQ(prev, 0);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &prev));   // back at its maximum
    CloseHandle(s);
}

TEST_F(Ipc, AnEventSetInAnotherProcessWakesAWaiter)
{
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, u"Test.Wake");
    ASSERT_NE(ev, nullptr);
    Child child([](Child& self) {
        HANDLE h = OpenEventW(EVENT_MODIFY_STATE, FALSE, u"Test.Wake");
        if (!h) return 1;
        self.receive();
        return SetEvent(h) ? 0 : 2;
    });
    ASSERT_TRUE(child.started());
    child.send('s');
    // The child may set the event before or after this wait begins. Both orders work, because an
    // auto-reset event stays signalled until one wait takes it.
    EXPECT_EQ(WaitForSingleObject(ev, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(ev, 0), static_cast<DWORD>(WAIT_TIMEOUT));   // auto-reset
    EXPECT_EQ(child.exitCode(), 0);
    CloseHandle(ev);
}

TEST_F(Ipc, ObjectsGoWithTheirLastHandleAndLeftoversCountAsAbsent)
{
    std::string file = plat::joinPath(plat::ipc::objectFolder(), *plat::ipc::objectFileName(u"Test.Gone"));
    HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, u"Test.Gone");
    ASSERT_NE(ev, nullptr);
    HANDLE again = OpenEventW(SYNCHRONIZE, FALSE, u"Test.Gone");
    // Both calls give the same handle value, but each open is counted: the first CloseHandle
    // leaves the file in place and the second removes it.
    EXPECT_EQ(again, ev);   // one object per name in a process
    CloseHandle(again);
    EXPECT_TRUE(plat::fileExists(file));
    CloseHandle(ev);
    EXPECT_FALSE(plat::fileExists(file));
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"Test.Gone"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // A process that dies holding the object leaves its file; nobody has it open, so it is new again.
    Child child([](Child&) { return CreateEventW(nullptr, TRUE, TRUE, u"Test.Gone") ? 0 : 1; });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(plat::fileExists(file));
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"Test.Gone"), nullptr);
    // The dead process had created the event signalled and this call asks for non-signalled, so
    // the time-out below shows that no state was taken from the leftover file.
    HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, u"Test.Gone");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(fresh, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(fresh);
}

TEST_F(Ipc, NothingIsOpenToOtherUsers)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, u"Test.Mode");
    ASSERT_NE(ev, nullptr);
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(u"\\\\.\\pipe\\Test.Mode", &error);
    ASSERT_TRUE(server) << error;
    struct stat st {};
    ASSERT_EQ(stat(plat::ipc::objectFolder().c_str(), &st), 0);
    // Only the rights of others are tested here, which leaves the group bits free to differ.
    EXPECT_EQ(st.st_mode & 0007, 0u);
    ASSERT_EQ(
        stat(plat::joinPath(plat::ipc::objectFolder(), *plat::ipc::objectFileName(u"Test.Mode")).c_str(),
             &st),
        0);
    EXPECT_EQ(st.st_mode & 0007, 0u);
    ASSERT_EQ(stat(server->path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0007, 0u);
    EXPECT_EQ(plat::parentPath(server->path()), plat::ipc::objectFolder());
    CloseHandle(ev);
}

TEST_F(Ipc, AServiceGroupFolderSharesObjectsWithTheGroupOnly)
{
    // The process's own group is used because an unprivileged process can give files only to
    // groups it belongs to.
    struct group* g = getgrgid(getegid());
    ASSERT_NE(g, nullptr);
    struct GroupSetting {
        explicit GroupSetting(const char* name) { setenv("POSSUITE_SERVICE_GROUP", name, 1); }
        // Done in a destructor so that the variable is also removed when an ASSERT leaves the test
        // early.
        ~GroupSetting() { unsetenv("POSSUITE_SERVICE_GROUP"); }
    } setting(g->gr_name);
    struct stat st {};
    ASSERT_EQ(stat(plat::ipc::objectFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0770u);
    HANDLE m = CreateMutexW(nullptr, FALSE, u"Test.Group");
    ASSERT_NE(m, nullptr);
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(u"Test.Group", &error);
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(
        stat(plat::joinPath(plat::ipc::objectFolder(), *plat::ipc::objectFileName(u"Test.Group")).c_str(),
             &st),
        0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ASSERT_EQ(stat(server->path().c_str(), &st), 0);
    // Connecting to a Unix socket needs write permission on its file, so the group needs 0660 here
    // too.
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    CloseHandle(m);
}

TEST_F(Ipc, PipeCarriesBytesAndChecksThePeer)
{
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(u"\\\\.\\pipe\\Test.Echo", &error);
    ASSERT_TRUE(server) << error;
    // The name without its prefix means the same pipe, so this second server is refused.
    EXPECT_FALSE(plat::ipc::PipeServer::create(u"Test.Echo", &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    Child child([](Child&) {
        DWORD e = 0;
        auto c = plat::ipc::connectPipe(u"\\\\.\\pipe\\Test.Echo", 20000, &e);
        if (!c) return 1;
        // The kernel records a listener's credentials when it starts to listen, so the child sees
        // the parent that made the server.
        if (c->peer().pid != getppid()) return 2;
        if (c->write("ping", 4, 20000) != ERROR_SUCCESS) return 3;
        char buf[4];
        if (c->readAll(buf, 4, 20000) != ERROR_SUCCESS || std::string(buf, 4) != "pong") return 4;
        return 0;
    });
    ASSERT_TRUE(child.started());
    auto conn = server->accept(20000, &error);
    ASSERT_TRUE(conn) << error;
    EXPECT_EQ(conn->peer().pid, child.pid());
    EXPECT_EQ(conn->peer().uid, geteuid());
    char buf[4];
    ASSERT_EQ(conn->readAll(buf, 4, 20000), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buf, 4), "ping");
    EXPECT_EQ(conn->write("pong", 4, 20000), ERROR_SUCCESS);
    EXPECT_EQ(child.exitCode(), 0);
    size_t n = 0;
    // The child has exited and its bytes have been read, so the read meets end of file instead of
    // waiting.
    EXPECT_EQ(conn->read(buf, 4, 20000, &n), static_cast<DWORD>(ERROR_BROKEN_PIPE));

    // Nothing waiting: time-outs, on the platform clock.
    EXPECT_FALSE(server->accept(0, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_FALSE(plat::ipc::connectPipe(u"Test.Nobody", 0, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A socket path holds at most 107 bytes; pipes work under deeper roots too, in the same private
// folder and with its rights, for short names and names long enough to end in a hash.
TEST_F(Ipc, PipesWorkUnderAMachineRootOfAnyLength)
{
    struct Row {
        size_t rootLength;
        std::u16string pipe;
    };
    const Row rows[] = {
        /* 0 */ {200, u"\\\\.\\pipe\\Test.Deep"},
        /* 1 */ {200, u"Test.Deep." + std::u16string(150, u'n')},
        /* 2 */ {3000, u"Test.Deeper"},
        /* 3 */ {0, u"Test.Shallow." + std::u16string(150, u'n')},   // the fixture's own root
    };
    plat::testing::TempFolder base("ipc-deep");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        std::string root = m_root;
        if (rows[i].rootLength) {
            root = base.path();
            // Folders of at most 200 characters each, down to the length asked.
            for (int level = 0; root.size() < rows[i].rootLength; ++level) {
                // One character is kept for the slash: from a root of 30 towards 200, left is 169,
                // and 30 + 1 + 169 = 200. The loop condition keeps the subtraction from going
                // below 0. When left is 0, the name still gets one character and the root ends one
                // over the length asked.
                const size_t left = rows[i].rootLength - root.size() - 1;
                // The cap of 200 keeps each folder name below the usual file system limit of 255
                // bytes.
                root = plat::joinPath(root, std::string(std::max<size_t>(std::min<size_t>(left, 200), 1),
                                                        static_cast<char>('a' + level % 26)));
            }
            ASSERT_GE(root.size(), rows[i].rootLength);
        }
        // Declared before the server, the child and the connection, so they are destroyed while
        // this root still holds.
        plat::testing::ScopedMachineRoot scope(root);
        DWORD error = 0;
        auto server = plat::ipc::PipeServer::create(rows[i].pipe, &error);
        ASSERT_TRUE(server) << error;
        EXPECT_EQ(plat::parentPath(server->path()), plat::ipc::objectFolder());
        struct stat st {};
        ASSERT_EQ(stat(server->path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0077, 0u);
        ASSERT_EQ(stat(plat::ipc::objectFolder().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const std::u16string name = rows[i].pipe;
        Child child([&name](Child&) {
            DWORD e = 0;
            auto c = plat::ipc::connectPipe(name, 20000, &e);
            if (!c) return 1;
            return c->write("deep", 4, 20000) == ERROR_SUCCESS ? 0 : 2;
        });
        ASSERT_TRUE(child.started());
        auto conn = server->accept(20000, &error);
        ASSERT_TRUE(conn) << error;
        char buf[4];
        ASSERT_EQ(conn->readAll(buf, 4, 20000), ERROR_SUCCESS);
        EXPECT_EQ(std::string(buf, 4), "deep");
        EXPECT_EQ(child.exitCode(), 0);
    }
}

TEST_F(Ipc, PipeRefusesUntrustedUsersOnBothEnds)
{
    struct Case {
        // The fields are the listed users, ownUser and root. Rows 1 and 2 switch off both
        // defaults, or the test's own user would still be let in; row 3 shows that being listed is
        // enough.
        plat::ipc::PipeTrust serverTrust;
        plat::ipc::PipeTrust clientTrust;
        bool serverAccepts;
        bool clientAccepts;
    };
    const uid_t me = geteuid();
    const Case cases[] = {
        /* 0 */ {{}, {}, true, true},
        /* 1 */ {{{4242}, false, false}, {}, false, true},   // server trusts only another user
        /* 2 */ {{}, {{4242}, false, false}, true, false},   // client trusts only another user
        /* 3 */ {{{me}, false, false}, {{me}, false, false}, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::u16string name = u"Test.Trust" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        DWORD error = 0;
        auto server = plat::ipc::PipeServer::create(name, &error, c.serverTrust);
        ASSERT_TRUE(server) << "row " << i;
        DWORD clientError = 0;
        // Client and server can share one thread: the kernel completes a connection to a listening
        // socket before accept() is called. In row 2 the client has already given up, yet the
        // server still finds the queued connection and accepts it.
        auto client = plat::ipc::connectPipe(name, 0, &clientError, c.clientTrust);
        EXPECT_EQ(bool(client), c.clientAccepts) << "row " << i;
        if (!c.clientAccepts) {
            EXPECT_EQ(clientError, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "row " << i;
        }
        auto conn = server->accept(20000, &error);
        EXPECT_EQ(bool(conn), c.serverAccepts) << "row " << i;
        if (!c.serverAccepts) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "row " << i;
            // The refused client finds its pipe closed.
            char b;
            size_t n = 0;
            // Row 1 refuses on the server's side only, so the client object exists and can be read
            // from.
            ASSERT_TRUE(client) << "row " << i;
            EXPECT_EQ(client->read(&b, 1, 20000, &n), static_cast<DWORD>(ERROR_BROKEN_PIPE)) << "row " << i;
        }
    }
}

TEST_F(Ipc, ASocketLeftByADeadServerIsReplaced)
{
    Child child([](Child&) {
        DWORD e = 0;
        auto s = plat::ipc::PipeServer::create(u"Test.Stale", &e);
        if (!s) return 1;
        // A plain return would destroy s first, and its destructor could tidy up what this test
        // needs left behind.
        _exit(0);   // no clean-up: the socket file stays
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.exitCode(), 0);
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(u"Test.Stale", &error);
    ASSERT_TRUE(server) << error;
    // The file's presence alone would prove little, so a connection shows that a live server is
    // behind the name.
    auto client = plat::ipc::connectPipe(u"Test.Stale", 0, &error);
    EXPECT_TRUE(client) << error;
}

}   // namespace
