#pragma once
// Moving every active Tumbit at once between cycles. The positions are first
// remembered as a cycle remembers them, so that no trail joins the old place
// to the new one.

namespace tumbits {

struct Model;

// Each active Tumbit to a random point of the placement grid, with a random
// heading.
void scatterTumbits(Model& m);
// Every active Tumbit to the corner at the low x and high y wall.
void lineUpTumbits(Model& m);

}  // namespace tumbits
