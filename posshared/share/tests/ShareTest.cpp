// The journal share objects: found again by name, counted by use, deleted with the last release,
// the flags as each side sees them, the store queue in order, and creates and releases from
// several threads at once.
#include "posshared/share/CShareInfoFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using posshared::CEJPtrStoreRecord;
using posshared::CShareInfoFactory;

TEST(ShareInfo, SameNameSameObjectUntilTheLastRelease)
{
    CShareInfoFactory factory;
    const size_t before = CShareInfoFactory::ShareInfoCount();
    auto* first = factory.CreateEJPtrShareInfoPtr("LP1");
    auto* second = factory.CreateEJPtrShareInfoPtr("LP1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Case counts: another share.
    auto* other = factory.CreateEJPtrShareInfoPtr("lp1");
    EXPECT_NE(other, first);
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), before + 2);

    first->SetSettingsChanged(1);
    factory.ReleaseEJPtrShareInfoPtr("LP1");
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), before + 2);   // one user left
    EXPECT_EQ(factory.CreateEJPtrShareInfoPtr("LP1"), first);
    EXPECT_EQ(first->GetSettingsChanged(), 1);
    factory.ReleaseEJPtrShareInfoPtr("LP1");
    factory.ReleaseEJPtrShareInfoPtr("LP1");
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), before + 1);
    // A name nobody holds: nothing happens.
    factory.ReleaseEJPtrShareInfoPtr("LP1");
    factory.ReleaseEJPtrShareInfoPtr("nobody");
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), before + 1);
    // A new object for the name again, all flags 0.
    auto* fresh = factory.CreateEJPtrShareInfoPtr("LP1");
    EXPECT_EQ(fresh->GetSettingsChanged(), 0);
    factory.ReleaseEJPtrShareInfoPtr("LP1");
    factory.ReleaseEJPtrShareInfoPtr("lp1");
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), before);
}

// Releasing one device's objects leaves every other device's in both registries.
TEST(ShareInfo, ReleasingOneDeviceLeavesTheOthers)
{
    CShareInfoFactory a, b;
    auto* shareA = a.CreateEJPtrShareInfoPtr("A");
    auto* queueA = a.CreateEJPtrStoreQueuePtr("A");
    auto* shareB = b.CreateEJPtrShareInfoPtr("B");
    auto* queueB = b.CreateEJPtrStoreQueuePtr("B");
    shareB->SetPrinterClaimed(1);
    queueB->Push({7, 0, 0, {}, {}, ""});
    a.ReleaseEJPtrShareInfoPtr("A");
    a.ReleaseEJPtrStoreQueuePtr("A");
    // A third factory finds B's objects as they were.
    CShareInfoFactory c;
    EXPECT_EQ(c.CreateEJPtrShareInfoPtr("B"), shareB);
    EXPECT_EQ(c.CreateEJPtrStoreQueuePtr("B"), queueB);
    EXPECT_EQ(c.CreateEJPtrShareInfoEJ("B")->GetPrinterClaimed(), 1);
    EXPECT_EQ(queueB->GetCount(), 1);
    EXPECT_NE(c.CreateEJPtrShareInfoPtr("A"), nullptr);
    (void)shareA;
    (void)queueA;
    for (int i = 0; i < 3; ++i) c.ReleaseEJPtrShareInfoPtr("B");
    c.ReleaseEJPtrShareInfoPtr("A");
    for (int i = 0; i < 2; ++i) c.ReleaseEJPtrStoreQueuePtr("B");
}

// Each flag as the side that writes it sets it and the other side reads it.
TEST(ShareInfo, FlagsBetweenTheTwoSides)
{
    CShareInfoFactory factory;
    auto* printer = factory.CreateEJPtrShareInfoPtr("Flags");
    auto* journal = factory.CreateEJPtrShareInfoEJ("Flags");
    EXPECT_EQ(printer->GetJournalCapture(), 0);
    EXPECT_EQ(printer->GetSettingsChanged(), 0);
    EXPECT_EQ(printer->GetJournalReserved(), 0);
    EXPECT_EQ(printer->GetJournalBusy(), 0);
    EXPECT_EQ(journal->GetPrinterClaimed(), 0);
    EXPECT_EQ(journal->GetPrinterClaiming(), 0);

    journal->SetJournalCapture(1);
    journal->SetJournalReserved(1);
    journal->SetJournalBusy(1);
    journal->SetSettingsChanged(1);
    printer->SetPrinterClaimed(1);
    printer->SetPrinterClaiming(1);
    EXPECT_EQ(printer->GetJournalCapture(), 1);
    EXPECT_EQ(printer->GetJournalReserved(), 1);
    EXPECT_EQ(printer->GetJournalBusy(), 1);
    EXPECT_EQ(printer->GetSettingsChanged(), 1);
    EXPECT_EQ(journal->GetPrinterClaimed(), 1);
    EXPECT_EQ(journal->GetPrinterClaiming(), 1);
    // The settings-changed flag has two writers.
    printer->SetSettingsChanged(0);
    EXPECT_EQ(journal->GetSettingsChanged(), 0);
    factory.ReleaseEJPtrShareInfoPtr("Flags");
    factory.ReleaseEJPtrShareInfoPtr("Flags");
}

TEST(StoreQueue, RecordsComeOutInTheOrderPushed)
{
    CShareInfoFactory factory;
    auto* printer = factory.CreateEJPtrStoreQueuePtr("Queue");
    auto* journal = factory.CreateEJPtrStoreQueueEJ("Queue");
    const CEJPtrStoreRecord records[] = {
        {1, 0, 0, posshared::CStringEx("\x1b\x40", 2), {12, 3}, "first"},
        {2, -2, 1, posshared::CStringEx("A\nB\n", 4), {}, ""},
        {3, 0, 0, {}, {0}, "third"},
    };
    for (const auto& r : records) printer->Push(r);
    EXPECT_EQ(journal->GetCount(), 3);
    for (const auto& r : records) EXPECT_EQ(journal->Pop(), r);
    // A fourth pop: the empty record, no error.
    EXPECT_EQ(journal->Pop(), CEJPtrStoreRecord{});
    EXPECT_EQ(printer->GetCount(), 0);
    factory.ReleaseEJPtrStoreQueuePtr("Queue");
    factory.ReleaseEJPtrStoreQueuePtr("Queue");
}

// Printer controls of several threads open and close their devices at once: every object is made
// once per name and goes with its last user.
TEST(ShareInfo, CreatesAndReleasesFromSeveralThreads)
{
    const size_t shares = CShareInfoFactory::ShareInfoCount(), queues = CShareInfoFactory::StoreQueueCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            CShareInfoFactory factory;
            const std::string name = t % 2 ? "Odd" : "Even";
            for (int i = 0; i < 200; ++i) {
                ASSERT_NE(factory.CreateEJPtrShareInfoPtr(name), nullptr);
                factory.CreateEJPtrStoreQueuePtr(name)->Push({i, 0, 0, {}, {}, ""});
                factory.ReleaseEJPtrStoreQueuePtr(name);
                factory.ReleaseEJPtrShareInfoPtr(name);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(CShareInfoFactory::ShareInfoCount(), shares);
    EXPECT_EQ(CShareInfoFactory::StoreQueueCount(), queues);
}

}   // namespace
