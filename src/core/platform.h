#pragma once
// The seam between the simulation and the desktop, in two halves: the
// WindowCanvas, on which the simulation draws (window pixels, blocks,
// bodies, the lens, the direct window picture, the notice that the whole
// picture is stale), and the Host, which plays what it is told (sounds,
// voice notes, clicks), hears notices (tool-window notifications, the last
// file's name) and answers the drag tool's asks (the cursor and the view's
// size). Nothing that crosses it tells the platform to change the world:
// every change happens in the model before the platform hears of it, and
// what the model needs to know of the desktop (which tool windows are
// open) the window tells the model, so a run is the same whichever
// platform is attached.
//
// Every method has a do-nothing default: the base classes are the headless
// platform of tumbits-batch and the tests. The GUI overrides what it shows.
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

// What the simulation draws.
class WindowCanvas {
 public:
  virtual ~WindowCanvas() = default;

  // False for a canvas that shows nothing: the drawing code then spares
  // itself the window calls (and the lens tests) of every pixel. Not
  // virtual: asked for every pixel drawn.
  bool showsWindow() const { return showsWindow_; }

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
  // The whole picture is stale and is painted again from the surface (after
  // a Clear Screen, and after the CA commands that change what is shown).
  virtual void repaintWindow() {}
  // The model moved its view origin to (x, y) (World::viewOriginX/Y are set
  // to the same values afterwards); the view follows as a thumb release on
  // each scroll bar would move it.
  virtual void scrollViewTo(int /*x*/, int /*y*/) {}
  // Body picture `picture` drawn on the window (never on the surface) with its
  // top-left at (wx, wy): 0..27 in 2D (27 the selection mark), 0..7 by depth
  // in 3D.
  virtual void windowBody(int /*picture*/, bool /*threeD*/, int /*wx*/, int /*wy*/) {}
  // The lens rectangle in window coordinates; false while the lens is off.
  virtual bool lensRectangle(int& /*left*/, int& /*top*/, int& /*right*/, int& /*bottom*/) const {
    return false;
  }
  // The lens, when on, is redrawn from the surface.
  virtual void refreshLens() {}
  virtual bool lensOn() const { return false; }

 protected:
  WindowCanvas() = default;
  explicit WindowCanvas(bool showsWindow) : showsWindow_(showsWindow) {}

  // Set by a platform that keeps its window picture in memory; it stays
  // valid as long as the platform does.
  DirectWindow* directWindow_ = nullptr;
  // For a window that shows nothing for a while (its picture held): the
  // drawing code then takes the headless paths, asking one flag per pixel.
  void setShowsWindow(bool on) { showsWindow_ = on; }

 private:
  bool showsWindow_ = true;
};

// What the simulation plays, tells and asks.
class Host {
 public:
  virtual ~Host() = default;

  // --- Tool windows -------------------------------------------------------
  // A numbered notification to an open tool window (105, 200..202, 2, ...);
  // which are open is the model's (Model::toolWindows).
  virtual void notifyTool(ToolWindow /*w*/, int /*command*/) {}
  // The main window's title becomes "TUMBITS!   Last File: <name>" (the file
  // readers and writers, the randomizer and the start-up call this).
  virtual void showLastFile(const char* /*name*/) {}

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
};

// Both halves, as one desktop (or one test double) provides them. The Model
// holds one; which one never changes what the simulation computes.
class Platform : public WindowCanvas, public Host {
 public:
  Platform() = default;

 protected:
  explicit Platform(bool showsWindow) : WindowCanvas(showsWindow) {}
};

// The seam's defaults and no window to draw on: what the Model starts with.
class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform() : Platform(false) {}
};

}  // namespace tumbits
