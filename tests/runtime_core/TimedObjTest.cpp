#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "runtime/core/threads/CTimedObj.h"
#include "runtime/core/threads/CTimedObjList.h"

namespace {

// A timed object on its own registry, counting its callbacks.
class CCountingTimer : public CTimedObj {
public:
    explicit CCountingTimer(CTimedObjList* registry, std::atomic<int>* deleted = nullptr)
        : CTimedObj(registry), m_deleted(deleted) {
        SetCallback([this](intptr_t) { ++m_fired; }, 0);
    }
    ~CCountingTimer() override {
        if (m_deleted != nullptr) {
            ++*m_deleted;
        }
    }
    int m_fired = 0;
    std::atomic<int>* m_deleted;
};

struct TickCase {
    const char* name;
    float seconds;
    bool oneShot;
    std::vector<int> firesOn;  // tick numbers with a callback
    bool registeredAfter;
};

}  // namespace

TEST(TimedObjTest, CountsAndFires) {
    const std::vector<TickCase> cases = {
        {"1.0 s repeating", 1.0f, false, {10, 20, 30}, true},
        {"0.25 s repeating (count 2)",
         0.25f,
         false,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30},
         true},
        {"0.5 s one-shot", 0.5f, true, {5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTimedObjList registry;
        CCountingTimer timer(&registry);
        timer.Start(c.seconds, c.oneShot);
        std::vector<int> fired;
        for (int tick = 1; tick <= 30; ++tick) {
            const int before = timer.m_fired;
            registry.TickAll();
            if (timer.m_fired != before) {
                fired.push_back(tick);
            }
        }
        EXPECT_EQ(fired, c.firesOn);
        EXPECT_EQ(timer.IsRegistered(), c.registeredAfter);
    }
}

TEST(TimedObjTest, RegistryOwnsOneShotsAndIgnoresDoubleStart) {
    CTimedObjList registry;
    std::atomic<int> deleted{0};
    auto owned = std::make_unique<CCountingTimer>(&registry, &deleted);
    CCountingTimer* raw = owned.get();
    registry.StartOwned(std::move(owned), 0.3f, true);
    raw->Start(0.3f, true);  // a second start does not list it twice
    EXPECT_EQ(registry.GetCount(), 1u);
    registry.TickAll();
    registry.TickAll();
    EXPECT_EQ(deleted.load(), 0);
    registry.TickAll();  // fires and is deleted in the same tick
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_TRUE(registry.IsEmpty());

    // A timer started with less than a tenth is dropped on its next tick
    // without a callback; one the registry does not own is only unregistered.
    CCountingTimer embedded(&registry);
    embedded.Start(0.05f, false);
    EXPECT_EQ(embedded.GetCount(), 0);
    registry.TickAll();
    EXPECT_EQ(embedded.m_fired, 0);
    EXPECT_FALSE(embedded.IsRegistered());
    EXPECT_EQ(embedded.Tick(), 0);

    // Destroying a started timer unregisters it.
    {
        CCountingTimer scoped(&registry);
        scoped.Start(1.0f, false);
        EXPECT_EQ(registry.GetCount(), 1u);
    }
    EXPECT_TRUE(registry.IsEmpty());
    EXPECT_EQ(registry.RouteCommand(32785), 1);
}

TEST(TimedObjTest, StopFromOwnCallbackAndRouteCommand) {
    CTimedObjList registry;
    std::atomic<int> deleted{0};
    auto owned = std::make_unique<CCountingTimer>(&registry, &deleted);
    CCountingTimer* raw = owned.get();
    raw->SetCallback([raw](intptr_t) { raw->Stop(); }, 0);
    registry.StartOwned(std::move(owned), 0.1f, false);
    registry.TickAll();  // stops itself inside its callback; deleted after the tick
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_TRUE(registry.IsEmpty());

    class CCommandTimer : public CTimedObj {
    public:
        explicit CCommandTimer(CTimedObjList* r, int answer) : CTimedObj(r), m_answer(answer) {}
        int OnCommand(uint32_t id) override {
            m_seen = id;
            return m_answer;
        }
        int m_answer;
        uint32_t m_seen = 0;
    };
    CCommandTimer first(&registry, 0), second(&registry, 1), third(&registry, 1);
    first.Start(1.0f, false);
    second.Start(1.0f, false);
    third.Start(1.0f, false);
    EXPECT_EQ(registry.RouteCommand(32785), 1);
    EXPECT_EQ(first.m_seen, 32785u);
    EXPECT_EQ(second.m_seen, 32785u);
    EXPECT_EQ(third.m_seen, 0u);  // the walk stops at the first taker
}

TEST(TimedObjTest, StartAndStopFromOtherThreadsWhileTicking) {
    CTimedObjList registry;
    std::vector<std::unique_ptr<CCountingTimer>> timers;
    for (int i = 0; i < 16; ++i) {
        timers.push_back(std::make_unique<CCountingTimer>(&registry));
    }
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load()) {
            registry.TickAll();
        }
    });
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 2000; ++round) {
                auto& t = timers[static_cast<size_t>((w * 4 + round) % 16)];
                if (round % 2 == 0) {
                    t->Start(0.1f, false);
                } else {
                    t->Stop();
                }
            }
        });
    }
    // Timers destroyed while the registry ticks are never ticked afterwards.
    for (int i = 0; i < 200; ++i) {
        auto shortLived = MakeTimedObj<CCountingTimer>(&registry);
        shortLived->Start(0.1f, false);
    }
    for (auto& w : workers) {
        w.join();
    }
    done.store(true);
    ticker.join();
    for (auto& t : timers) {
        t->Stop();
    }
    EXPECT_TRUE(registry.IsEmpty());
}

