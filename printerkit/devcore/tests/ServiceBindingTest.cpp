// A core's service-base objects bound to the kit: a journal record crosses the core's queue whole in
// both directions, the core's preparation thread reaches the kit's parts, and what the parts queue
// reaches the core's event queue.
#include "printerkit/devcore/ServiceBinding.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace printerkit;

// The core's classes as a core declares them.
class CoreRecord {
public:
    void SetCommand(const CoreBytes& b) { command = b; }
    const CoreBytes& GetCommand() const { return command; }
    void SetDummySize(LONG n) { dummy = n; }
    LONG GetDummySize() const { return dummy; }
    // The record has 0x17 (23) counters, ids 0 to 0x16. A write outside that range is dropped and
    // a read there answers 0, so an id the relay carries too far cannot run past the array.
    void SetStatistics(LONG id, LONG v)
    {
        if (id >= 0 && id < 0x17) stats[size_t(id)] = v;
    }
    LONG GetStatistics(LONG id) const { return id >= 0 && id < 0x17 ? stats[size_t(id)] : 0; }
    CoreBytes command;
    LONG dummy = 0;
    LONG stats[0x17] = {};
};

// First in, first out, holding copies, so changing a record after Push does not change the queued
// one. Pop on an empty queue answers false and leaves the caller's record as it was. The records
// are open so that the test can look at what arrived before it is popped.
struct CoreQueue {
    void Push(const CoreRecord& r) { records.push_back(r); }
    bool Pop(CoreRecord& r)
    {
        if (records.empty()) return false;
        r = records.front();
        records.pop_front();
        return true;
    }
    size_t Size() const { return records.size(); }
    std::deque<CoreRecord> records;
};

// Purely virtual: the test calls through this face, so what it sees has passed through the relay
// derived from it.
class CoreParts {
public:
    virtual ~CoreParts() = default;
    virtual LONG SetParameter(LONG id, void* value) = 0;
    virtual LONG Initialize(LONG* extended) = 0;
    virtual LONG Release(LONG* extended) = 0;
    virtual LONG Recover(LONG* extended) = 0;
    virtual LONG IsThisDeviceCategory(LONG category) = 0;
    virtual LONG GetRecoveringDummyDataSize() = 0;
};

// Records calls instead of delivering them. The four numbers of an event go in one row of queued
// and its text at the same index of texts; removals are kept apart, so the order between an event
// and a removal is not recorded.
struct CoreEvents {
    enum : LONG { Data = 1, DirectIO = 2, Error = 4, OutputComplete = 8, StatusUpdate = 16 };
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
    {
        queued.push_back({type, n1, n2, n3});
        texts.push_back(text);
    }
    void RemoveAll(LONG type) { removed.push_back(type); }
    std::vector<std::vector<LONG>> queued;
    std::vector<std::u16string> texts;
    std::vector<LONG> removed;
};

TEST(ServiceBinding, AJournalRecordCrossesTheCoresQueueWhole)
{
    auto core = std::make_shared<CoreQueue>();
    StoreRelay<CoreQueue, CoreRecord> store(core);
    CEJTransactionData record;
    record.SetCommand(CoreBytes("\x1b@text\n", 7));
    record.SetDummySize(12);
    record.SetStatistics(0, 3);
    record.SetStatistics(0x16, 9);
    record.SetStatistics(0x17, 5);   // outside the record: dropped
    store.Push(record);
    ASSERT_EQ(core->Size(), 1u);
    EXPECT_EQ(core->records[0].command, record.GetCommand());
    EXPECT_EQ(core->records[0].dummy, 12);
    EXPECT_EQ(core->records[0].stats[0], 3);
    EXPECT_EQ(core->records[0].stats[0x16], 9);

    CEJTransactionData back;
    back.SetStatistics(5, 1);   // what a popped record held before goes
    ASSERT_TRUE(store.Pop(back));
    EXPECT_EQ(back.GetCommand(), record.GetCommand());
    EXPECT_EQ(back.GetDummySize(), 12);
    // Compares all the counters, not just the ones that were set. Counter 5 held 1 before the Pop
    // and is 0 in the pushed record, so a relay that merged into the old record instead of
    // replacing it would fail here.
    for (LONG id = 0; id < CEJTransactionData::kStatistics; ++id)
        EXPECT_EQ(back.GetStatistics(id), record.GetStatistics(id)) << id;
    EXPECT_FALSE(store.Pop(back));
    EXPECT_EQ(store.Size(), 0u);
}

TEST(ServiceBinding, TheCoresPreparationThreadReachesTheKitsParts)
{
    // Overrides two calls and leaves the others to the kit's base class, so the checks below cover
    // both an overridden part and the inherited answers. The 7 given to the base is the category
    // that IsThisDeviceCategory is asked for below.
    struct Parts : CDevicePreparationParts {
        Parts() : CDevicePreparationParts(7) {}
        LONG Initialize(LONG* ext) override
        {
            *ext = 42;
            // The count is the return value: the 1 expected below shows that the call arrived once
            // and that its result came back.
            return ++initialized;
        }
        LONG GetRecoveringDummyDataSize() override { return 64; }
        LONG initialized = 0;
    } parts;
    PartsRelay<CoreParts> relay(&parts);
    CoreParts& core = relay;
    LONG ext = 0;
    EXPECT_EQ(core.Initialize(&ext), 1);
    EXPECT_EQ(ext, 42);
    // Recover is not overridden here, so this is the base's answer. ext still holds 42 from
    // Initialize, so reading 0 afterwards proves that it was written and not merely left alone.
    EXPECT_EQ(core.Recover(&ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(core.IsThisDeviceCategory(7), 1);
    // Besides its own category the part also answers to -1, while the different category 3 is
    // refused.
    EXPECT_EQ(core.IsThisDeviceCategory(-1), 1);
    EXPECT_EQ(core.IsThisDeviceCategory(3), 0);
    EXPECT_EQ(core.GetRecoveringDummyDataSize(), 64);
    int value = 0;
    // Ids 31 and 32 lie on either side of the limit: 31 is taken and gives back the same address,
    // 32 is refused with a nonzero result and reads back as null.
    EXPECT_EQ(core.SetParameter(31, &value), 0);
    EXPECT_EQ(parts.GetParameter(31), &value);
    EXPECT_NE(core.SetParameter(32, &value), 0);
    EXPECT_EQ(parts.GetParameter(32), nullptr);
}

TEST(ServiceBinding, WhatThePartsQueueReachesTheCoresQueue)
{
    CoreEvents core;
    EventsRelay<CoreEvents> relay(&core);
    COposEvent& events = relay;
    events.QueueEvent(COposEvent::Error, 111, 0, 2, u"text");
    events.RemoveAll(COposEvent::OutputComplete);
    // Type and numbers must arrive unchanged and in order. The whole vector is compared, so an
    // event queued twice would fail too.
    EXPECT_EQ(core.queued, (std::vector<std::vector<LONG>>{{COposEvent::Error, 111, 0, 2}}));
    EXPECT_EQ(core.texts, std::vector<std::u16string>{u"text"});
    EXPECT_EQ(core.removed, std::vector<LONG>{COposEvent::OutputComplete});
}

}   // namespace
