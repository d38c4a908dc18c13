/*
 * Checks that CommandDispatcher runs the handler routed to an id, counts its dispatches, and lets
 * a real handler take the place of a pending one.
 */
#include "ui/command_dispatcher.h"

#include <gtest/gtest.h>

namespace tumbits {
namespace {

TEST(CommandDispatcherTest, RoutesKnownIdsAndIgnoresUnknownOnes) {
  CommandDispatcher d;
  int ran = 0;
  d.route(130, [&] { ++ran; });
  EXPECT_TRUE(d.dispatch(130));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(d.dispatch(9999));
  EXPECT_EQ(d.dispatchCount(130), 1);
  // A refused id is not counted.
  EXPECT_EQ(d.dispatchCount(9999), 0);
}

TEST(CommandDispatcherTest, PendingRouteIsReplacedByTheRealHandler) {
  CommandDispatcher d;
  d.routePending(720, "about box");
  EXPECT_TRUE(d.isPending(720));
  // A pending route counts as known, so dispatch returns true.
  EXPECT_TRUE(d.dispatch(720));
  int ran = 0;
  d.route(720, [&] { ++ran; });
  EXPECT_FALSE(d.isPending(720));
  d.dispatch(720);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(d.pendingRoutes().empty());
}

TEST(CommandDispatcherTest, AHandlerMayRerouteItself) {
  CommandDispatcher d;
  int first = 0, second = 0;
  d.route(5, [&] {
    ++first;
    // This replaces the route whose handler is still running, so the dispatcher must keep that
    // handler alive until it returns.
    d.route(5, [&] { ++second; });
  });
  d.dispatch(5);
  d.dispatch(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace tumbits
