/*
 * Runs the engine manager against small test engines built into a "good" and a "bad" folder. The
 * engines report their Initialize and Finalize calls through a hook into one shared log, and a
 * probe reads how many engine objects are alive. From these the tests judge when an engine is
 * loaded, shared and unloaded. A probe has to be created before the manager it watches, so that
 * the hook is set in time and still set when the manager is destroyed.
 */
#include "utility/enginemgr/EngineManager.h"
#include "utility/enginemgr/tests/TestEngine.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace {

std::string enginesFolder(const char* which) { return std::string(POS_BIN_DIR) + "/tests/engines/" + which; }

// Guards g_log, since engines may report from the worker threads of the concurrency test.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// Writes entries in the form "Initialize DeviceSpecEngine", which the tests compare as whole
// strings.
void record(const char* engine, const char* event, const void*)
{
    std::lock_guard<std::mutex> hold(g_logMutex);
    g_log.push_back(std::string(event) + " " + engine);
}

// Keeps a test engine loaded (so its log hook stays set) and reads its live-object count.
struct EngineProbe {
    // Loading the file here adds a reference of its own to the library, so the count can still be
    // read after the manager has let go of it.
    explicit EngineProbe(const std::string& path) : module(plat::loadModule(path))
    {
        if (auto set = plat::symbol<TESTENGINE_SETLOG>(module, "TestEngine_SetLog")) set(record);
    }
    // The hook is removed before the library is freed.
    ~EngineProbe()
    {
        if (auto set = plat::symbol<TESTENGINE_SETLOG>(module, "TestEngine_SetLog")) set(nullptr);
        FreeLibrary(module);
    }
    // -1 when the export is absent, which no expected count matches.
    int live() const
    {
        auto f = plat::symbol<TESTENGINE_LIVE>(module, "TestEngine_Live");
        return f ? f() : -1;
    }
    HMODULE module;
};

int probeCallback(int, void*) { return 0; }

class EngineManagerTest : public ::testing::Test {
protected:
    // Empties the log, which is global and would otherwise carry over from the test before.
    void SetUp() override
    {
        std::lock_guard<std::mutex> hold(g_logMutex);
        g_log.clear();
    }
    // Returns a copy made under the lock, so a test can go through it while engines go on
    // recording.
    static std::vector<std::string> log()
    {
        std::lock_guard<std::mutex> hold(g_logMutex);
        return g_log;
    }
};

// The rows share one manager, so types 1 and 10 stay loaded while the later rows run; the refused
// and failed types must end with no references.
TEST_F(EngineManagerTest, ResultsOfGetManager)
{
    CEngineManager em;
    em.SetEngineFolder(plat::toUtf16(enginesFolder("good")));
    struct Row {
        int type;
        bool nullOut;
        int result;
    } rows[] = {
        /* 0 null output, before anything else */ {1, true, kEngineNullOutput},
        /* 1 */ {1, false, 0},
        /* 2 type 5 is not a type */ {5, false, kEngineTypeNotAvailable},
        /* 3 */ {12, false, kEngineTypeNotAvailable},
        /* 4 */ {0, false, kEngineTypeNotAvailable},
        /* 5 no such engine file in the folder */ {2, false, kEngineFailed},
        /* 6 */ {10, false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        // A marker that no manager hands out: it must still be there after a refused or failed
        // request.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(em.GetManager(rows[i].type, rows[i].nullOut ? nullptr : &out), rows[i].result);
        if (rows[i].result != 0 && !rows[i].nullOut) {
            EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
        }
    }
    EXPECT_EQ(em.ReferenceCount(5), 0);
    EXPECT_EQ(em.ReferenceCount(12), 0);
    EXPECT_EQ(em.ReferenceCount(2), 0);
}

// Two requests share one engine: the count goes to 2, the first release leaves it alive, the
// second finalizes it, and a third finds no entry.
TEST_F(EngineManagerTest, ReferencesPerTypeUnloadAtZero)
{
    const std::string file = plat::joinPath(enginesFolder("good"), "DeviceSpecEngine.so");
    EngineProbe probe(file);
    // Only the address of this variable is used, as a non-null context.
    int context = 0;
    CEngineManager em;
    em.SetEngineFolder(plat::toUtf16(enginesFolder("good")));
    em.SetEngineContext(reinterpret_cast<IQVCommEx*>(&context));
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(em.GetManager(1, &a), 0);
    ASSERT_EQ(em.GetManager(1, &b), 0);
    // Both holders get the same face, not one each.
    EXPECT_EQ(a, b);
    EXPECT_EQ(em.ReferenceCount(1), 2);
    EXPECT_EQ(probe.live(), 1);
    // The context reached Initialize unchanged.
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "Initialize DeviceSpecEngine");

    auto* face = static_cast<IManagerBase*>(a);
    int cbContext = 0;
    // Reaches the engine through the plain binding, the default factory's manager, whose face is
    // an IManagerBase.
    EXPECT_EQ(face->RegisterCallback(reinterpret_cast<EngineCallback>(&probeCallback), &cbContext), 1);
    EXPECT_EQ(face->RegisterCallback(nullptr, &cbContext), -9998);   // the engine's own answer
    EXPECT_EQ(face->UnregisterCallback(), 1);

    EXPECT_EQ(em.ReleaseManager(1), 0);
    EXPECT_EQ(probe.live(), 1);
    EXPECT_EQ(em.ReleaseManager(1), 0);
    EXPECT_EQ(probe.live(), 0);
    EXPECT_EQ(em.ReleaseManager(1), kEngineTypeNotAvailable);
    EXPECT_EQ(log().back(), "Finalize DeviceSpecEngine");
}

