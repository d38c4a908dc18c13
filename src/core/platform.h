#pragma once
// The one seam between the simulation and the desktop. The simulation asks
// for everything platform-side through this interface: window pixels, body
// pictures, sounds, the cursor, which tool windows are open, notifications
// and commands for the main window. Every method has a do-nothing default, so
// the base class itself is the headless platform used by tumbits-batch and
// the tests. The GUI overrides what it shows.
//
// Coordinates given to window methods are window (client) coordinates; the
// simulation maps world points through the view origin before calling.

#include <cstdint>

namespace tumbits {

// The modeless tool windows the cycle talks to, in the order the main loop
// offers them keyboard messages.
enum class ToolWindow : uint8_t {
  Scorebox = 0,
  Ecology,
  Colonies,
  Individuals,
  GeneViewer,
  Sound,
  Graph,
  Lineage,
  Count
};

struct CursorPoint {
  int x = 0;
  int y = 0;
};

// A window picture the simulation may write trail pixels into directly, the
// fast path of windowPixel for a platform that keeps its picture in memory:
// 0xFFRRGGBB words, `stride` words a row, the lens rectangle to keep out of,
// and a flag the platform clears when it has presented the picture.
struct DirectWindow {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool lensOn = false;
  int lensLeft = 0, lensTop = 0, lensRight = 0, lensBottom = 0;
  bool dirty = false;
  // The platform rebuilds the whole picture from the surface at its next
  // frame: single pixels need not be mirrored meanwhile.
  bool hold = false;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Window picture -----------------------------------------------------
  // One pixel of the window picture, 0x00RRGGBB.
  virtual void windowPixel(int /*wx*/, int /*wy*/, uint32_t /*rgb*/) {}
  // The window picture is presented as a whole at display rate; this marks
  // that something changed since the last frame.
  virtual void windowChanged() {}
  // The picture to write pixels into without a call each (null: use
  // windowPixel). Not virtual: trail drawing asks for it at every pixel.
  DirectWindow* directWindow() const { return directWindow_; }
  // A block of the world surface (w x h pixels, rows srcStride apart) copied
  // to the window with its top-left at (wx, wy); the window clips it.
  virtual void windowBlock(int /*wx*/, int /*wy*/, int /*w*/, int /*h*/, const uint32_t* /*src*/,
                           int /*srcStride*/) {}
  // The whole client area is painted again (the CA's menu commands ask for it).
  virtual void repaintWindow() {}
  // The view jumps to origin (x, y) as a thumb release on each scroll bar
  // would move it. The caller sets World::viewOriginX/Y to the same values
  // afterwards, so the headless platform needs to do nothing.
  virtual void scrollViewTo(int /*x*/, int /*y*/) {}
  // Body picture `picture` drawn on the window (never on the surface) with its
  // top-left at (wx, wy): 0..27 in 2D (27 the selection mark), 0..7 by depth
  // in 3D.
  virtual void windowBody(int /*picture*/, bool /*threeD*/, int /*wx*/, int /*wy*/) {}
  // The lens rectangle in window coordinates; false while the lens is off.
  virtual bool lensRectangle(int& /*left*/, int& /*top*/, int& /*right*/, int& /*bottom*/) const {
    return false;
  }

  // --- Tool windows and the main window -----------------------------------
  virtual bool isToolOpen(ToolWindow /*w*/) const { return false; }
  // A numbered notification to an open tool window (105, 200..202, 2, ...).
  virtual void notifyTool(ToolWindow /*w*/, int /*command*/) {}
  // A menu command for the main window, e.g. 130 "&Clear Screen".
  virtual void mainWindowCommand(int /*command*/) {}
  // The main window's title becomes "TUMBITS!   Last File: <name>" (the file
  // readers and writers, the randomizer and the start-up call this).
  virtual void showLastFile(const char* /*name*/) {}
  // The lens, when on, is redrawn from the surface.
  virtual void refreshLens() {}
  virtual bool lensOn() const { return false; }

  // --- Sound --------------------------------------------------------------
  // Event sound 0..7 (Prey, Predator, Food, Poison, Wall, Other, Death, Rebirth).
  virtual void playEventSound(int /*index*/) {}
  // A short note of the tone device; 0 is a rest.
  virtual void playVoiceNote(int /*note*/) {}
  virtual void beep() {}
  // The short click noise of the mouse tools, on the tone device.
  virtual void clickNoise() {}

  // --- Cursor and window geometry (the drag tool) --------------------------
  // The cursor in client coordinates of the world view (0, 0 at its top-left
  // corner; may lie outside it), and the view's size inside the scroll bars.
  // The drag motion wraps the cursor around the view with setCursorPosition.
  virtual CursorPoint cursorPosition() const { return {}; }
  virtual void setCursorPosition(CursorPoint /*p*/) {}
  virtual int clientWidth() const { return 0; }
  virtual int clientHeight() const { return 0; }

 protected:
  // Set by a platform that keeps its window picture in memory; it stays
  // valid as long as the platform does.
  DirectWindow* directWindow_ = nullptr;
};

}  // namespace tumbits
