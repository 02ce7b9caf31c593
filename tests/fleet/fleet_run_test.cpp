// Signs at work at once: never more than the jobs allow, and as many as they allow.
#include "fleet/fleet_run.h"
#include "serial/card_emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

using namespace ledsmith;

TEST(FleetRun, AtMostJobsSignsAtOnceAndOutcomesInTheFileOrder) {
    constexpr int Count = 6;
    std::vector<std::unique_ptr<PtyCardEmulator>> cards;
    std::vector<FleetSign> signs;
    for (int i = 0; i < Count; ++i) {
        auto card = std::make_unique<PtyCardEmulator>();
        ASSERT_TRUE(card->open());
        card->start();
        signs.push_back({QStringLiteral("s%1").arg(i), card->devicePath(), QStringLiteral("/none.led"), i, {}});
        cards.push_back(std::move(card));
    }
    signs[4].port = QStringLiteral("/dev/ledsmith-no-such-port");

    for (int jobs : {1, 2, 4}) {
        SCOPED_TRACE(jobs);
        std::mutex m;
        std::condition_variable arrived;
        std::set<int> busy;
        size_t most = 0;
        int started = 0;
        FleetOptions options;
        options.action = FleetAction::Status;
        options.fast = true;
        options.jobs = jobs;
        const std::vector<SignOutcome> outcomes = runFleet(signs, options, [&](int i, const SignProgress& p) {
            std::unique_lock lock(m);
            if (p.phase == SignProgress::Working && busy.insert(i).second) {
                most = std::max(most, busy.size());
                // The first signs hold on until as many as the jobs allow are at work, so the count
                // does not depend on how fast each one is.
                if (++started <= jobs) {
                    arrived.notify_all();
                    arrived.wait_for(lock, std::chrono::seconds(10), [&] { return started >= jobs; });
                }
            } else if (p.phase == SignProgress::Done || p.phase == SignProgress::Failed) {
                busy.erase(i);
            }
        });
        EXPECT_EQ(most, size_t(jobs));
        ASSERT_EQ(outcomes.size(), size_t(Count));
        for (int i = 0; i < Count; ++i) {
            EXPECT_EQ(outcomes[size_t(i)].ok, i != 4) << i;
            EXPECT_EQ(outcomes[size_t(i)].status.isEmpty(), i == 4) << i;
        }
        EXPECT_EQ(outcomes[4].link, LinkResult::PortFailed);
        EXPECT_EQ(outcomes[4].error, QStringLiteral("cannot open the port"));
    }
    for (auto& c : cards)
        c->stop();
}
