#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RandomSource.h"
#include "support/EngineFixture.h"

using Platform::RandomSource;

namespace {

// The generator's standard seed: these fractions are the ones its raw output must give on every
// machine (the generator's first four outputs make two 53-bit fractions).
TEST(RandomSourceTest, AFixedSeedGivesTheSameDrawsEverywhere) {
    RandomSource random(5489);
    EXPECT_DOUBLE_EQ(random.Value(), 0.8147236863931789);
    EXPECT_DOUBLE_EQ(random.Range(13.0, 22.0), 21.152127433680572);
}

TEST(RandomSourceTest, SeedingAgainStartsTheSequenceAgain) {
    RandomSource random(7);
    std::vector<double> first{random.Value(), random.Range(13.0, 22.0), static_cast<double>(random.Range(0, 100))};
    random.Seed(7);
    std::vector<double> again{random.Value(), random.Range(13.0, 22.0), static_cast<double>(random.Range(0, 100))};
    EXPECT_EQ(first, again);
    EXPECT_EQ(random.CurrentSeed(), 7u);
    RandomSource other(8);
    EXPECT_NE(other.Value(), first[0]);
}

TEST(RandomSourceTest, RealRangesStayWithinTheirBounds) {
    RandomSource random(1);
    double low = 100, high = 0;
    for (int i = 0; i < 20000; ++i) {
        double value = random.Range(13.0, 22.0);
        ASSERT_GE(value, 13.0);
        ASSERT_LE(value, 22.0);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Uniform over the whole interval, not a corner of it.
    EXPECT_LT(low, 13.01);
    EXPECT_GT(high, 21.99);
    EXPECT_EQ(random.Range(4.5, 4.5), 4.5);
    double reversed = random.Range(22.0, 13.0);
    EXPECT_GE(reversed, 13.0);
    EXPECT_LE(reversed, 22.0);
}

struct IntCase {
    int min;
    int maxExclusive;
    std::set<int> possible;
};

TEST(RandomSourceTest, WholeNumberRangesLeaveTheUpperBoundOut) {
    const IntCase cases[] = {
        {0, 3, {0, 1, 2}},
        {-2, 1, {-2, -1, 0}},
        {5, 6, {5}},
        {5, 5, {5}},   // empty: the lower bound
        {5, -3, {5}},  // reversed: the lower bound
    };
    RandomSource random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) seen.insert(random.Range(c.min, c.maxExclusive));
        EXPECT_EQ(seen, c.possible);
    }
    // The widest span still lands inside it.
    for (int i = 0; i < 100; ++i) {
        int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
    }
}

class EngineRandomTest : public TestSupport::EngineFixture {};

TEST_F(EngineRandomTest, TheEngineDrawsFromItsSeedableSource) {
    engine.GetRandom().Seed(5489);
    EXPECT_DOUBLE_EQ(engine.GetRandom().Value(), 0.8147236863931789);
}

// A routine that waits a drawn time, as the lobby's jackpot sound does: under a fixed seed the
// wait is known to the frame.
class RandomWait : public Platform::Component {
public:
    int played = 0;
    Platform::Routine Loop() {
        while (true) {
            co_await Platform::Wait::Seconds(Owner().GetRandom().Range(13.0, 22.0));
            ++played;
        }
    }
};

TEST_F(EngineRandomTest, AWaitDrawnUnderAFixedSeedEndsOnAKnownFrame) {
    engine.GetRandom().Seed(5489);
    auto* waiter = Platform::GameObject::Create("Lobby")->AddComponent<RandomWait>();
    waiter->StartRoutine(waiter->Loop());
    // The first draw is 20.3325... s: frames of a quarter second reach it on the 82nd.
    Frames(81, 0.25);
    EXPECT_EQ(waiter->played, 0);
    Frames(1, 0.25);
    EXPECT_EQ(waiter->played, 1);
    // The second, 21.1521... s later: at 20.5 + 21.25 = 41.75 s, not at 41.5 s.
    Frames(84, 0.25);
    EXPECT_EQ(waiter->played, 1);
    Frames(1, 0.25);
    EXPECT_EQ(waiter->played, 2);
}

} // namespace