// Commands are routed on the main thread while another thread starts and
// destroys timers: a timer is never offered a command once its owner began
// destroying it (the removal waits for a command in progress).
TEST(TimedObjTest, DestroyedTimerIsNeverRoutedACommand) {
    class CCommandTimer : public CTimedObj {
    public:
        CCommandTimer(CTimedObjList* registry, std::atomic<bool>* destroyed, std::atomic<int>* late)
            : CTimedObj(registry), m_destroyed(destroyed), m_late(late) {}
        ~CCommandTimer() override { m_destroyed->store(true); }
        int OnCommand(uint32_t) override {
            if (m_destroyed->load()) {
                ++*m_late;
            }
            ++m_seen;
            std::this_thread::yield();  // widen the window a removal could hit
            return 0;
        }

    private:
        std::atomic<bool>* m_destroyed;
        std::atomic<int>* m_late;
        int m_seen = 0;
    };

    CTimedObjList registry;
    constexpr int kTimers = 400;
    std::vector<std::atomic<bool>> destroyed(kTimers);
    std::atomic<int> late{0};
    std::atomic<bool> done{false};
    std::atomic<bool> routing{false};
    std::thread owner([&] {
        while (!routing.load()) {  // start once commands are being routed
            std::this_thread::yield();
        }
        for (int i = 0; i < kTimers; ++i) {
            auto timer = MakeTimedObj<CCommandTimer>(&registry, &destroyed[static_cast<size_t>(i)], &late);
            timer->Start(1.0f, false);
            std::this_thread::yield();
        }
        done.store(true);
    });
    int routes = 0;
    do {
        registry.RouteCommand(32785);
        ++routes;
        routing.store(true);
    } while (!done.load());
    owner.join();
    EXPECT_GT(routes, 0);
    EXPECT_EQ(late.load(), 0);
    EXPECT_TRUE(registry.IsEmpty());
}

// A timer ticked on one thread and destroyed by its owner on another is
// stopped before its members die, without stopping itself: the tick that
// overlaps the destruction waits inside its callback until the timer is
// either unregistered or has lost its member, and must find it unregistered.
TEST(TimedObjTest, OwnerStopsTimerBeforeItsMembersDie) {
    struct CWitness {
        std::atomic<bool>* destroyed;
        ~CWitness() { destroyed->store(true); }
    };
    struct Flags {
        std::atomic<bool> destroying{false};
        std::atomic<bool> entered{false};
        std::atomic<bool> destroyed{false};
        std::atomic<bool> late{false};
    };
    class CWitnessTimer : public CTimedObj {
    public:
        CWitnessTimer(CTimedObjList* registry, Flags* flags)
            : CTimedObj(registry), m_witness{&flags->destroyed} {
            SetCallback(
                [this, flags](intptr_t) {
                    if (!flags->destroying.load()) {
                        return;
                    }
                    flags->entered.store(true);
                    while (!flags->destroyed.load() && IsRegistered()) {
                        std::this_thread::yield();
                    }
                    flags->late.store(flags->destroyed.load());
                },
                0);
        }

    private:
        CWitness m_witness;
    };

    CTimedObjList registry;
    Flags flags;
    auto timer = MakeTimedObj<CWitnessTimer>(&registry, &flags);
    timer->Start(0.1f, false);  // fires on every tick
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load()) {
            registry.TickAll();
        }
    });
    flags.destroying.store(true);
    while (!flags.entered.load()) {
        std::this_thread::yield();
    }
    timer.reset();  // a tick is inside the callback now
    done.store(true);
    ticker.join();
    EXPECT_TRUE(flags.destroyed.load());
    EXPECT_FALSE(flags.late.load());
    EXPECT_TRUE(registry.IsEmpty());
}
