#pragma once
// Which eggs start to shake, on the boards that have shaking eggs (the endless board and the time trial):
// a few at once, drawn among the lower rows.

namespace ShakingEggs {
// Rows whose eggs may start to shake lie below 21 × max(1, device scale) (not rounded).
float rowLimit(float deviceScale);
// Eggs that start shaking at once: 1 .. 4.
int count(int randomNumber);
}  // namespace ShakingEggs
