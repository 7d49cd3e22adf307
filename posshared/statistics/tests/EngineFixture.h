// A statistics engine with a few device statistics of its own and a scripted printer, over a
// fresh machine root whose kit key names the folder "C:\Temp\Stats" and whose device key is
// "POSPrinter\LP1" on "COM1".
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posshared/statistics/CCommonStatistics.h"
#include "posshared/statistics/tests/StatisticsTesting.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace statstest {

using namespace plat::opos;
using namespace posshared::stats;
using posshared::CStringEx;

// Ids 0x20002 and up: the device statistics of the test device.
constexpr const char* kDeviceNames[] = {"PaperCutCount", "BarcodePrintedCount", "CutterCount"};
constexpr LONG kPaperCutCount = 0x20002, kBarcodePrintedCount = 0x20003, kCutterCount = 0x20004;

class TestStatistics : public posshared::CCommonStatistics {
public:
    using CCommonStatistics::CCommonStatistics;
    using CCommonStatistics::m_pendingCounts;
    using CCommonStatistics::OpenInfoFileNamed;

    // The printer's answers by (kind, number); a missing one is a request without a reply.
    std::map<std::pair<LONG, LONG>, std::string> replies;
    std::vector<std::pair<LONG, LONG>> asked;

    LONG InquireDevice(LONG kind, LONG number, CStringEx& reply, LONG& ext) override
    {
        asked.emplace_back(kind, number);
        reply.Clear();
        ext = 0;
        auto it = replies.find({kind, number});
        if (it == replies.end()) {
            ext = OPOS_EX_NO_REPLY;
            return OPOS_E_ILLEGAL;
        }
        reply.AssignString(it->second);
        return OPOS_SUCCESS;
    }
    LONG StatisticsToID(const std::string& name, LONG& id, LONG& ext) override
    {
        for (size_t i = 0; i < std::size(kDeviceNames); ++i)
            if (name == kDeviceNames[i]) {
                ext = 0;
                id = static_cast<LONG>(kFirstDeviceStatistic + i);
                return OPOS_SUCCESS;
            }
        return CCommonStatistics::StatisticsToID(name, id, ext);
    }
    LONG IDToStatistics(LONG id, std::string& name, LONG& ext) override
    {
        const DWORD index = static_cast<DWORD>(id) - kFirstDeviceStatistic;
        if (index < std::size(kDeviceNames)) {
            ext = 0;
            name = kDeviceNames[index];
            return OPOS_SUCCESS;
        }
        return CCommonStatistics::IDToStatistics(id, name, ext);
    }
    LONG GetRegValueName(LONG id, std::string& name) override
    {
        const DWORD index = static_cast<DWORD>(id) - kFirstDeviceStatistic;
        if (index < std::size(kDeviceNames)) {
            name = std::string("Stats") + kDeviceNames[index];
            return OPOS_SUCCESS;
        }
        return CCommonStatistics::GetRegValueName(id, name);
    }
    void InitEvent() override
    {
        CCommonStatistics::InitEvent();
        for (size_t i = 0; i < std::size(kDeviceNames); ++i) AddStatistic();
    }
};

// Counts the renames into a folder, which is how each save reaches the disk.
class SaveWatch {
public:
    explicit SaveWatch(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0) inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~SaveWatch()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
    // Renames since the last call (the events are queued by the time the operation returned).
    int saves()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;
                 p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++count;
        return count;
    }

private:
    int m_fd;
};

class EngineTest : public outtest::MachineRootTest {
protected:
    static constexpr const char* kKeyPath = "POSPrinter\\LP1";

    void SetUp() override
    {
        MachineRootTest::SetUp();
        ASSERT_TRUE(plat::createDirectories(folder(), 0700));
        setString(kKitKey, u"TemporaryDir", "C:\\Temp");
        setString(kKitKey, u"Statistics", "Stats");
        setString(deviceKey(kKeyPath), u"Port", "COM1");
    }
    void TearDown() override
    {
        m_engine.reset();
        plat::installClock(nullptr);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    std::string folder() const { return at("Temp/Stats"); }
    void attribute(const std::string& name, DWORD value)
    {
        setDword(deviceKey(kKeyPath), "Stats" + name, value);
    }

    // The engine made and started (its attributes from the registry as set so far).
    TestStatistics& start(const std::string& keyPath = kKeyPath)
    {
        m_engine = std::make_unique<TestStatistics>(keyPath);
        EXPECT_EQ(m_engine->InitInstance(), OPOS_SUCCESS);
        LONG ext = -1;
        EXPECT_EQ(m_engine->InitStatistics(ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        return *m_engine;
    }
    // The retrieval text of a list, after checking it against the test schema.
    std::string retrieve(const std::string& list, LONG expected = OPOS_SUCCESS, LONG expectedExt = 0)
    {
        std::string buffer = list;
        LONG ext = -1;
        EXPECT_EQ(m_engine->RetrieveStatistics(buffer, ext), expected) << list;
        EXPECT_EQ(ext, expectedExt) << list;
        if (expected == OPOS_SUCCESS) {
            EXPECT_TRUE(matchesSchema(buffer)) << list;
        }
        return buffer;
    }
    std::pair<LONG, LONG> reset(const std::string& list)
    {
        LONG ext = -1;
        const LONG result = m_engine->ResetStatistics(list, ext);
        return {result, ext};
    }
    std::pair<LONG, LONG> update(const std::string& list)
    {
        LONG ext = -1;
        const LONG result = m_engine->UpdateStatistics(list, ext);
        return {result, ext};
    }
    // A stored value as the file holds it ("<none>" without an entry).
    std::string stored(const std::string& name, LONG kind = kEntryParameter)
    {
        std::string value = "<none>", unit;
        EXPECT_EQ(m_engine->StatisticsFile()->GetValue(name, value, unit, kind), 0);
        return value;
    }
    std::unique_ptr<TestStatistics> m_engine;
};

}   // namespace statstest
