#pragma once
// The GUI side of the simulation's platform seam. It keeps the window
// picture (a QImage of the client area) that the simulation draws into and
// the world view presents at display rate, and hands everything else to
// hooks that the main window and the other GUI parts (tool windows, lens,
// sound, mouse tools) install. A hook left empty behaves as the headless
// platform does.

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/platform.h"

namespace tumbits {

class FrameWorkers;

class QtPlatform : public Platform {
 public:
  struct Hooks {
    std::function<void(ToolWindow, int)> notifyTool;
    std::function<void(const char*)> showLastFile;
    std::function<void()> repaintWindow;
    std::function<void(int, int)> scrollViewTo;
    std::function<void()> refreshLens;
    std::function<void(int)> playEventSound;
    std::function<void(int)> playVoiceNote;
    std::function<void()> beep;
    std::function<void()> clickNoise;
    std::function<CursorPoint()> cursorPosition;
    std::function<void(CursorPoint)> setCursorPosition;
    // The body pictures (2D 0..27, 3D 0..7); null draws nothing.
    std::function<const QImage*(int picture, bool threeD)> bodyPicture;
  };

  explicit QtPlatform(QSize clientSize);
  ~QtPlatform() override;

  Hooks& hooks() { return hooks_; }
  // The lens as the simulation sees it (asked for every pixel drawn): the
  // lens owner reports each change.
  void setLens(bool on, int left, int top, int right, int bottom) {
    lensOn_ = on;
    lens_[0] = left;
    lens_[1] = top;
    lens_[2] = right;
    lens_[3] = bottom;
    direct_.lensOn = on;
    direct_.lensLeft = left;
    direct_.lensTop = top;
    direct_.lensRight = right;
    direct_.lensBottom = bottom;
  }

  void windowPixel(int wx, int wy, uint32_t rgb) override;
  // While held nothing reaches the picture, and the frame's rebuild finds
  // whatever changed on the surface itself.
  void windowChanged() override {
    if (!direct_.hold) dirty_ = true;
  }
  // While held, window writes are skipped: the picture is rebuilt whole from
  // the surface before the next frame is shown (Fast speed, where many
  // cycles pass between two frames). takeHeld says whether that is due.
  void setHold(bool on) {
    direct_.hold = on;
    // Held, the picture takes no pixel: the simulation asks that of one
    // flag (showsWindow) rather than of the platform's direct window too.
    setShowsWindow(!on);
    if (on) held_ = true;
  }
  bool holding() const { return direct_.hold; }
  // Whether a rebuild is due (takeHeld without taking it).
  bool pictureStale() const { return held_; }
  bool takeHeld() {
    const bool h = held_;
    held_ = false;
    return h;
  }
  void windowBlock(int wx, int wy, int w, int h, const uint32_t* src, int srcStride) override;
  void repaintWindow() override;
  void scrollViewTo(int x, int y) override;
  void windowBody(int picture, bool threeD, int wx, int wy) override;
  bool lensRectangle(int& left, int& top, int& right, int& bottom) const override;

  void notifyTool(ToolWindow w, int command) override;
  void showLastFile(const char* name) override;
  void refreshLens() override;
  bool lensOn() const override;

  void playEventSound(int index) override;
  void playVoiceNote(int note) override;
  void beep() override;
  void clickNoise() override;

  CursorPoint cursorPosition() const override;
  void setCursorPosition(CursorPoint p) override;
  int clientWidth() const override { return width_; }
  int clientHeight() const override { return height_; }

  // The picture is never shared: the simulation writes into its pixels
  // through a cached pointer. Hand out only references to it.
  QImage& picture() { return picture_; }
  const QImage& picture() const { return picture_; }
  // A new, black picture of the client size (the caller repaints it).
  void resizePicture(QSize clientSize);
  // True once since the last call if anything was drawn.
  bool takeDirty() {
    const bool d = dirty_ || direct_.dirty;
    dirty_ = false;
    direct_.dirty = false;
    return d;
  }
  bool dirty() const { return dirty_ || direct_.dirty; }

