// Ranks straight from the stores, against a count of the better scores, on boards whose scores
// cross every band the stores count by.
#include "servers/ranking/RankingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "platform/storage/SqlDatabase.h"
#include "tests/servers/ranking/RedisProcess.h"
#include "tests/support/TempFolder.h"

using ranking::BoardRow;
using ranking::StoreStatus;

namespace {

const std::string kGame = "5be07d19f62a4c3e9a81d0b7c54e2f63";

// Scores at and around the edges of bands of 64^k, ties, fractions, zero and the largest allowed.
std::vector<double> EdgeScores() {
    std::vector<double> scores = {0, 0, 0.5, 1e15, 1e15, 123456789.25};
    for (int k = 1; k <= 8; ++k) {
        double edge = std::ldexp(1.0, 6 * k);
        if (edge > 1e15) break;
        for (double d : {-1.0, -0.5, 0.0, 0.0, 1.0}) scores.push_back(edge + d);
    }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> exponent(0, 15);
    for (int i = 0; i < 400; ++i) scores.push_back(std::floor(std::pow(10.0, exponent(random))));
    return scores;
}

std::string Nick(size_t i) { return "P" + std::to_string(i); }

// Every player's rank against 1 + the number of strictly better scores.
void ExpectRanks(ranking::RankingStore& store, int board, const std::vector<double>& scores) {
    for (size_t i = 0; i < scores.size(); ++i) {
        int64_t expected =
            1 + std::count_if(scores.begin(), scores.end(), [&](double s) { return s > scores[i]; });
        int64_t rank = -1;
        uint64_t version = 0;
        ASSERT_EQ(store.RankOf(kGame, board, Nick(i), &rank, &version), StoreStatus::Ok);
        EXPECT_EQ(rank, expected) << Nick(i) << " with " << scores[i];
    }
}

class RankingStoreRanks : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "redis") {
            redis = std::make_unique<testing_support::RedisProcess>();
            ASSERT_TRUE(redis->running()) << redis->failure();
        }
        auto opened = ranking::OpenRankingStore(location());
        ASSERT_TRUE(opened.ok()) << opened.error();
        store = std::move(opened).value();
    }
    std::string location() const {
        return redis ? redis->storeSpec() : "sqlite:" + (folder / "ranking.db").string();
    }

    testing_support::TempFolder folder;
    std::unique_ptr<testing_support::RedisProcess> redis;
    std::unique_ptr<ranking::RankingStore> store;
};

TEST_P(RankingStoreRanks, RanksCountTheBetterScoresAcrossBands) {
    std::vector<double> scores = EdgeScores();
    std::vector<BoardRow> rows;
    for (size_t i = 0; i < scores.size(); ++i) rows.push_back({Nick(i), "JP", scores[i], 0});
    ASSERT_EQ(store->SubmitScores(kGame, 1, rows), StoreStatus::Ok);
    ExpectRanks(*store, 1, scores);

    // Raises move players between bands; lower scores are ignored.
    for (size_t i = 0; i < scores.size(); i += 3) {
        double raised = scores[i] * 70 + 3;
        if (raised > 1e15) raised = 1e15;
        ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(i), "JP", raised), StoreStatus::Ok);
        ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(i), "JP", raised / 2), StoreStatus::Ok);
        scores[i] = raised;
    }
    ExpectRanks(*store, 1, scores);

    // The other board and a reset board count nothing of this one.
    ASSERT_EQ(store->SubmitScore(kGame, 0, Nick(0), "JP", 5), StoreStatus::Ok);
    ExpectRanks(*store, 0, {5});
    ASSERT_EQ(store->ResetBoard(kGame, 1), StoreStatus::Ok);
    int64_t rank = -1;
    uint64_t version = 0;
    ASSERT_EQ(store->RankOf(kGame, 1, Nick(1), &rank, &version), StoreStatus::Ok);
    EXPECT_EQ(rank, 0);
    std::vector<double> after = {0, 64, 63};
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(i), "JP", after[i]), StoreStatus::Ok);
    ExpectRanks(*store, 1, after);
}

