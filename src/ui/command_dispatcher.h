#pragma once
// Routes command numbers to their handlers. The main window registers its
// own commands; tool windows, mouse tools, the lens, sound and help register
// theirs (replacing a placeholder route). Unknown numbers are ignored, as the
// menu vocabulary promises.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tumbits {

class CommandDispatcher {
 public:
  using Handler = std::function<void()>;

  // Installs (or replaces) the handler of a command.
  void route(int id, Handler handler);
  // Installs a handler that does nothing yet, remembering which subsystem
  // will provide it; a later route() replaces it.
  void routePending(int id, std::string owner);
  // Runs the handler of id; false when the id has no route at all.
  bool dispatch(int id);

  bool hasRoute(int id) const { return routes_.count(id) != 0; }
  bool isPending(int id) const;
  // Every routed id in ascending order.
  std::vector<int> routedIds() const;
  // The pending ids with the subsystem each waits for.
  std::vector<std::pair<int, std::string>> pendingRoutes() const;
  // The number of dispatches of id since start (handled or pending).
  int dispatchCount(int id) const;

 private:
  struct Route {
    Handler handler;
    std::string pendingOwner;  // empty once a real handler is installed
  };
  std::map<int, Route> routes_;
  std::map<int, int> counts_;
};

}  // namespace tumbits
