#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "runtime/core/threads/CThreadSafeObList.h"
#include "runtime/core/threads/CThreadSafePtrList.h"

namespace {

struct CItem : CObject {
    explicit CItem(int value = 0) : m_value(value) {}
    int m_value;
};

std::vector<int> Walk(const CThreadSafeObList<CItem>& list) {
    std::vector<int> values;
    for (auto pos = list.GetHeadPosition(); pos;) {
        values.push_back(list.GetNext(pos)->m_value);
    }
    return values;
}

// Counts its instances that were destroyed.
struct CCounted {
    explicit CCounted(int value, std::atomic<int>* destroyed) : m_value(value), m_destroyed(destroyed) {}
    ~CCounted() { ++*m_destroyed; }
    int m_value;
    std::atomic<int>* m_destroyed;
};

}  // namespace

// The list keeps the order of adding, does not own its objects (they live on
// the stack here), and a position held across the removal of its element
// goes on with the next one instead of reaching a freed node.
TEST(ThreadSafeListTest, ObListPositionsSurviveRemovals) {
    std::array<CItem, 4> items{CItem(1), CItem(2), CItem(3), CItem(4)};
    CThreadSafeObList<CItem> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.GetHeadPosition());
    std::vector<CThreadSafeObList<CItem>::POSITION> positions;
    for (auto& item : items) {
        positions.push_back(list.AddTail(&item));
    }
    list.AddTail(&items[1]);  // listed twice
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3, 4, 2}));

    EXPECT_EQ(list.Find(&items[1]), positions[1]);
    const auto second = list.Find(&items[1], positions[1]);
    EXPECT_TRUE(second);
    EXPECT_NE(second, positions[1]);
    EXPECT_FALSE(list.Find(&items[1], second));
    CItem absent(9);
    EXPECT_FALSE(list.Find(&absent));

    // Walking: the element the position names is removed meanwhile.
    auto pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos)->m_value, 1);
    EXPECT_EQ(pos, positions[1]);
    list.RemoveAt(positions[1]);
    list.RemoveAt(positions[2]);
    EXPECT_EQ(list.GetNext(pos)->m_value, 4);
    list.RemoveAt(positions[1]);  // gone already: nothing happens
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetNext(pos)->m_value, 2);
    EXPECT_FALSE(pos);
    EXPECT_EQ(list.GetNext(pos), nullptr);

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(items[3].m_value, 4);
}

// One thread walks while others add and remove: every element the walk
// meets is one that was added, and nothing is left behind.
TEST(ThreadSafeListTest, ObListWalkWhileOthersAddAndRemove) {
    constexpr int kWriters = 3;
    constexpr int kRounds = 2000;
    std::array<std::array<CItem, 8>, kWriters> items;
    std::set<const CItem*> known;
    for (auto& row : items) {
        for (auto& item : row) {
            known.insert(&item);
        }
    }
    CThreadSafeObList<CItem> list;
    std::atomic<bool> done{false};
    std::atomic<int> strangers{0};
    std::thread walker([&] {
        while (!done.load()) {
            for (auto pos = list.GetHeadPosition(); pos;) {
                // Null when the rest was removed since the position was taken.
                const CItem* item = list.GetNext(pos);
                if (item != nullptr && known.count(item) == 0) {
                    ++strangers;
                }
            }
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round) {
                CItem* item = &items[w][round % 8];
                const auto pos = list.AddTail(item);
                if (round % 2 == 0) {
                    list.RemoveAt(pos);
                } else {
                    list.RemoveAt(list.Find(item));
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    done.store(true);
    walker.join();
    EXPECT_EQ(strangers.load(), 0);
    EXPECT_TRUE(list.IsEmpty());
}

// First in, first out; an empty list answers null; what is left is freed
// with the list, and a null element is never listed.
TEST(ThreadSafeListTest, PtrListOwnsItsElements) {
    std::atomic<int> destroyed{0};
    {
        CThreadSafePtrList<CCounted> list;
        EXPECT_EQ(list.RemoveHead(), nullptr);
        list.AddTail(nullptr);
        EXPECT_TRUE(list.IsEmpty());
        for (int i = 1; i <= 4; ++i) {
            list.AddTail(std::make_unique<CCounted>(i, &destroyed));
        }
        EXPECT_EQ(list.GetCount(), 4u);
        EXPECT_EQ(list.RemoveHead()->m_value, 1);  // handed over, freed here
        EXPECT_EQ(destroyed.load(), 1);
        auto second = list.RemoveHead();
        EXPECT_EQ(second->m_value, 2);
        EXPECT_EQ(destroyed.load(), 1);
    }
    EXPECT_EQ(destroyed.load(), 4);

    CThreadSafePtrList<CCounted> list;
    list.AddTail(std::make_unique<CCounted>(5, &destroyed));
    list.RemoveAll();
    EXPECT_EQ(destroyed.load(), 5);
    EXPECT_EQ(list.RemoveHead(), nullptr);
}

// Several producers, one consumer: every element arrives once, each
// producer's in the order it added them.
TEST(ThreadSafeListTest, PtrListProducersAndConsumer) {
    constexpr int kProducers = 4;
    constexpr int kEach = 2000;
    std::atomic<int> destroyed{0};
    CThreadSafePtrList<CCounted> list;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                list.AddTail(std::make_unique<CCounted>(p * kEach + i, &destroyed));
            }
        });
    }
    std::array<int, kProducers> lastSeen{};
    lastSeen.fill(-1);
    int received = 0;
    bool ordered = true;
    while (received < kProducers * kEach) {
        if (auto element = list.RemoveHead()) {
            const int producer = element->m_value / kEach;
            ordered = ordered && element->m_value % kEach > lastSeen[producer];
            lastSeen[producer] = element->m_value % kEach;
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    for (auto& producer : producers) {
        producer.join();
    }
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(destroyed.load(), kProducers * kEach);
}