// Two stores on one location stand for two service processes: a top read by one stays current
// (same version) only while nothing that reaches it was written through either.
TEST_P(RankingStoreRanks, TopVersionChangesWhenTheBestRowsMay) {
    auto other = std::move(ranking::OpenRankingStore(location())).value();
    std::vector<BoardRow> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({Nick(i), "JP", 10.0 * i, 0});
    ASSERT_EQ(store->SubmitScores(kGame, 1, rows), StoreStatus::Ok);
    auto top = [&](int count = 3) {
        ranking::BoardTop t;
        EXPECT_EQ(store->Top(kGame, 1, count, &t), StoreStatus::Ok);
        std::vector<std::string> names;
        for (const BoardRow& r : t.rows) names.push_back(r.nickName);
        return std::make_pair(t.version, names);
    };
    auto version = [&] {
        int64_t rank = 0;
        uint64_t v = 0;
        EXPECT_EQ(store->RankOf(kGame, 1, Nick(1), &rank, &v), StoreStatus::Ok);
        return v;
    };
    auto [read, names] = top();
    EXPECT_EQ(names, (std::vector<std::string>{Nick(10), Nick(9), Nick(8)}));
    EXPECT_EQ(version(), read);

    // Below the top or on another board: nothing the top shows has changed, so lists may be served
    // as they were. (What another SQLite connection wrote is not known, so any write of it counts.)
    ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(20), "JP", 5), StoreStatus::Ok);
    ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(1), "JP", 15), StoreStatus::Ok);
    ASSERT_EQ(store->SubmitScore(kGame, 0, Nick(21), "JP", 1000), StoreStatus::Ok);
    EXPECT_EQ(version(), read);

    struct Step {
        const char* what;
        std::function<StoreStatus()> write;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"a new score into the top, written by the other",
         [&] { return other->SubmitScore(kGame, 1, Nick(21), "JP", 95); },
         {Nick(10), Nick(21), Nick(9)}},
        {"a tie with the last row",
         [&] { return other->SubmitScore(kGame, 1, Nick(22), "JP", 90); },
         {Nick(10), Nick(21), Nick(9)}},
        {"a raise inside the top",
         [&] { return store->SubmitScore(kGame, 1, Nick(9), "JP", 200); },
         {Nick(9), Nick(10), Nick(21)}},
        {"a reset by the other", [&] { return other->ResetBoard(kGame, 1); }, {}},
        {"any score on a top shorter than its length",
         [&] { return other->SubmitScore(kGame, 1, Nick(3), "JP", 1); },
         {Nick(3)}},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.write(), StoreStatus::Ok) << step.what;
        uint64_t now = version();
        EXPECT_NE(now, read) << step.what;
        auto [again, current] = top();
        EXPECT_EQ(current, step.expected) << step.what;
        EXPECT_EQ(again, now) << step.what;
        read = again;
    }
}

// A tie at the cut longer than a store can fetch in one go: the earliest achiever of it is listed.
TEST_P(RankingStoreRanks, AHugeTieAtTheCutListsItsEarliestAchiever) {
    std::vector<BoardRow> rows = {{"Top1", "JP", 10, 0}, {"Top2", "JP", 10, 0}};
    for (int i = 0; i < 9000; ++i) rows.push_back({Nick(i), "JP", 5, 0});
    ASSERT_EQ(store->SubmitScores(kGame, 1, rows), StoreStatus::Ok);
    ranking::BoardTop top;
    ASSERT_EQ(store->Top(kGame, 1, 3, &top), StoreStatus::Ok);
    ASSERT_EQ(top.rows.size(), 3u);
    EXPECT_EQ(top.rows[2].nickName, Nick(0));
    EXPECT_EQ(top.rows[2].rank, 3);
    EXPECT_EQ(top.rows[1].rank, 1);
}