  // The picture in tiles of kTileWidth x kTileHeight pixels, for the frames
  // that bring it up to date with the surface piece by piece: such a frame
  // writes only the runs of pixels that differ (refreshBlock) and the bodies
  // (windowBody while tracking), marks the tiles it wrote, and the view then
  // repaints those tiles alone. Every other write marks the whole picture
  // (dirty), as before.
  static constexpr int kTileWidth = 64;
  static constexpr int kTileHeight = 16;
  // windowBlock for a block that the picture mostly holds already: each run
  // of a tile row is compared first and written, and its tile marked, only
  // where it differs. Returns whether anything was written.
  bool refreshBlock(int wx, int wy, int w, int h, const uint32_t* src, int srcStride);
  // The compare of whole runs goes this many bytes a vector (16 or 32), or
  // the widest below that the processor has; returns the width taken. The
  // widest it has by default; both leave the same pixels and marks.
  int compareRunsWith(int bytes);
  using RowRuns = bool (*)(const uint32_t* from, uint32_t* to, int runs, uint8_t* tiles);
  // Large refreshes are shared with this many helper threads (by default
  // FrameWorkers::helpersForThisMachine(), fixed at the first one).
  void shareRefreshesWith(int helpers);
  // While on, body pictures mark the tiles they cover instead of the whole.
  void setTracking(bool on) { tracking_ = on; }
  // The marked tiles as a region of the picture (clipped to it), unmarked.
  QRegion takeChangedTiles();
  bool tilesChanged() const { return tilesChanged_; }

  // A refresh or a whole repaint begins: the tiles the bodies were drawn on
  // since the last one began become the last frame's bodies.
  void beginRefresh();
  // An interlaced refresh, between beginHalf and endHalf: refreshBlock
  // compares only the tile rows of the given parity (row index mod 2) and
  // the tiles the last frame's bodies covered, and a body drawn meanwhile
  // first brings the tiles it covers up to the surface of the blocks given
  // so far. The other half of the picture then shows the surface of the
  // frame before.
  void beginHalf(int parity);
  void endHalf();

 private:
  void cacheBits();
  // Clips a block at (x0, y0) of w x h to the picture; sx, sy become where
  // its source starts. False when nothing is left.
  bool clip(int& x0, int& y0, int& w, int& h, int& sx, int& sy) const;
  // Sets the tiles under a rectangle (inside the picture) in a map of them.
  void fillTiles(std::vector<uint8_t>& map, int x, int y, int w, int h) const;
  void markTiles(int x, int y, int w, int h);
  // refreshBlock's work on picture rows y0 + r for r in [r0, r1), the block
  // already clipped.
  // With `chosen`, an interlaced refresh's rows and tiles alone.
  bool refreshRows(int r0, int r1, int x0, int y0, int w, int sx, int sy, const uint32_t* src,
                   int srcStride, bool chosen);
  // One picture row of a block during an interlaced refresh: its runs in
  // the tiles marked compared, the rest left as they are.
  bool refreshChosenRuns(const uint32_t* from, uint32_t* to, int x0, int w, const uint8_t* compared,
                         uint8_t* tileRow);
  // Brings the tiles under a rectangle that this interlaced refresh has not
  // compared yet up to the blocks it was given.
  void catchUp(int x, int y, int w, int h);

  // A block given to refreshBlock during an interlaced refresh, clipped:
  // its picture rectangle and where its source's first pixel is.
  struct Block {
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* src = nullptr;
    int stride = 0;
  };

  QImage picture_;
  // The picture's pixels, row after row (Format_RGB32 scan lines are
  // exactly width pixels apart): written per pixel, so kept at hand.
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool dirty_ = true;
  bool lensOn_ = false;
  int lens_[4] = {};
  // The same picture and lens, for the simulation's direct pixel writes.
  DirectWindow direct_;
  bool held_ = false;
  // One byte a tile, row after row; tileColumns_ tiles to a row.
  std::vector<uint8_t> tiles_;
  int tileColumns_ = 0;
  int tileRows_ = 0;
  bool tracking_ = false;
  bool tilesChanged_ = false;
  // Tiles the bodies were drawn on since the last refresh began, and those
  // of the refresh before (tile for tile as tiles_).
  std::vector<uint8_t> bodyTiles_;
  std::vector<uint8_t> lastBodyTiles_;
  // During an interlaced refresh: the tiles compared this frame, and per
  // tile row whether all (1), some (2) or none (0) of them are.
  bool half_ = false;
  std::vector<uint8_t> compared_;
  std::vector<uint8_t> rowsCompared_;
  Block blocks_[4];
  int blockCount_ = 0;
  RowRuns rowRuns_ = nullptr;
  // Share a large refresh's rows out (made at the first one).
  std::unique_ptr<FrameWorkers> workers_;
  Hooks hooks_;
};

}  // namespace tumbits
