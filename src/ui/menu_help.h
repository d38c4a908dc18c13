#pragma once
// The one-line help of each menu item, shown as its tooltip.

namespace tumbits {

// Null for an id without one.
const char* menuToolTip(int id);

}  // namespace tumbits
