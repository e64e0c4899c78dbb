/*
 * Defines the game and battle states and declares their name lookups.
 */
#pragma once

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
/* Must match the number of GameState values; SwitchState uses it as its loop bound. */
constexpr int GAME_STATE_COUNT = 5;

enum class BattleState { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

const char* GameStateName(GameState state);
const char* BattleStateName(BattleState state);
