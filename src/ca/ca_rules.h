#pragma once
// The nine CA rules. Each is a byte-in, byte-out function of the masked
// neighbour sum and the centre's full byte, with the count mask, the bits a
// Tumbit write adds and the palette that go with it.

#include <cstdint>

#include "ca/ca_state.h"

namespace tumbits {

struct CaRuleInfo {
  const char* menuText;
  CaRuleFn rule;
  CaRowFn rowStep;
  uint8_t countMask;
  uint8_t writeBits;
  CaPalette palette;
};

// Rules 0..8; any other number gives rule 0.
const CaRuleInfo& caRuleInfo(int rule);

// The row step of a rule for a CaStepping (ca_state.h): the widest the
// processor runs, or the one named when it runs it, else the plain one. All
// give the same cells; tests compare them.
bool caSteppingAvailable(CaStepping stepping);
CaRowFn caRowStep(int rule, CaStepping stepping);

// The rule tables, index: value.
extern const uint8_t kLifeTable[18];
extern const uint8_t kBrainTable[27];
extern const uint8_t kVoteTable[10];
extern const uint8_t kRanchVoteTable[10];
extern const uint8_t kRanchOnsetTable[9];
extern const uint8_t kRanchLifeTable[18];
extern const uint8_t kRanchBrainTable[36];

}  // namespace tumbits
