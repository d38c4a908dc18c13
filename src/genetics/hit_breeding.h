#pragma once
// Hit breeding: when one Tumbit hits another, the colonies' Endogamy,
// Exogamy and Prey Recruitment switches and the ecology decide whether the
// two cross their genes, a child is written over one of them, a Prey Head
// score is paid, or the hit one is recruited into the hitter's colony.

namespace tumbits {

struct Model;
struct Tumbit;

// Handles every hit recordHit put in the hit matrix (row = hitter, column =
// hit), slot by slot, then clears the matrix's marks and hitPending.
void hitBreeding(Model& m);
// The recruit leaves its colony for the winner's, taking the winner's
// traits but keeping its own genes and score; its old colony gives part of
// its 2D trail budget to the new one. Sets recruitPending.
void recruit(Model& m, const Tumbit& winner, Tumbit& recruited);

}  // namespace tumbits
