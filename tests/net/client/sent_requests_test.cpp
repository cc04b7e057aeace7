// The requests waiting for their answers: which request an answer belongs to.

#include "net/client/sent_requests.h"

#include <gtest/gtest.h>

#include "net/protocol/level_exchange_packets.h"

namespace {

TEST(SentRequestsTest, AnswersBelongToTheOldestRequestAndUnansweredPagesExpire) {
    SentRequests requests;
    requests.Note(GetLevelInfosClient(LevelsSortType::Date, 8, 0), 0.0);
    requests.Note(GetLevelInfosClient(LevelsSortType::Date, 8, 1), 1.0);
    EXPECT_FALSE(requests.TakePage()->IsLatest);  // overtaken by page 1
    EXPECT_TRUE(requests.TakePage()->IsLatest);
    EXPECT_FALSE(requests.TakePage().has_value());  // a duplicate answer finds nothing

    // A page never answered is forgotten once it has waited 10 s and another is sent.
    requests.Note(GetLevelInfosClient(LevelsSortType::Rate, 8, 0), 2.0);
    requests.Note(GetLevelInfosClient(LevelsSortType::Rate, 8, 1), 12.5);
    EXPECT_EQ(requests.WaitingPages(), 1u);
    EXPECT_TRUE(requests.TakePage()->IsLatest);

    requests.Note(RateLevelClient(3, 0, 4), 0.0);
    requests.Note(RateLevelClient(4, 0, 4), 0.0);
    EXPECT_FALSE(requests.TakeRating(4));  // the oldest was for 3: swapped answers are refused
    EXPECT_TRUE(requests.TakeRating(4));
    requests.Note(RemoveLevelClient(8, "Ana"), 0.0);
    requests.Clear();
    EXPECT_FALSE(requests.TakeRemoval(8));
}

}  // namespace
