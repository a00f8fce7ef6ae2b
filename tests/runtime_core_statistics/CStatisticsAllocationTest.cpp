// Counts the allocations of this thread while a test asks, to show that the
// statistics store allocates nothing once its records are built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "StatisticsFixture.h"

// ThreadSanitizer brings its own operator new and delete, which a program
// cannot replace beside it: under it the allocations are not counted.
#if defined(__SANITIZE_THREAD__)
#define VEXL_SANITIZER_OWNS_NEW 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEXL_SANITIZER_OWNS_NEW 1
#endif
#endif

namespace {

thread_local bool tCountAllocations = false;
thread_local int tAllocations = 0;

}  // namespace

#ifndef VEXL_SANITIZER_OWNS_NEW
void* operator new(std::size_t size) {
    if (tCountAllocations) {
        ++tAllocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {

using StatisticsAllocationTest = StatisticsFixture;

TEST_F(StatisticsAllocationTest, NothingIsAllocatedOnceTheRecordsAreBuilt) {
#ifdef VEXL_SANITIZER_OWNS_NEW
    GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
#endif
    AddCards();
    Settings(1, true, false);
    Build();
    std::string line;
    line.reserve(200);
    std::array<uint8_t, 90> record{};
    store.IsPrintDue(now);  // the time zone is read once

    const auto lightOn = Packet(kTrc, 0x20, 1, {0});
    const auto lightOff = Packet(kTrc, 0x20, 0, {0});
    const auto busyOn = Packet(kTrc, 0x21, 1, {1, 0, kPos1});
    const auto busyOff = Packet(kTrc, 0x21, 0, {1, 0, kPos1});
    const auto callStart = Packet(kQpl, 0x32, 1, {2, 1, 0, kPos2});
    const auto callEnd = Packet(kQpl, 0x32, 1, {2, 2, 0, kPos2});
    const CTime end = At(2024, 3, 5, 11, 0, 1);

    tAllocations = 0;
    tCountAllocations = true;
    for (int i = 0; i < 3; ++i) {
        store.OnReceiveStatus(kTrc, lightOn);
        store.OnTransmitStatus(kTrc, busyOn);
        store.OnPhoneLineStatus(callStart);
        now = CTime(now.GetTime() + 30);
        store.OnReceiveStatus(kTrc, lightOff);
        store.OnTransmitStatus(kTrc, busyOff);
        store.OnPhoneLineStatus(callEnd);
    }
    store.IsPrintDue(end);
    store.BuildReport(end, true, true);
    while (store.NextReportLine(line)) {
    }
    store.GetRecord(0, record);
    store.StoreRecord(record);
    store.SetPrintIntervals(2, 1, 6);
    store.ClearPeriods(0, 4);
    tCountAllocations = false;
    EXPECT_EQ(tAllocations, 0);
}

}  // namespace
