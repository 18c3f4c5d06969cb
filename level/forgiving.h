#pragma once

// The floor of timing the shipped levels keep: what "forgiving" means to the
// reach's timing windows and to glorble-forgive alike.

// Updates a press may come early or late and still do the same: the floor
// the shipped levels keep for every press (50 ms either way).
constexpr int kForgivingShift = 3;
// A move forgives when its jump may come anywhere in this many updates in a
// row (kForgivingShift either way of one of them).
constexpr int kForgivingWindow = 2 * kForgivingShift + 1;
