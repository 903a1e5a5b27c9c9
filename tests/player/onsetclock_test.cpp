// Mapping the millisecond clock onto the frames of a mixer that advances a
// period at a time: sounds never start ahead of their notes, a mixer that
// falls behind for a while does not move the mapping, and a device clock that
// drifts against the system's is followed.
#include "player/onsetclock.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kFramesPerMs = 44.1;
constexpr double kPeriod = 64;
// A period of steps, and a millisecond of the readings.
constexpr double kSpread = kPeriod + kFramesPerMs;
// Readings every few milliseconds meet the highest difference to within this.
constexpr double kMissedFrames = 0.2 * kFramesPerMs;

// A mixer that has mixed whole periods up to the true time (in microseconds),
// its clock running `speed` times as fast as the system's, `lagUs` behind.
qint64 mixedAt(qint64 trueUs, double speed = 1.0, qint64 lagUs = 0) {
    const double frames = speed * kFramesPerMs * double(trueUs - lagUs) / 1000.0;
    return qint64(std::floor(frames / kPeriod) * kPeriod);
}

// Readings at random moments over a span, as the play loop makes them.
void observeSpan(modDirectX::OnsetClock& clock, qint64 fromUs, qint64 toUs, double speed = 1.0,
                 qint64 lagUs = 0) {
    QRandomGenerator random(7);
    for (qint64 us = fromUs; us < toUs; us += 3000 + random.bounded(4000))
        clock.observe(mixedAt(us, speed, lagUs), us / 1000);
}

// How far behind its note a sound started at callUs for a note lateUs earlier begins.
double behindFor(const modDirectX::OnsetClock& clock, qint64 callUs, qint64 lateUs, double speed = 1.0) {
    return clock.framesBehind(mixedAt(callUs, speed), double(callUs - lateUs) / 1000.0);
}

TEST(PlayerOnsetClock, KeepsTheHighestReading) {
    modDirectX::OnsetClock clock(kFramesPerMs, 100);
    clock.observe(1000, 10); // 1000 - 441 = 559
    clock.observe(1100, 11); // 614.9: higher, taken
    EXPECT_NEAR(clock.framesBehind(1100, 11.0), 100, 0.01);
    clock.observe(1000, 11); // 514.9: lower, not taken
    EXPECT_NEAR(clock.framesBehind(1100, 11.0), 100, 0.01);
}

TEST(PlayerOnsetClock, SoundsStartedInTimeNeverBeginAheadOfTheirNotes) {
    modDirectX::OnsetClock clock(kFramesPerMs, kSpread);
    observeSpan(clock, 0, 500'000);
    QRandomGenerator random(11);
    for (int i = 0; i < 2000; ++i) {
        const qint64 lateUs = random.bounded(8000);
        const double behind = behindFor(clock, 500'000 + random.bounded(100'000), lateUs);
        const double late = kFramesPerMs * lateUs / 1000.0;
        EXPECT_GE(behind, late - 1e-6);
        EXPECT_LE(behind, late + kSpread + kMissedFrames);
    }
}

TEST(PlayerOnsetClock, MixerFallingBehindForAWhileDoesNotMoveTheMapping) {
    modDirectX::OnsetClock clock(kFramesPerMs, kSpread);
    observeSpan(clock, 0, 1'000'000);
    const double before = behindFor(clock, 1'000'000, 0);
    // A quarter second in which the mixer lags 5 ms, then keeps up again.
    observeSpan(clock, 1'000'000, 1'250'000, 1.0, 5000);
    observeSpan(clock, 1'250'000, 1'300'000);
    EXPECT_NEAR(behindFor(clock, 1'000'000, 0), before, kMissedFrames);
}

TEST(PlayerOnsetClock, FollowsADeviceClockThatDriftsEitherWay) {
    for (const double speed : {1.0001, 0.9999}) {
        modDirectX::OnsetClock clock(kFramesPerMs, kSpread);
        // A minute of playing: 100 ppm is 6 ms.
        observeSpan(clock, 0, 60'000'000, speed);
        const double behind = behindFor(clock, 60'000'000, 0, speed);
        EXPECT_GE(behind, -kMissedFrames) << "speed " << speed;
        EXPECT_LE(behind, kSpread + kMissedFrames) << "speed " << speed;
    }
}

TEST(PlayerOnsetClock, ForgetsReadingsOlderThanItsWindow) {
    modDirectX::OnsetClock clock(kFramesPerMs, 0);
    clock.observe(1000, 0); // difference 1000
    clock.observe(441, 10); // difference 0
    EXPECT_NEAR(clock.framesBehind(441, 10.0), -1000, 0.01);
    clock.observe(441 + qint64(kFramesPerMs * modDirectX::OnsetClock::kWindowMs),
                  10 + modDirectX::OnsetClock::kWindowMs);
    // The reading at 0 ms has left the window: the highest difference is 0 now.
    EXPECT_NEAR(clock.framesBehind(441, 10.0), 0, 0.01);
}

TEST(PlayerOnsetClock, ReadingsGoStaleAfterASecond) {
    modDirectX::OnsetClock clock(kFramesPerMs, kSpread);
    EXPECT_TRUE(clock.isStale(0));
    clock.observe(0, 100);
    EXPECT_FALSE(clock.isStale(100 + modDirectX::OnsetClock::kStaleAfterMs));
    EXPECT_TRUE(clock.isStale(101 + modDirectX::OnsetClock::kStaleAfterMs));
}

} // namespace
