/*
 * Checks the rules that UserData adds on top of the plain store: how full keys are built, which
 * unlocks ignore the stored value, how coins are added, and how values of different types are
 * written and read. Results are read back through UserData and, where the difference matters,
 * straight from the store.
 */
#include <climits>

#include "app/GameTestSupport.h"
#include "state/UserData.h"

namespace {

using gametest::GameTest;

class UserDataTest : public GameTest {};

TEST_F(UserDataTest, KeysAreTheTitleFollowedByTheFormattedName) {
    EXPECT_EQ(UserData::fullKey("IsMusicInGame"), "Pellomar BrisquetIsMusicInGame");
    // The number replaces %d as printf would write it, so a negative one keeps its sign.
    EXPECT_EQ(UserData::fullKey("unlock%dstage", 3), "Pellomar Brisquetunlock3stage");
    EXPECT_EQ(UserData::fullKey("unlock%dstage", -12), "Pellomar Brisquetunlock-12stage");
    EXPECT_EQ(UserData::fullKey("rtMuvB_27cL%dOXZWUj", 10), "Pellomar BrisquetrtMuvB_27cL10OXZWUj");
    EXPECT_EQ(UserData::fullKey("current stage"), "Pellomar Brisquetcurrent stage");
}

TEST_F(UserDataTest, FirstWorldAndFirstTwoCharactersAreAlwaysUnlocked) {
    UserData::setUnlockedWorld(false, 1);
    EXPECT_TRUE(UserData::getIsWorldUnlocked(1));
    // The fallback is true, so a false result can only come from the stored value.
    EXPECT_FALSE(store().getBoolForKey("Pellomar Brisquetunlock1stage", true));  // the write still happened
    UserData::setUnlockedCharacter(false, 2);
    EXPECT_TRUE(UserData::getIsCharacterUnlocked(1));
    EXPECT_TRUE(UserData::getIsCharacterUnlocked(2));
    EXPECT_FALSE(UserData::getIsCharacterUnlocked(3));
    EXPECT_FALSE(UserData::getIsWorldUnlocked(2));

    // World 0 gets no such exception: it is locked on an empty store and opens only through a
    // write.
    UserData::setUnlockedWorld(true, 0);
    EXPECT_TRUE(UserData::getIsWorldUnlocked(0));
}

TEST_F(UserDataTest, BonusCoinsAddAndMayGoBelowZero) {
    struct Case {
        int total;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {3, -5, -2},
        {100, 0, 100},
        {0, 250, 250},
        {INT_MAX - 1, 5, INT_MAX},  // saturates rather than wrapping to a negative total
        {INT_MIN + 1, -5, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.amount));
        UserData::setTotalCoint(c.total);
        UserData::addBonusCoin(c.amount);
        EXPECT_EQ(UserData::getTotalCoin(), c.expected);
        // Reading again after a restart checks the saved total and not just a value held in
        // memory.
        restartStore();
        EXPECT_EQ(UserData::getTotalCoin(), c.expected);
    }
}

TEST_F(UserDataTest, AddingNothingStillWritesTheTotal) {
    ASSERT_FALSE(store().hasKey(UserData::fullKey("zxc908KLmno_5172QT6F")));
    UserData::addBonusCoin(0);
    // The total equals the default of 0, so only the presence of the key shows that a write took
    // place.
    EXPECT_TRUE(store().hasKey(UserData::fullKey("zxc908KLmno_5172QT6F")));
    EXPECT_EQ(UserData::getTotalCoin(), 0);
}

TEST_F(UserDataTest, TypedAccessRoundTripsEveryType) {
    UserData::setValueKey("ratio", 0.75f);
    EXPECT_FLOAT_EQ(UserData::getValueKey("ratio", 0.1f), 0.75f);
    UserData::setValueKey("count", 42);
    EXPECT_EQ(UserData::getValueKey("count", 0), 42);
    UserData::setValueKey("flag", false);
    EXPECT_FALSE(UserData::getBoolKey("flag", true));
    // In C++ a literal converts to bool more readily than to std::string, so without an overload
    // for character pointers this would be stored as true.
    UserData::setValueKey("name", "Brisquet");  // a text literal stays a text
    EXPECT_EQ(UserData::getStringKey("name", ""), "Brisquet");
    EXPECT_EQ(store().getStringForKey("Pellomar Brisquetname", ""), "Brisquet");

    // The same missing key is read as four types in turn. A read that saved its default would show
    // up in the reads after it.
    EXPECT_EQ(UserData::getValueKey("absent", 9), 9);
    EXPECT_FLOAT_EQ(UserData::getValueKey("absent", 2.5f), 2.5f);
    EXPECT_TRUE(UserData::getBoolKey("absent", true));
    EXPECT_EQ(UserData::getStringKey("absent", "none"), "none");
}

}  // namespace
