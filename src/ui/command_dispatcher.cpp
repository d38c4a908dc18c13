/*
 * Keeps one route per command number and a separate count of dispatches, so replacing a route
 * leaves its count alone. Both route and routePending overwrite the whole entry; only a route with
 * a non-empty owner is pending.
 */
#include "ui/command_dispatcher.h"

#include <utility>

namespace tumbits {

void CommandDispatcher::route(int id, Handler handler) {
  routes_[id] = Route{std::move(handler), {}};
}

void CommandDispatcher::routePending(int id, std::string owner) {
  routes_[id] = Route{[] {}, std::move(owner)};
}

bool CommandDispatcher::dispatch(int id) {
  auto it = routes_.find(id);
  if (it == routes_.end()) return false;
  // Counted before the handler runs, so a handler that asks for its own count finds this dispatch
  // included; unknown ids are not counted.
  ++counts_[id];
  // Copy the handler: a command may re-route itself (a tool window that
  // installs its real handler on first use) while it runs.
  Handler h = it->second.handler;
  if (h) h();
  return true;
}

bool CommandDispatcher::isPending(int id) const {
  auto it = routes_.find(id);
  return it != routes_.end() && !it->second.pendingOwner.empty();
}

std::vector<int> CommandDispatcher::routedIds() const {
  std::vector<int> ids;
  ids.reserve(routes_.size());
  // The map iterates in key order, which gives the ascending ids.
  for (const auto& [id, r] : routes_) ids.push_back(id);
  return ids;
}

std::vector<std::pair<int, std::string>> CommandDispatcher::pendingRoutes() const {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& [id, r] : routes_) {
    if (!r.pendingOwner.empty()) out.emplace_back(id, r.pendingOwner);
  }
  return out;
}

int CommandDispatcher::dispatchCount(int id) const {
  auto it = counts_.find(id);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace tumbits