// Threads at once on one store, each on a board of its own: every answer is its own caller's.
TEST_P(RankingStoreRanks, ThreadsAtOnceEachGetTheirOwnAnswers) {
    constexpr int kThreads = 12, kSteps = 60;
    std::vector<std::thread> threads;
    std::vector<int> wrong(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            int board = 100 + t;
            for (int i = 0; i < kSteps; ++i) {
                // Each new player beats all before, so the first one's rank grows by one a step.
                if (store->SubmitScore(kGame, board, Nick(i), "JP", 10.0 * (i + 1) + t) != StoreStatus::Ok) {
                    ++wrong[t];
                    continue;
                }
                int64_t rank = 0;
                uint64_t version = 0;
                if (store->RankOf(kGame, board, Nick(0), &rank, &version) != StoreStatus::Ok || rank != i + 1)
                    ++wrong[t];
            }
            ranking::BoardTop top;
            if (store->Top(kGame, board, 1, &top) != StoreStatus::Ok || top.rows.size() != 1 ||
                top.rows[0].score != 10.0 * kSteps + t)
                ++wrong[t];
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

INSTANTIATE_TEST_SUITE_P(Backends, RankingStoreRanks, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

// A board file written before the counts existed gets them when it is opened.
TEST(SqliteRankingStore, CountsTheScoresOfAnEarlierFile) {
    testing_support::TempFolder folder;
    std::string path = (folder / "ranking.db").string();
    std::vector<double> scores = EdgeScores();
    {
        auto store = ranking::OpenRankingStore("sqlite:" + path).value();
        std::vector<BoardRow> rows;
        for (size_t i = 0; i < scores.size(); ++i) rows.push_back({Nick(i), "JP", scores[i], 0});
        ASSERT_EQ(store->SubmitScores(kGame, 1, rows), StoreStatus::Ok);
    }
    {
        auto db = platform::SqlDatabase::Open(path);
        ASSERT_TRUE(db.ok()) << db.error();
        ASSERT_TRUE(
            db.value()->Exec("DROP TRIGGER scores_bands_insert; DROP TRIGGER scores_bands_update;"
                             " DROP TRIGGER scores_bands_delete; DROP TABLE bands;"
                             " PRAGMA user_version = 0"));
    }
    auto store = ranking::OpenRankingStore("sqlite:" + path).value();
    ExpectRanks(*store, 1, scores);
    ASSERT_EQ(store->SubmitScore(kGame, 1, Nick(3), "JP", 1e15), StoreStatus::Ok);
    scores[3] = 1e15;
    ExpectRanks(*store, 1, scores);
}

}  // namespace

// Scripts run by digest; a server that forgot them (restarted, flushed) gets them again.
TEST(RedisRankingStore, RunsItsScriptsAgainAfterTheServerForgetsThem) {
    testing_support::RedisProcess redis;
    ASSERT_TRUE(redis.running()) << redis.failure();
    auto store = ranking::OpenRankingStore(redis.storeSpec()).value();
    auto forget = [&] {
        std::string command = "redis-cli -p " + std::to_string(redis.port()) + " SCRIPT FLUSH >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    ASSERT_EQ(store->SubmitScore(kGame, 1, "A", "JP", 10), StoreStatus::Ok);
    forget();
    ASSERT_EQ(store->SubmitScores(kGame, 1, {{"B", "JP", 30, 0}, {"C", "JP", 20, 0}}), StoreStatus::Ok);
    forget();
    ASSERT_EQ(store->SubmitScore(kGame, 1, "A", "JP", 25), StoreStatus::Ok);
    forget();
    int64_t rank = 0;
    uint64_t version = 0;
    ASSERT_EQ(store->RankOf(kGame, 1, "A", &rank, &version), StoreStatus::Ok);
    EXPECT_EQ(rank, 2);
    forget();
    ranking::BoardTop top;
    ASSERT_EQ(store->Top(kGame, 1, 10, &top), StoreStatus::Ok);
    ASSERT_EQ(top.rows.size(), 3u);
    EXPECT_EQ(top.rows[0].nickName, "B");
    EXPECT_EQ(top.rows[2].nickName, "C");
}
