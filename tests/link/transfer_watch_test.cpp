/*
 * Tests a watch that reports the end of a transfer through its `ended` signal, with either
 * Cancelled or TimedOut. The table cases check that a started transfer ends at most once per
 * start. They also check that cancel and stall do nothing while the watch is not running, and that
 * a restart can end again. The second test follows a simulated link: received characters postpone
 * the stall, and silence longer than the stall interval ends the transfer. Every check reads the
 * recorded emissions through `endings`.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/transfer_watch.h"
#include "sim_link.h"

using namespace lumivox;
using lumivox::testing::waitUntil;

namespace {

// Takes the first argument of each recorded emission in order, so comparing vectors checks both
// the number of endings and their sequence.
std::vector<TransferEnd> endings(const QSignalSpy& spy)
{
    std::vector<TransferEnd> out;
    for (const QList<QVariant>& args : spy)
        out.push_back(args.at(0).value<TransferEnd>());
    return out;
}

}  // namespace

TEST(TransferWatch, EndsOnceByCancelOrStallAndNeverWhenIdle)
{
    struct Case {
        const char* name;
        void (*act)(TransferWatch&);
        std::vector<TransferEnd> expected;
    };
    // For "restarted", cancel ends the first run with Cancelled; the second start runs again until
    // stallTimeout gives TimedOut, so two entries are expected.
    const Case cases[] = {
        {"cancel", [](TransferWatch& w) { w.start(); w.cancel(); w.cancel(); }, {TransferEnd::Cancelled}},
        {"stall", [](TransferWatch& w) { w.start(); w.stallTimeout(); w.cancel(); }, {TransferEnd::TimedOut}},
        {"finished first", [](TransferWatch& w) { w.start(); w.stop(); w.cancel(); w.stallTimeout(); }, {}},
        {"never started", [](TransferWatch& w) { w.activity(); w.cancel(); w.stallTimeout(); }, {}},
        {"restarted", [](TransferWatch& w) { w.start(); w.cancel(); w.start(); w.stallTimeout(); },
         {TransferEnd::Cancelled, TransferEnd::TimedOut}},
    };
    for (const Case& c : cases) {
        TransferWatch watch;
        QSignalSpy spy(&watch, &TransferWatch::ended);
        c.act(watch);
        EXPECT_EQ(endings(spy), c.expected) << c.name;
        // After every sequence the watch must have stopped, whether it ended, was stopped, or
        // never started.
        EXPECT_FALSE(watch.running()) << c.name;
    }
    EXPECT_EQ(transferEndText(TransferEnd::Cancelled), QStringLiteral("Übertragung abgebrochen"));
    EXPECT_EQ(transferEndText(TransferEnd::TimedOut), QStringLiteral("Zeitüberschreitung"));
}

TEST(TransferWatch, ReceivedCharactersKeepItAliveAndSilenceEndsIt)
{
    lumivox::testing::SimLink sim;
    sim.makeLink();
    ControllerLink& link = *sim.link;
    TransferWatch watch;
    watch.follow(link);
    // Long against the 50 ms between characters, so a loaded machine does
    // not make a stall of its own.
    watch.setStallInterval(1000);
    // The default is only checked here; the test itself uses 1000 ms, so it lasts about 2.5 s and
    // not 6.5 s.
    EXPECT_EQ(TransferWatch::kStallMs, 5000);
    QSignalSpy spy(&watch, &TransferWatch::ended);

    watch.start();
    // Characters every 50 ms for well over the stall time keep it running.
    QElapsedTimer clock;
    clock.start();
    // 1500 ms is longer than the 1000 ms stall interval, so the spy stays empty only if each
    // received character restarts the stall time.
    while (clock.elapsed() < 1500) {
        link.receive("x");
        lumivox::testing::settle(50);
    }
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_TRUE(watch.running());

    // No characters arrive after the loop, so the stall has to fire on its own, and exactly once.
    ASSERT_TRUE(waitUntil([&] { return !spy.isEmpty(); }));
    EXPECT_EQ(endings(spy), std::vector<TransferEnd>{TransferEnd::TimedOut});
}
