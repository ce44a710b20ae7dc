// A table of owned elements addressed by slot index, its capacity fixed when it is made:
// the shape of each of the level's tables. A slot holds one element or nothing. Reading a
// slot outside the table reads nothing, so that an index taken from a file, a link or a
// user can be looked up without a range test of its own.
#pragma once

#include <bit>
#include <cstdint>
#include <new>

template <typename T, int N>
class FIXEDTABLE {
 public:
  static constexpr int CAPACITY = N;

  FIXEDTABLE() : slots(new (std::nothrow) T*[N]()) {
    for (int i = 0; i < N; ++i) MarkFree(i);
  }
  ~FIXEDTABLE() {
    Clear();
    delete[] slots;
  }
  FIXEDTABLE(const FIXEDTABLE&) = delete;
  FIXEDTABLE& operator=(const FIXEDTABLE&) = delete;

  // False when memory was too short for the slots; the owner must not use the table then.
  bool Allocated() const { return slots != nullptr; }

  static constexpr bool InRange(int i) { return static_cast<unsigned>(i) < static_cast<unsigned>(N); }
  // The element in slot i: null for an empty slot and for every i outside the table.
  T* operator[](int i) const { return InRange(i) ? slots[i] : nullptr; }
  // How many slots hold an element.
  int Count() const { return count; }
  // Grows with every change of what a slot holds, so that what is made from the table can
  // tell that it still stands.
  uint32_t Changes() const { return changes; }

  // The lowest empty slot, or -1 when the table is full. Filling a table of 40000 slots
  // one by one must not cost a scan from slot 0 for each: the empty slots are kept as bits,
  // with a second level telling which words hold any, so that at most N / 4096 + 2 words
  // are read.
  int FirstFree() const {
    for (int s = 0; s < SUMMARY_WORDS; ++s) {
      if (!summary[s]) continue;
      const int word = s * 64 + std::countr_zero(summary[s]);
      return word * 64 + std::countr_zero(freeBits[word]);
    }
    return -1;
  }
  // The element goes to the lowest empty slot, which is returned. On -1 (a null element
  // or a full table) the caller keeps it.
  int Add(T* element) {
    if (!element) return -1;
    const int slot = FirstFree();
    if (slot >= 0) Occupy(slot, element);
    return slot;
  }
  // Slot i takes the element (null empties it), destroying what it held before. False for
  // an i outside the table: the caller keeps the element then.
  bool Put(int i, T* element) {
    if (!InRange(i)) return false;
    if (slots[i] != element) {
      Remove(i);
      if (element) Occupy(i, element);
    }
    return true;
  }
  // Empties slot i and hands its element (null if none) to the caller.
  T* Release(int i) {
    if (!InRange(i) || !slots[i]) return nullptr;
    T* element = slots[i];
    slots[i] = nullptr;
    MarkFree(i);
    --count;
    ++changes;
    return element;
  }
  // Destroys slot i's element. The slot stays taken while the destructor runs, so that
  // whatever the destructor adds to the table lands elsewhere.
  void Remove(int i) {
    static_assert(sizeof(T) > 0, "destroying an element needs its whole type");
    if (!InRange(i) || !slots[i]) return;
    delete slots[i];
    slots[i] = nullptr;
    MarkFree(i);
    --count;
    ++changes;
  }
  void Clear() {
    if (!slots) return;
    for (int i = 0; i < N; ++i) Remove(i);
  }

 private:
  static constexpr int WORDS = (N + 63) / 64;
  static constexpr int SUMMARY_WORDS = (WORDS + 63) / 64;

  void Occupy(int i, T* element) {
    slots[i] = element;
    uint64_t& word = freeBits[i / 64];
    word &= ~(uint64_t{1} << (i % 64));
    if (!word) summary[i / 4096] &= ~(uint64_t{1} << (i / 64 % 64));
    ++count;
    ++changes;
  }
  void MarkFree(int i) {
    freeBits[i / 64] |= uint64_t{1} << (i % 64);
    summary[i / 4096] |= uint64_t{1} << (i / 64 % 64);
  }

  T** slots;
  int count = 0;
  uint32_t changes = 0;
  // Bit i % 64 of word i / 64 is set while slot i is empty; bit w % 64 of summary word
  // w / 64 while word w has any bit set. Bits past N stay clear.
  uint64_t freeBits[WORDS] = {};
  uint64_t summary[SUMMARY_WORDS] = {};
};
