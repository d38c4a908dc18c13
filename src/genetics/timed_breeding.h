#pragma once
// Timed breeding: every cyclesBetweenBreeding cycles a colony's members are
// scored (with the motion penalty and the entropy bonus), ranked, given
// scaled fitness values and bred by roulette selection, crossover, mutation,
// zapping and transposition; then every score is reset.

namespace tumbits {

struct Model;
struct Colony;
struct Tumbit;

// motionPenalty, entropyBonus, rankColony, then the colony's breed routine.
void timedBreedingStep(Model& m, Colony& c);
// Penalizes members that never got further than minimumMotion from their
// anchor, and re-arms every member's motion check.
void motionPenalty(Model& m, Colony& c);
// Rewards non-Boid members whose turning entropy is near targetEntropy, and
// clears their turn histograms. Nothing when maximumBonus is 0.
void entropyBonus(Model& m, Colony& c);
// The normalised entropy 0..1 of the first directionCount turn counters.
float turnEntropy(const Tumbit& t);
// Members into a random order, then best score first; updates the averages.
void rankColony(Model& m, Colony& c);
// Shifts every score by +32000 and sets linear fitness values whose best is
// multiple x the average, never below zero.
void scaleFitness(Model& m, Colony& c, float multiple);
// The routine every colony's breed reference holds.
void timedBreed(Model& m, Colony& c);
// rankColony, then every member's score is 0.
void rankAndReset(Model& m, Colony& c);

}  // namespace tumbits