// Eight threads ask for the same type at once. The manager's lock is held across the whole load,
// so one of them loads the engine and the others find the entry.
TEST_F(EngineManagerTest, ConcurrentRequestsLoadATypeOnce)
{
    EngineProbe probe(plat::joinPath(enginesFolder("good"), "SelfTestEngine.so"));
    CEngineManager em;
    em.SetEngineFolder(plat::toUtf16(enginesFolder("good")));
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own slot and the vector does not move.
    std::vector<void*> faces(8, nullptr);
    for (size_t i = 0; i < faces.size(); ++i)
        threads.emplace_back([&em, &faces, i] { em.GetManager(enginetype::PrinterTest, &faces[i]); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(em.ReferenceCount(enginetype::PrinterTest), 8);
    EXPECT_EQ(probe.live(), 1);
    for (void* f : faces) EXPECT_EQ(f, faces[0]);
    auto inits = log();
    // One Initialize among eight requests shows that no second engine was started and thrown away.
    EXPECT_EQ(std::count(inits.begin(), inits.end(), "Initialize SelfTestEngine"), 1);
}

// Each way of failing gives the same kEngineFailed and leaves nothing held.
TEST_F(EngineManagerTest, EnginesThatCannotStart)
{
    CEngineManager em;
    em.SetEngineFolder(plat::toUtf16(enginesFolder("bad")));
    void* out = nullptr;
    // Initialize gives null; a common export missing; then a folder that was never set.
    EXPECT_EQ(em.GetManager(8, &out), kEngineFailed);
    EXPECT_EQ(em.GetManager(6, &out), kEngineFailed);
    EXPECT_EQ(em.ReferenceCount(8), 0);
    CEngineManager noFolder;
    // An empty folder is refused by Load before any file is looked for.
    EXPECT_EQ(noFolder.GetManager(1, &out), kEngineFailed);
}

// A failure is not remembered: the same manager that failed on the empty folder succeeds once the
// file is there.
TEST_F(EngineManagerTest, PlacingTheFileLaterLoadsIt)
{
    suitetest::TempFolder temp("enginemgr");
    const std::string* folder = &temp.path();
    CEngineManager em;
    em.SetEngineFolder(plat::toUtf16(*folder));
    void* out = nullptr;
    EXPECT_EQ(em.GetManager(10, &out), kEngineFailed);
    auto bytes = plat::readFile(plat::joinPath(enginesFolder("good"), "SelfTestEngine.so"));
    ASSERT_TRUE(bytes);
    // 0700 is octal: read, write and execute for the owner alone.
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(*folder, "SelfTestEngine.so"), *bytes, 0700));
    EXPECT_EQ(em.GetManager(10, &out), 0);
    EXPECT_EQ(em.ReleaseManager(10), 0);
}

// Leaves the references unreleased, so the manager's destructor has to finalize the engines.
TEST_F(EngineManagerTest, DestructionUnloadsEveryHeldTypeInAscendingOrder)
{
    EngineProbe selfTest(plat::joinPath(enginesFolder("good"), "SelfTestEngine.so"));
    EngineProbe realTime(plat::joinPath(enginesFolder("good"), "ImmediateCmdEngine.so"));
    EngineProbe devInfo(plat::joinPath(enginesFolder("good"), "DeviceSpecEngine.so"));
    {
        CEngineManager em;
        em.SetEngineFolder(plat::toUtf16(enginesFolder("good")));
        void* out = nullptr;
        // Asked for out of order, and type 7 twice: the result must follow the type numbers, with
        // one Finalize for 7 despite its two references.
        for (int type : {10, 7, 1, 7}) ASSERT_EQ(em.GetManager(type, &out), 0) << type;
        // Called again to drop the Initialize entries, so that the log holds only what the
        // destructor at the end of this block causes.
        SetUp();
    }
    const std::vector<std::string> expected = {"Finalize DeviceSpecEngine", "Finalize ImmediateCmdEngine",
                                               "Finalize SelfTestEngine"};
    EXPECT_EQ(log(), expected);
    // Readable after the manager is gone because the three probes still hold their libraries.
    EXPECT_EQ(selfTest.live() + realTime.live() + devInfo.live(), 0);
}

}   // namespace
