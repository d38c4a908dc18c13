#pragma once
// A started world of a typical screen, seeded so every run is the same.

#include <memory>

#include "commands/start_up.h"
#include "core/model.h"

namespace tumbits::testing {

inline constexpr ScreenMetrics kScreen{1010, 700};

inline std::unique_ptr<Model> startedModel(uint16_t seed = 1234, ScreenMetrics screen = kScreen) {
  auto m = std::make_unique<Model>();
  startUp(*m, screen, seed);
  return m;
}

}  // namespace tumbits::testing
