#pragma once
// Who is alive, in which colony, and in which update order.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;
struct Colony;

void leavePopulation(Model& m, Tumbit& t);
// The free slot standing at order position population joins colony c.
void joinColony(Model& m, Tumbit& t, uint8_t c);
// After a file set colony and members: icon, colours, other colonies.
void refreshColonyLinks(Model& m, Tumbit& t);
void swapOrder(Model& m, Tumbit& a, Tumbit& b);
void updateAnyBoidLike(Model& m);
// The mean score of a colony's members, truncated toward zero; 0 for an
// empty colony.
int16_t colonyMeanScore(const Model& m, const Colony& c);
void adoptColonyColours(Model& m, Tumbit& t);

}  // namespace tumbits
