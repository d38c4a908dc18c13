#pragma once
// What the core calls in the other subsystems. Each function is defined by
// its own subsystem (named beside it); its header there declares the same.

#include "core/graph_history.h"
#include "core/model.h"

namespace tumbits {

// Where furniture and other drawings go: the window (and so also the
// surface, through writePixel) or the surface alone.
enum class DrawTarget : uint8_t { Window, Surface };

// behaviour: surface, sensing, turmites, trails, furniture.
void commitMove2d(Model& m, Tumbit& t);
void senseAndEat2d(Model& m, Tumbit& t);
void turmiteStep2d(Model& m, Tumbit& t);
void turmiteStep3d(Model& m, Tumbit& t);
void refreshEatValues(Model& m);
void fillSurfaceBackground(Model& m);
void drawTrail(Model& m, Tumbit& t);
void drawHead(Model& m, Tumbit& t);
void eraseBody(Model& m, Tumbit& t);
void drawBody(Model& m, Tumbit& t);
void placeFoodPatch(Model& m);
void layFoodPatch(Model& m, DrawTarget target);
void placePoisonPatch(Model& m);
void layPoisonPatch(Model& m, DrawTarget target);
void rebuildTrailRings(Model& m);
void buildBaseColors(Model& m);
void furnishNewWorld(Model& m);
void refurnishWorld(Model& m);

// behaviour, 3D half.
void commitMove3d(Model& m, Tumbit& t);
void senseAndEat3d(Model& m, Tumbit& t);
void rebuild3dBuffers(Model& m);
void clearDepthIndex(Model& m);
void drawTrail3d(Model& m, Tumbit& t);
void drawHead3d(Model& m, Tumbit& t);
uint8_t bodyBitmap3d(const Model& m, const Tumbit& t);
void setProjectionConstants(Model& m);

// behaviour, boid-like kinds; space3d: neighbour geometry.
void boidStep2d(Model& m, Tumbit& t);
void boidStep3d(Model& m, Tumbit& t);
void wolfStep2d(Model& m, Tumbit& t);
void wolfStep3d(Model& m, Tumbit& t);
void beaverStep2d(Model& m, Tumbit& t);
void beaverStep3d(Model& m, Tumbit& t);
void dogStep2d(Model& m, Tumbit& t);
void dogStep3d(Model& m, Tumbit& t);
void owlStep2d(Model& m, Tumbit& t);
void owlStep3d(Model& m, Tumbit& t);
void draggedStep2d(Model& m, Tumbit& t);
void draggedStep3d(Model& m, Tumbit& t);
void computeNeighbourGeometry(Model& m);

// genetics.
void randomizeGenes(Model& m, Tumbit& t);
void express(Model& m, Tumbit& t);
void copyTraits(Model& m, const Tumbit& source, Tumbit& destination);
void timedBreed(Model& m, Colony& c);  // the routine bound to Colony::breed
void timedBreedingStep(Model& m, Colony& c);
void rankAndReset(Model& m, Colony& c);
void hitBreeding(Model& m);

// ca.
void stepSlice(Model& m);
int caCyclesPerStep(const Model& m);
void rebuildCaBuffers(Model& m);

}  // namespace tumbits
