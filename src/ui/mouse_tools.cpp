#include "ui/mouse_tools.h"

#include "commands/tool_actions.h"
#include "core/model.h"
#include "ui/tool_cursors.h"

namespace tumbits {

MouseTools::MouseTools(Model& m, Host host)
    : m_(m), host_(std::move(host)), lens_(host_.lens), tool_(cmd::kToolPick) {}

bool MouseTools::chooseTool(int tool) {
  if (!toolAllowed(tool)) return false;
  setTool(tool);
  return true;
}

bool MouseTools::toolAllowed(int tool) const {
  if (tool < cmd::kToolPick || tool > cmd::kToolDrag) return false;
  // Refused while the lens fills the window; once switched off it covers
  // nothing, and the tools are free again until it is switched on.
  if (lens_.fullscreen() && lens_.on()) return false;
  return tool == cmd::kToolPick || !stretched();
}

void MouseTools::setTool(int tool) {
  if (host_.setCursor) host_.setCursor(toolCursor(tool));
  if (tool_ == cmd::kToolDrag && tool != cmd::kToolDrag) releaseDrag(m_);
  tool_ = tool;
  if (host_.checkTool) host_.checkTool(tool);
}

void MouseTools::ensureLensTool() {
  // The lens commands choose their tool themselves, also once the fullscreen
  // lens is showing (the lens commands never run over the stretched CA).
  if (tool_ != cmd::kToolLens) setTool(cmd::kToolLens);
}

void MouseTools::leaveLensTool() {
  // Left chosen, the Lens tool would bring the lens back (and scroll the
  // view by a line) at the next click meant for a Tumbit. Pick is the one
  // tool that is always allowed, also over the stretched CA that switches
  // the lens off on its way.
  if (tool_ == cmd::kToolLens) setTool(cmd::kToolPick);
}

void MouseTools::lensCheckMarks() {
  if (host_.checkLens) host_.checkLens(lens_.on());
  if (host_.checkFullscreen) host_.checkFullscreen(lens_.fullscreen());
}

bool MouseTools::stretched() const {
  return host_.caStretched && host_.caStretched();
}

void MouseTools::showNewLens(bool wasOn) {
  // Placing repaints only a lens that was already showing; one just switched
  // on is shown at once too, not only at the next cycle (the run may be
  // paused or in Single Step).
  if (!wasOn && lens_.on() && host_.lens.repaintWindow) host_.lens.repaintWindow();
}

void MouseTools::leftClick(int x, int y) {
  if (tool_ == cmd::kToolLens) {
    // Like the lens commands, the lens stays off over the stretched CA.
    if (stretched()) return;
    const bool wasOn = lens_.on();
    lens_.clickAt(QPoint(x, y));
    lensCheckMarks();
    showNewLens(wasOn);
    return;
  }
  toolLeftClick(m_, tool_, x, y);
}

void MouseTools::viewResized() {
  const bool wasFullscreen = lens_.fullscreen();
  lens_.viewResized();
  if (wasFullscreen && host_.checkFullscreen) host_.checkFullscreen(false);
}

void MouseTools::rightClick(int x, int y) {
  if (tool_ == cmd::kToolLens) {
    lensCommand(301);
    return;
  }
  toolRightClick(m_, tool_, x, y);
}

bool MouseTools::lensCommand(int id) {
  if (id != cmd::kLensOn && id != cmd::kLensOff &&
      (id < cmd::kSmallerLens || id > cmd::kFinerLensPixels))
    return false;
  if (stretched()) return true;
  switch (id) {
    case cmd::kLensOn: {
      const bool wasOn = lens_.on();
      lens_.turnOn();
      lensCheckMarks();
      ensureLensTool();
      showNewLens(wasOn);
      break;
    }
    case cmd::kLensOff:
      lens_.turnOff();
      lensCheckMarks();
      leaveLensTool();
      break;
    case cmd::kSmallerLens:
      lens_.smaller();
      break;
    case cmd::kBiggerLens:
      lens_.bigger();
      break;
    case cmd::kFullscreenLens:
      if (lens_.fullscreen()) {
        lens_.fullscreenOff();
      } else {
        ensureLensTool();
        lens_.fullscreenOn();
      }
      lensCheckMarks();
      break;
    case cmd::kCoarserLensPixels:
      lens_.coarser();
      break;
    case cmd::kFinerLensPixels:
      lens_.finer();
      break;
    default:
      break;
  }
  return true;
}

}  // namespace tumbits
