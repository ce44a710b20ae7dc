#include "orv/fixedtable.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// Counts the elements alive, so that a test sees which operations destroy and which hand over.
struct TRACKED {
  explicit TRACKED(int value = 0) : value(value) { ++alive; }
  ~TRACKED() { --alive; }
  int value;
  static int alive;
};
int TRACKED::alive = 0;

using SMALLTABLE = FIXEDTABLE<TRACKED, 4>;

// Reads the slots one by one, as a check that does not depend on how Count() gets its number.
int Occupied(const SMALLTABLE& table) {
  int n = 0;
  for (int i = 0; i < SMALLTABLE::CAPACITY; ++i) n += table[i] != nullptr;
  return n;
}

TEST(FixedTable, IndexesOutsideTheTableReadNothingAndStoreNothing) {
  SMALLTABLE table;
  for (int i = 0; i < 4; ++i) table.Put(i, new TRACKED(i));
  for (const int outside : {-1, 4, 5, INT_MIN, INT_MAX}) {
    EXPECT_EQ(table[outside], nullptr) << outside;
    TRACKED kept;
    // The address of a local is offered here, so a table that kept it would later delete an object
    // on the stack.
    EXPECT_FALSE(table.Put(outside, &kept)) << outside;
    EXPECT_EQ(table.Release(outside), nullptr) << outside;
    table.Remove(outside);
  }
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(TRACKED::alive, 4);
}

TEST(FixedTable, CountFollowsEveryChangeAndOnlyRemovalDestroys) {
  {
    SMALLTABLE table;
    EXPECT_EQ(table.Add(nullptr), -1);
    EXPECT_EQ(table.Add(new TRACKED(10)), 0);
    EXPECT_EQ(table.Add(new TRACKED(11)), 1);
    ASSERT_TRUE(table.Put(3, new TRACKED(13)));
    EXPECT_EQ(table.FirstFree(), 2);
    EXPECT_EQ(table.Count(), 3);

    ASSERT_TRUE(table.Put(1, new TRACKED(21)));  // the element it held goes
    EXPECT_EQ(table[1]->value, 21);
    EXPECT_EQ(TRACKED::alive, 3);
    ASSERT_TRUE(table.Put(1, table[1]));  // putting a slot's own element back keeps it
    EXPECT_EQ(table[1]->value, 21);

    TRACKED* released = table.Release(0);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->value, 10);
    // Release hands over without destroying: 10 is now the caller's, while 21 and 13 are still in
    // the table.
    EXPECT_EQ(TRACKED::alive, 3);
    EXPECT_EQ(table.Release(0), nullptr);
    EXPECT_EQ(table.FirstFree(), 0);
    EXPECT_EQ(table.Add(released), 0);

    ASSERT_TRUE(table.Put(3, nullptr));
    EXPECT_EQ(TRACKED::alive, 2);
    EXPECT_EQ(table.Add(new TRACKED(2)), 2);
    EXPECT_EQ(table.Add(new TRACKED(3)), 3);
    TRACKED extra;
    EXPECT_EQ(table.Add(&extra), -1) << "a full table leaves the element to the caller";
    EXPECT_EQ(table.FirstFree(), -1);
    EXPECT_EQ(table.Count(), Occupied(table));

    table.Remove(2);
    // Removing from a slot already empty must not lower the count again: 4 goes to 3 and stays
    // there.
    table.Remove(2);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Count(), Occupied(table));
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(TRACKED::alive, 1);  // extra
  }
  EXPECT_EQ(TRACKED::alive, 0);
}

// An element whose destruction leaves another behind, as a dying thing leaves an explosion.
struct HEIR {
  explicit HEIR(FIXEDTABLE<HEIR, 3>* table = nullptr) : table(table) {}
  ~HEIR() {
    // The new element gets no table, so its own destruction adds nothing and the chain ends after
    // one.
    if (table) slotTaken = table->Add(new HEIR());
  }
  FIXEDTABLE<HEIR, 3>* table;
  static int slotTaken;
};
int HEIR::slotTaken = -1;

TEST(FixedTable, WhatADestructorAddsLandsBesideTheSlotBeingEmptied) {
  FIXEDTABLE<HEIR, 3> table;
  table.Add(new HEIR(&table));
  table.Remove(0);
  // The answer is 1 because slot 0 still counts as taken while its element's destructor runs. Were
  // the slot freed first, the newcomer would land in 0.
  EXPECT_EQ(HEIR::slotTaken, 1);
  EXPECT_EQ(table[0], nullptr);
  EXPECT_EQ(table.Count(), 1);
}

// The lowest empty slot as a plain scan from slot 0 finds it.
template <typename T, int N>
int ScanFirstFree(const FIXEDTABLE<T, N>& table) {
  for (int i = 0; i < N; ++i) {
    if (!table[i]) return i;
  }
  return -1;
}

// Random runs of adds, removals, releases and puts, some filling the table and some
// emptying it, in tables whose sizes end inside a word, on a word and past a second-level
// word of the free slots' bits.
template <int N>
void CheckFirstFreeAgainstScan(unsigned seed) {
  FIXEDTABLE<TRACKED, N> table;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> anySlot(0, N - 1);
  for (int round = 0; round < 300; ++round) {
    const int op = static_cast<int>(random() % 8);
    const int times = static_cast<int>(random() % (op == 0 ? N + 2 : 40)) + 1;
    for (int n = 0; n < times; ++n) {
      const int expected = ScanFirstFree(table);
      ASSERT_EQ(table.FirstFree(), expected) << "seed " << seed << " round " << round;
      if (op <= 2) {
        TRACKED* element = new TRACKED;
        const int slot = table.Add(element);
        ASSERT_EQ(slot, expected);
        if (slot < 0) delete element;
      } else if (op <= 4) {
        table.Remove(anySlot(random));
      } else if (op == 5) {
        delete table.Release(anySlot(random));
      } else if (op == 6) {
        table.Put(anySlot(random), random() % 2 ? new TRACKED : nullptr);
      } else {
        // Emptying the low slots of a full table: the next adds come back there.
        table.Remove(static_cast<int>(random() % 3));
      }
    }
  }
  EXPECT_EQ(table.FirstFree(), ScanFirstFree(table));
}

TEST(FixedTable, TheFreeSlotFoundIsTheLowestOneAsTheScanFindsIt) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    CheckFirstFreeAgainstScan<1>(seed);
    CheckFirstFreeAgainstScan<63>(seed);
    CheckFirstFreeAgainstScan<128>(seed);
    CheckFirstFreeAgainstScan<4097>(seed);
  }
  EXPECT_EQ(TRACKED::alive, 0);
}

}  // namespace
