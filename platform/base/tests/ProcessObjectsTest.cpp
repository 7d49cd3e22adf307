/*
 * Checks that processObject yields one shared object per name, so a write through one handle shows
 * through another.
 */
#include "platform/base/ProcessObjects.h"

#include <gtest/gtest.h>

TEST(ProcessObjects, OneObjectPerName)
{
    auto a = plat::processObject<int>("test.counter");
    auto b = plat::processObject<int>("test.counter");
    auto other = plat::processObject<int>("test.other");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), other.get());
    *a = 7;
    EXPECT_EQ(*b, 7);
}
