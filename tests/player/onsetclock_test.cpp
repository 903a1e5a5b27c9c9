// Mapping the millisecond clock onto the frames of a mixer that advances a
// period at a time: sounds never start ahead of their notes, and a device
// clock that drifts against the system's is followed.
#include "player/onsetclock.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kFramesPerMs = 44.1;
constexpr double kPeriod = 64;
// Readings every few milliseconds find the lowest difference to within this.
constexpr double kMissedFrames = 0.2 * kFramesPerMs;

// A mixer that has mixed whole periods up to the true time (in microseconds),
// its clock running `speed` times as fast as the system's.
qint64 mixedAt(qint64 trueUs, double speed = 1.0) {
    const double frames = speed * kFramesPerMs * double(trueUs) / 1000.0;
    return qint64(std::floor(frames / kPeriod) * kPeriod);
}

// Readings at random moments over a span, as the play loop makes them.
void observeSpan(OnsetClock& clock, qint64 fromUs, qint64 toUs, double speed = 1.0) {
    QRandomGenerator random(7);
    for (qint64 us = fromUs; us < toUs; us += 3000 + random.bounded(4000))
        clock.observe(mixedAt(us, speed), us / 1000);
}

TEST(PlayerOnsetClock, KeepsTheLowestReading) {
    OnsetClock clock(kFramesPerMs);
    clock.observe(1000, 10); // 1000 - 441 = 559
    clock.observe(1100, 11); // 614.9: higher, not taken
    EXPECT_NEAR(clock.framesBehind(1100, 11.0), 1100 - 485.1 - 559, 0.01);
    clock.observe(1000, 11); // 514.9: lower, taken
    EXPECT_NEAR(clock.framesBehind(1100, 11.0), 1100 - 485.1 - 514.9, 0.01);
}

TEST(PlayerOnsetClock, SoundsStartedInTimeNeverBeginAheadOfTheirNotes) {
    OnsetClock clock(kFramesPerMs);
    observeSpan(clock, 0, 500'000);
    QRandomGenerator random(11);
    for (int i = 0; i < 2000; ++i) {
        const qint64 callUs = 500'000 + random.bounded(100'000);
        const qint64 lateUs = random.bounded(8000);
        const double dueMs = double(callUs - lateUs) / 1000.0;
        const double behind = clock.framesBehind(mixedAt(callUs), dueMs);
        // A sound begins on its note's frame but for what the readings
        // missed of the lowest difference (a fraction of a millisecond),
        // and at most a period and a reading's millisecond behind it.
        EXPECT_GE(behind, kFramesPerMs * lateUs / 1000.0 - kMissedFrames);
        EXPECT_LE(behind, kFramesPerMs * lateUs / 1000.0 + kPeriod + kFramesPerMs + 1e-6);
    }
}

TEST(PlayerOnsetClock, FollowsADeviceClockThatDriftsEitherWay) {
    for (const double speed : {1.0001, 0.9999}) {
        OnsetClock clock(kFramesPerMs);
        // A minute of playing: 100 ppm is 6 ms.
        observeSpan(clock, 0, 60'000'000, speed);
        const qint64 callUs = 60'000'000;
        const double behind = clock.framesBehind(mixedAt(callUs, speed), callUs / 1000.0);
        EXPECT_GE(behind, 0.0) << "speed " << speed;
        EXPECT_LE(behind, kPeriod + 2 * kFramesPerMs) << "speed " << speed;
    }
}

TEST(PlayerOnsetClock, ReadingsGoStaleAfterASecond) {
    OnsetClock clock(kFramesPerMs);
    EXPECT_TRUE(clock.isStale(0));
    clock.observe(0, 100);
    EXPECT_FALSE(clock.isStale(100 + OnsetClock::kStaleAfterMs));
    EXPECT_TRUE(clock.isStale(101 + OnsetClock::kStaleAfterMs));
}

} // namespace
