#pragma once
// The mouse tools and the lens, as the main window sees them: the current
// tool with its cursor and check marks, clicks in the world, and the lens
// commands. What a click does to the model is in core/tool_actions.

#include <QCursor>
#include <functional>
#include <memory>

#include "ui/lens.h"

class QImage;

namespace tumbits {

struct Model;

class MouseTools {
 public:
  struct Host {
    std::function<void(const QCursor&)> setCursor;
    // Check marks: the six tool items, Lens On / Lens Off, Fullscreen Lens.
    std::function<void(int tool)> checkTool;
    std::function<void(bool on)> checkLens;
    std::function<void(bool on)> checkFullscreen;
    // The CA is stretched over the window: only Pick may be chosen.
    std::function<bool()> caStretched;
    Lens::Host lens;
  };

  MouseTools(Model& m, Host host);

  int currentTool() const { return tool_; }
  // Refused (false) while the fullscreen lens is on (shown), and for all but
  // Pick while the CA is stretched.
  bool chooseTool(int tool);
  // Whether chooseTool(tool) would be taken now (the menu greys the rest).
  bool toolAllowed(int tool) const;
  void leftClick(int x, int y);
  void rightClick(int x, int y);
  // Lens commands 2727, 301, 303..307; false for any other id.
  bool lensCommand(int id);
  // The view has its new size: the lens adjusts, a fullscreen lens ends.
  void viewResized();

  Lens& lens() { return lens_; }
  const Lens& lens() const { return lens_; }

 private:
  void lensCheckMarks();
  // chooseTool without its refusals.
  void setTool(int tool);
  void ensureLensTool();
  void leaveLensTool();
  bool stretched() const;
  void showNewLens(bool wasOn);

  Model& m_;
  Host host_;
  Lens lens_;
  int tool_;
};

}  // namespace tumbits
