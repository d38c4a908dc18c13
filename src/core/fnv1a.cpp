/*
 * Chains the active genomes into one hash, so their order counts as well.
 */
#include "core/fnv1a.h"

#include "core/model.h"

namespace tumbits {

uint32_t genesFingerprint(const Model& m) {
  Fnv1a32 h;
  for (int i = 0; i < m.world.population; ++i) {
    const Tumbit& t = m.tumbits[m.world.order[i]];
    h.bytes(t.genome, t.genomeLength);
  }
  return h.digest();
}

}  // namespace tumbits
