#pragma once

// A level run with nothing drawn, as the replay tool, the tests, the fuzzer
// and the benchmark play one: the simulated clock from 0, a fresh progress
// table at the given chapter and level, no key held and no event pending, the
// run going, and an idle scene where the title menu lies in the game, so that
// the level can switch to the next level and pop itself as it does there.
#include <string>

class IdleScene;

// Everything above but the scene stack, which is left as it is.
void ResetRunState(int chapter, int number);
// The fresh state over an emptied stack with the idle scene alone on it.
void SetUpUnseenRun(int chapter, int number);
// The fresh state, the idle scene, and the level entered over it with the
// level's bindings.
void EnterUnseenLevel(const std::string& levelPath, int chapter, int number);
// Leaves the level (and the next one, if it was entered) as the menu would,
// then empties the stack, unless the scene below is the game's own title menu
// (`keepMenu`); no key stays held, no event pending.
void EndUnseenRun(bool keepMenu = false);

IdleScene& IdleStandIn();
