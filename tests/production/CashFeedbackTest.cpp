// Money made visible: the pool that keeps the views, the counter's cash pop-up, the coin
// bursts that show a sum credited when it is paid, the coins' swing, and the decorative cook.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "RestaurantFixture.h"
#include "engine/Movement.h"
#include "engine/Random.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "production/RandomChef.h"

namespace {

using engine::Node;
using engine::Vec3;
using production::CoinItem;
using production::ObjectPool;
using ::testing::ElementsAre;

// ---- the pool ----------------------------------------------------------------------------

class ObjectPoolTest : public RestaurantFixture {
protected:
    // Each call builds a new template object, so tests that call this repeatedly with one name
    // also show that a queue belongs to the name and not to the object.
    static engine::Template Named(const std::string& name) {
        return engine::Template(name, [](Node& view) { view.AddChild("Face"); });
    }
    // Waiting views hang here, and a spawned one stays here until MoveInto takes it elsewhere. As
    // long as none is moved, the child count tells how many views were made.
    Node& PoolNode() { return ObjectPool::Instance().GetNode(); }
};

TEST_F(ObjectPoolTest, SpawnTakesTheOldestWaitingViewOfTheNameElseMakesOne) {
    const engine::Template coin = Named("Coin");
    Node& place = scene.Root().AddChild("Place");
    // Away from the origin, so that keeping the world position differs from keeping the local one:
    // with the root at the origin, a view at (10, 20) has to get the local position (-90, -30).
    place.position = {100.0f, 50.0f, 0.0f};

    Node& a = ObjectPool::Spawn(coin, {10.0f, 20.0f, 0.0f}, 180.0f);
    Node& b = ObjectPool::Spawn(coin, {0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Name(), "Coin");
    EXPECT_TRUE(a.IsShown());
    EXPECT_EQ(a.WorldPosition(), (Vec3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(a.yaw, 180.0f);

    ObjectPool::MoveInto(a, place);
    EXPECT_EQ(a.Parent(), &place);
    EXPECT_EQ(a.WorldPosition(), (Vec3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(a.scale, (engine::Vec2{1.0f, 1.0f}));

    ObjectPool::Despawn(a);
    ObjectPool::Despawn(b);
    ObjectPool::Despawn(a);  // already waiting: queued once
    EXPECT_FALSE(a.IsShown());
    EXPECT_EQ(a.Parent(), &PoolNode());
    EXPECT_EQ(ObjectPool::Instance().Waiting("Coin"), 2u);

    // a went back first and so comes out first, then b. The third call finds the queue empty and
    // has to make another view.
    EXPECT_EQ(&ObjectPool::Spawn(coin, {}, 0.0f), &a);
    EXPECT_EQ(&ObjectPool::Spawn(coin, {}, 0.0f), &b);
    EXPECT_NE(&ObjectPool::Spawn(coin, {}, 0.0f), &a);
    EXPECT_EQ(ObjectPool::Instance().Waiting("Coin"), 0u);
}

TEST_F(ObjectPoolTest, PrespawnFillsOnlyANewQueueAndTemplatesOfOneNameShareIt) {
    ObjectPool::Prespawn(Named("Spark"), 3);
    EXPECT_EQ(ObjectPool::Instance().Waiting("Spark"), 3u);
    ObjectPool::Prespawn(Named("Spark"), 5);
    EXPECT_EQ(ObjectPool::Instance().Waiting("Spark"), 3u);
    const int made = PoolNode().ChildCount();

    for (int i = 0; i < 3; ++i) {
        Node& view = ObjectPool::Spawn(Named("Spark"), {}, 0.0f);
        EXPECT_TRUE(view.IsShown());
        EXPECT_EQ(view.Name(), "Spark");
    }
    // Three spawns emptied the queue without making a view, so the count under the pool node is
    // unchanged. Only the fourth adds one.
    EXPECT_EQ(PoolNode().ChildCount(), made);
    ObjectPool::Spawn(Named("Spark"), {}, 0.0f);
    EXPECT_EQ(PoolNode().ChildCount(), made + 1);

    // A view that went back under another name joins that name's queue.
    Node& other = ObjectPool::Spawn(Named("Ember"), {}, 0.0f);
    other.SetName("Spark");
    ObjectPool::Despawn(other);
    EXPECT_EQ(ObjectPool::Instance().Waiting("Spark"), 1u);
    EXPECT_EQ(ObjectPool::Instance().Waiting("Ember"), 0u);
}

// Despawn has to hang the view back under the pool node. If it stayed hidden under the place, it
// would be destroyed together with the place while its queue still listed it.
TEST_F(ObjectPoolTest, AWaitingViewOutlivesThePlaceItWasShownIn) {
    Node& place = scene.Root().AddChild("Popup");
    Node& view = ObjectPool::Spawn(Named("Coin"), {}, 0.0f);
    ObjectPool::MoveInto(view, place);
    ObjectPool::Despawn(view);
    scene.Destroy(place);
    scene.FlushDestroyed();
    EXPECT_EQ(&ObjectPool::Spawn(Named("Coin"), {}, 0.0f), &view);
}

// ---- the counter's pop-up ----------------------------------------------------------------

TEST_F(RestaurantFixture, APopUpReturnsToThePoolAfterItsClipAndTheNextHandoverReusesIt) {
    StartGame();
    restaurant->SetCash(50.0);
    ASSERT_EQ(PopUps().size(), 1u);
    const Node* first = PopUps()[0];
    EXPECT_EQ(PopUpText(*first), "50");
    // Rounded, since the quotient of two fractions can fall just below a whole number, and a plain
    // cast would then lose a frame.
    const int frames = static_cast<int>(std::lround(kPopUpSeconds / kFrame));
    Step(frames - 1);
    EXPECT_EQ(PopUps().size(), 1u);
    Step();
    EXPECT_TRUE(PopUps().empty());
    // Back beside the second view, which the restaurant made up front.
    EXPECT_EQ(ObjectPool::Instance().Waiting("JumpCash"), 2u);

    // Handovers that overlap take the second view; after that, none is made.
    restaurant->SetCash(70.0);
    // The first view went back last, so 70 takes the other one. Half a clip later that one is
    // still up, and 90 has to take the first.
    Step(frames / 2);
    restaurant->SetCash(90.0);
    ASSERT_EQ(PopUps().size(), 2u);
    EXPECT_EQ(PopUps()[1], first) << "the oldest waiting view goes first";
    EXPECT_EQ(PopUpText(*PopUps()[1]), "90");
    const std::vector<const Node*> overlapping = PopUps();
    std::set<const Node*> views{overlapping.begin(), overlapping.end()};
    // A handover every half clip keeps at most two views up, provided the clip has an even number
    // of frames: two halves then make a whole clip and the older view is back in time. With an odd
    // number they would fall a frame short, and a third view would be needed.
    for (int i = 0; i < 20; ++i) {
        Step(frames / 2);
        restaurant->SetCash(10.0);
        for (const Node* view : PopUps()) {
            views.insert(view);
        }
    }
    EXPECT_EQ(views.size(), 2u);
    // A view hangs either under the pool node or in the pop-up's place, so the two counts together
    // give the number of views made.
    EXPECT_EQ(ObjectPool::Instance().GetNode().ChildCount() + popUpPlace->ChildCount(), 2);
}

TEST_F(RestaurantFixture, ThePopUpRisesFromItsPlaceAndFadesOut) {
    StartGame();
    restaurant->SetCash(50.0);
    const Node& view = *PopUps().at(0);
    const auto& popUp = *view.GetComponent<production::JumpCash>();
    EXPECT_EQ(view.Parent(), popUpPlace);
    EXPECT_EQ(view.position, (Vec3{}));
    const Node& amount = popUp.cashText->GetNode();
    const float startY = amount.position.y;
    float lastY = startY;
    float lastAlpha = 1.0f;
    bool faded = false;
    // The last pass reads the values after the step that sent the view back. Returning to the pool
    // must therefore leave the text where the clip ended, and the reset belongs to the next
    // showing.
    while (view.IsShown()) {
        Step();
        EXPECT_LE(amount.position.y, lastY);
        EXPECT_LE(popUp.cashText->color.a, lastAlpha);
        lastY = amount.position.y;
        lastAlpha = popUp.cashText->color.a;
        // An alpha that never moved would satisfy the check above, so one value below a half is
        // asked for as well.
        faded = faded || lastAlpha < 0.5f;
    }
    EXPECT_FLOAT_EQ(lastY, startY - popUp.rise);
    EXPECT_TRUE(faded);

    // Shown again (after the view made up front), it starts over from its rest place, fully
    // visible.
    restaurant->SetCash(50.0);
    restaurant->SetCash(50.0);
    EXPECT_EQ(PopUps().at(1), &view);
    EXPECT_EQ(amount.position.y, startY);
    EXPECT_EQ(popUp.cashText->color.a, 1.0f);
}

// ---- coin bursts -------------------------------------------------------------------------

class CoinBurstTest : public RestaurantFixture {
protected:
    static constexpr Vec3 kEmitter{270.0f, 600.0f, 0.0f};
    static constexpr Vec3 kTarget{60.0f, 40.0f, 0.0f};

    CoinBurstTest() {
        Node& layer = scene.Root().AddChild("Coins");
        emitter =
            &layer.AddChild("Emitter").AddComponent<production::CoinItemPool>(loop.Tasks(), random);
        emitter->GetNode().position = kEmitter;
        emitter->coinParent = &layer;
        emitter->coinPrefab = engine::Template(
            "Coin", [](Node& view) { view.AddComponent<CoinItem>().movementSpeed = 8.0f; });
        target = &scene.Root().AddChild("Cash");
        target->position = kTarget;
    }

    // Landed coins stay in the scene, hidden under the pool node, so only coins shown together
    // with their parents count as flying.
    std::vector<CoinItem*> FlyingCoins() {
        std::vector<CoinItem*> coins;
        for (CoinItem* coin : scene.Root().GetComponentsInChildren<CoinItem>()) {
            if (coin->GetNode().IsShownInHierarchy()) {
                coins.push_back(coin);
            }
        }
        return coins;
    }

    // Steps until the burst is over and every coin has landed. Returns the coins landed, and
    // checks frame by frame that landing coins add nothing: the sum was paid with the burst.
    // Notes the share of each coin as it starts in `shares`.
    int Land() {
        int landed = 0;
        const double paid = Cash();
        // Coins already in the air are noted first, so a caller may run some frames before calling
        // this.
        std::vector<CoinItem*> flying = FlyingCoins();
        shares.clear();
        for (const CoinItem* coin : flying) {
            shares.push_back(coin->cash);
        }
        StepUntil([&] {
            const std::vector<CoinItem*> now = FlyingCoins();
            for (const CoinItem* coin : now) {
                if (std::find(flying.begin(), flying.end(), coin) == flying.end()) {
                    shares.push_back(coin->cash);
                }
            }
            // A coin has landed when it was flying after the last frame and is not flying now.
            // Coins are told apart by address.
            const auto gone = std::count_if(flying.begin(), flying.end(), [&](CoinItem* coin) {
                return std::find(now.begin(), now.end(), coin) == now.end();
            });
            EXPECT_EQ(Cash(), paid);
            landed += static_cast<int>(gone);
            flying = now;
            // Both conditions are needed: the air can be empty between two starts while the burst
            // still runs, and coins can still be flying when its task is over.
            return loop.Tasks().Count() == 0 && flying.empty();
        });
        return landed;
    }

    // A fixed seed, so the scattered starting points repeat from run to run.
    engine::Random random{7};
    std::vector<double> shares;
    production::CoinItemPool* emitter = nullptr;
    Node* target = nullptr;
};

struct BurstCase {
    double cash;
    double share;
};

// The burst fixture takes no parameters itself, so the parameter interface is added here to give
// the test its GetParam.
class CoinShareTest : public CoinBurstTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(CoinShareTest, TheWholeSumIsPaidAtOnceAndEachOfFiveCoinsShowsTheRoundedShare) {
    emitter->itemCount = 5;
    emitter->Pool(*target, GetParam().cash);
    EXPECT_THAT(Sounds(), ElementsAre("Collect"));
    // Read before a single frame has run, so the payment cannot have waited for a coin.
    EXPECT_EQ(Cash(), GetParam().cash);

    EXPECT_EQ(Land(), 5);
    EXPECT_EQ(shares, std::vector<double>(5, GetParam().share));
    EXPECT_EQ(Cash(), GetParam().cash);
    const std::vector<std::string> sounds = Sounds();
    // One Collect for the burst and one Cash for each of the five landings.
    EXPECT_EQ(sounds.size(), 6u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Cash"), 5);
}

// 1002 / 5 = 200.4 goes down to 200, and 1003 / 5 = 200.6 goes up to 201. Five shares then add up
// to 1000 or 1005 instead of the sum, so paying coin by coin would give a wrong total.
INSTANTIATE_TEST_SUITE_P(Amounts, CoinShareTest,
                         ::testing::Values(BurstCase{1000.0, 200.0}, BurstCase{1002.0, 200.0},
                                           BurstCase{1003.0, 201.0}));

TEST_F(CoinBurstTest, CoinsLeaveOneByOneForPointsAroundTheEmitterAndAreUsedAgain) {
    emitter->itemCount = 4;
    emitter->randomRadius = 50.0f;
    emitter->spawnDeltaTime = 0.25f;
    emitter->Pool(*target, 400.0);
    std::vector<uint64_t> spawnFrames;
    std::vector<Vec3> firstPoints;
    std::set<const CoinItem*> seen;
    // Ends only when four different views have been seen. The first coin must therefore still be
    // flying when the fourth starts 45 frames later, since a view used again would not count as
    // new.
    StepUntil([&] {
        for (CoinItem* coin : FlyingCoins()) {
            if (seen.insert(coin).second) {
                spawnFrames.push_back(loop.Time().Frame());
                firstPoints.push_back(coin->path.at(0));
                EXPECT_EQ(coin->path.at(1), kTarget);
                EXPECT_EQ(coin->cash, 100.0);
            }
        }
        return seen.size() == 4;
    });
    ASSERT_EQ(spawnFrames.size(), 4u);
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
        EXPECT_EQ(spawnFrames[i] - spawnFrames[i - 1], 15u);  // a quarter second
    }
    for (const Vec3& point : firstPoints) {
        // Each axis is checked by itself, so a point may be up to 50 away in x and in y at once.
        EXPECT_LE(std::fabs(point.x - kEmitter.x), 50.0f);
        EXPECT_LE(std::fabs(point.y - kEmitter.y), 50.0f);
        EXPECT_EQ(point.z, 0.0f);
    }
    EXPECT_GT(std::set<float>({firstPoints[0].x, firstPoints[1].x, firstPoints[2].x}).size(), 1u);

    EXPECT_EQ(Land(), 4);
    for (const CoinItem* coin : seen) {
        // Landing has to clear the view, because the pool hands the same one out again. A leftover
        // nodeIndex would start the next flight at the wrong point of its path.
        EXPECT_FALSE(coin->movement);
        EXPECT_EQ(coin->cash, 0.0);
        EXPECT_EQ(coin->nodeIndex, 0);
    }
    // Counted with all coins back, so the second burst of four has to find its views in the pool
    // and make none.
    const int views = ObjectPool::Instance().GetNode().ChildCount();
    emitter->Pool(*target, 400.0);
    EXPECT_EQ(Land(), 4);
    EXPECT_EQ(ObjectPool::Instance().GetNode().ChildCount(), views);
    EXPECT_EQ(Cash(), 800.0);
}

// The payment belongs to the burst and not to its coins, so it arrives even with a count of 0, for
// which there is no share to work out. Sixty frames are run so that a coin starting late would be
// noticed.
TEST_F(CoinBurstTest, ABurstWithoutCoinsStillPaysAndOnlySounds) {
    emitter->itemCount = 0;
    emitter->Pool(*target, 1000.0);
    Step(60);
    EXPECT_EQ(Cash(), 1000.0);
    EXPECT_THAT(Sounds(), ElementsAre("Collect"));
    EXPECT_TRUE(FlyingCoins().empty());
}

// ---- the coin's swing --------------------------------------------------------------------

struct SlerpCase {
    Vec3 from;
    Vec3 to;
    float t;
    Vec3 expected;
};

class SlerpTest : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(SlerpTest, TurnsTheDirectionAndStretchesTheLength) {
    const SlerpCase& c = GetParam();
    const Vec3 got = CoinItem::Slerp(c.from, c.to, c.t);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
}

// About 0.7071, the sine and cosine of 45 degrees, not one half. The quarter turn from length 2 to
// length 4 passes its middle at length 3, with both components at 3 * 0.7071 = 2.12.
const float kHalf = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Cases, SlerpTest,
                         ::testing::Values(
                             // Ends, and shares outside 0..1 held to them.
                             SlerpCase{{3, 4, 0}, {-4, 3, 0}, 0.0f, {3, 4, 0}},
                             SlerpCase{{3, 4, 0}, {-4, 3, 0}, 1.0f, {-4, 3, 0}},
                             SlerpCase{{3, 4, 0}, {-4, 3, 0}, -2.0f, {3, 4, 0}},
                             SlerpCase{{3, 4, 0}, {-4, 3, 0}, 7.0f, {-4, 3, 0}},
                             // A quarter turn halved: 45 degrees, the length between the two.
                             SlerpCase{{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * kHalf, 3 * kHalf, 0}},
                             SlerpCase{{1, 0, 0}, {0, 0, 1}, 0.5f, {kHalf, 0, kHalf}},
                             // Same direction: a straight line.
                             SlerpCase{{1, 1, 0}, {3, 3, 0}, 0.25f, {1.5f, 1.5f, 0}},
                             // From or to the origin: a straight line.
                             SlerpCase{{0, 0, 0}, {4, 2, 0}, 0.5f, {2, 1, 0}},
                             SlerpCase{{4, 2, 0}, {0, 0, 0}, 0.25f, {3, 1.5f, 0}},
                             // Opposite points: through the canvas plane, at right angles halfway.
                             SlerpCase{{2, 0, 0}, {-2, 0, 0}, 0.5f, {0, 2, 0}}));

TEST(CoinSwingTest, RepeatedStepsReachTheWaypoint) {
    Vec3 position{270.0f, 600.0f, 0.0f};
    const Vec3 waypoint{60.0f, 40.0f, 0.0f};
    int frames = 0;
    // Each step covers a share of what is left, so the waypoint is approached without being met
    // exactly, and the flight ends by nearness. The bound of 600 ends the loop if the steps do not
    // converge.
    while (engine::Movement::Distance(position, waypoint) >= CoinItem::kReached && frames < 600) {
        // The speed of 8 that the burst coins have, over a frame of 1 / 60 second. What is left of
        // the turn and of the length shrinks to 0.867 of itself each time, to about 0.24 after ten
        // frames.
        position = CoinItem::Slerp(position, waypoint, 8.0f / 60.0f);
        ++frames;
    }
    EXPECT_LT(frames, 120);
}

// ---- the decorative cook -----------------------------------------------------------------

TEST_F(RestaurantFixture, TheDecorativeCookNeverPlaysTheSamePoseTwiceInARow) {
    engine::Random looks{11};
    Node& view = scene.Root().AddChild("Chef");
    auto& figure =
        view.AddChild("Figure").AddComponent<engine::SkeletonAnimation>(figures.Get("cook"));
    auto& chef = view.AddComponent<production::RandomChef>(loop.Tasks(), looks);
    // One second, matching the 60 frames of each round below, so a round sees a new pose.
    chef.changeTime = 1;
    chef.Start();
    // Start has to find the figure on a child node, as the cook's own node carries no animation.
    EXPECT_EQ(chef.animator, &figure);
    chef.SetSpeed(2);
    EXPECT_EQ(figure.Speed(), 2.0f);

    std::vector<std::string> poses{figure.ClipName()};
    // With eighty draws a pose that can be drawn is very unlikely to be absent, and the fixed seed
    // keeps the outcome the same in each run.
    for (int i = 0; i < 80; ++i) {
        Step(60);
        poses.push_back(figure.ClipName());
    }
    std::set<std::string> distinct{poses.begin(), poses.end()};
    EXPECT_EQ(distinct,
              (std::set<std::string>{"Making_01", "Making_02", "Making_03", "Making_04"}));
    for (std::size_t i = 1; i < poses.size(); ++i) {
        EXPECT_NE(poses[i], poses[i - 1]) << i;
    }
    // The first draw already differs from the pose noted at the start.
    EXPECT_NE(poses[0], "Making_01");
    EXPECT_TRUE(figure.IsLooping());
}

}  // namespace
