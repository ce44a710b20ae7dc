// How hard the enemies are. The level carries it (ORVLEVEL::difficulty) so that the step
// reads it from what it runs, and a recorded game replays with the same value.
#pragma once

#include <cstdint>

enum DIFFICULTY : int32_t {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
};
constexpr int DIFFICULTY_COUNT = 3;

// What a difficulty does to ships that no player flies. Firing intervals are whole steps:
// a cooldown c becomes (c * cooldownTimes + cooldownPer / 2) / cooldownPer, rounded.
// An enemy's shield takes the damage divided by shieldFactor, so a shield counts that many
// times its value. Normal is the identity and is never applied at all, so that its games
// stay bit for bit what they were.
struct DIFFICULTYSCALE {
  float damageFactor;  // damage of the shots and missiles an enemy fires
  int32_t cooldownTimes, cooldownPer;
  float shieldFactor;
};

constexpr DIFFICULTYSCALE DIFFICULTY_TABLE[DIFFICULTY_COUNT] = {
    {0.5f, 3, 2, 0.75f},  // easy: half the damage, half again as long between shots, 3/4 shield
    {1.0f, 1, 1, 1.0f},   // normal
    {1.5f, 3, 4, 1.5f},   // hard
};

inline bool IsDifficulty(int32_t value) {
  return value >= DIFFICULTY_EASY && value <= DIFFICULTY_HARD;
}

// An unknown value counts as normal.
inline const DIFFICULTYSCALE& DifficultyScale(int32_t difficulty) {
  return DIFFICULTY_TABLE[IsDifficulty(difficulty) ? difficulty : DIFFICULTY_NORMAL];
}

inline float EnemyDamage(int32_t difficulty, float damage) {
  if (difficulty == DIFFICULTY_NORMAL || !IsDifficulty(difficulty)) return damage;
  return damage * DifficultyScale(difficulty).damageFactor;
}

inline int32_t EnemyCooldown(int32_t difficulty, int32_t steps) {
  if (difficulty == DIFFICULTY_NORMAL || !IsDifficulty(difficulty)) return steps;
  const DIFFICULTYSCALE& s = DifficultyScale(difficulty);
  return (steps * s.cooldownTimes + s.cooldownPer / 2) / s.cooldownPer;
}

inline float EnemyShieldLoss(int32_t difficulty, float damage) {
  if (difficulty == DIFFICULTY_NORMAL || !IsDifficulty(difficulty)) return damage;
  return damage / DifficultyScale(difficulty).shieldFactor;
}
