#pragma once
// The scrolled world view: the client area showing the world surface as a
// torus from the view origin, with the two scroll bars that move the origin.
// The simulation draws into the platform's window picture; this view
// presents that picture at display rate and rebuilds it from the surface
// whenever it has to be painted whole (expose, scroll, resize, clear).

#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <functional>

#include "ui/view_geometry.h"

namespace tumbits {

struct Model;
class QtPlatform;

// The widget the picture is shown on; mouse and keys go to the view's hooks.
class WorldCanvas : public QWidget {
  Q_OBJECT
 public:
  WorldCanvas(QtPlatform& platform, QWidget* parent);
  int framesPainted() const { return frames_; }

  std::function<void(QMouseEvent*)> mousePressed;
  std::function<void(QMouseEvent*)> mouseReleased;
  std::function<void(QMouseEvent*)> mouseMoved;
  std::function<void(QWheelEvent*)> wheel;
  std::function<void(QSize)> resized;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QtPlatform& platform_;
  int frames_ = 0;
};

class WorldView : public QWidget {
  Q_OBJECT
 public:
  enum Axis { Horizontal = 0, Vertical = 1 };

  WorldView(Model& m, QtPlatform& platform, QWidget* parent);

  // Scroll ranges 0..extent - 1 and both positions 0 (the window creation).
  void setRanges();
  // The scroll-bar handler: the line, page and thumb requests of an axis.
  void scrollView(Axis axis, ScrollRequest request, int thumb = 0);
  // Jumps to an origin (the stretched CA and "Resize CA to Window").
  void scrollTo(int x, int y);
  // Rebuilds the whole window picture: surface pieces, lens, bodies.
  void paintView();
  // Brings the picture up to what paintView would make of it, writing only
  // where it differs from the surface and the bodies: the frame after a
  // held Fast batch, where most of a large world has not changed. The
  // tiles written are all that the next present repaints. Falls back to
  // paintView where the picture holds more than the surface and the bodies
  // (the lens, the stretched CA) or something else drew since the last frame.
  //
  // Half is the frame of a held Fast batch that goes on: it compares only
  // every other tile row, the even ones and the odd ones by turns, and
  // the tiles the bodies covered at the last frame or cover now, so that
  // the bodies are where they are now and leave nothing behind, and the
  // other rows show the surface as the frame before found it. Two of them
  // in a row with nothing run between make the whole picture.
  enum class Refresh { Whole, Half };
  void refreshView(Refresh how = Refresh::Whole);
  // Whether the last refresh was a Half one: half of the picture may be a
  // frame behind the surface until a Whole refresh or a paintView.
  bool pictureBehind() const { return behind_; }
  // The parity of the tile rows the next Half refresh compares.
  int nextHalf() const { return parity_; }
  // Presents the picture if anything was drawn since the last frame: the
  // changed tiles alone after refreshView, else the whole picture.
  bool present();
  // What the last present() asked to be repainted: the changed tiles, or
  // the whole canvas.
  const QRegion& lastPresented() const { return lastPresented_; }

  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }
  int originX() const;
  int originY() const;
  WorldCanvas* canvas() const { return canvas_; }
  QScrollBar* scrollBar(Axis axis) const { return axis == Horizontal ? hbar_ : vbar_; }
  // The size the client area (the canvas) takes in the window.
  static int scrollBarExtent();

  // Hooks for the lens (adjusts to a resize, recomputes its world centre)
  // and the stretched CA (draws itself instead of the world).
  std::function<void()> lensResized;
  std::function<void()> lensOriginMoved;
  std::function<void()> paintStretchedCa;
  // Runs first thing in present(): what is drawn once per shown frame
  // rather than at every change (the lens) draws itself here.
  std::function<void()> beforePresent;
  // Mouse clicks in client coordinates, for the mouse tools.
  std::function<void(int x, int y, Qt::MouseButton)> clicked;

 private:
  void onAction(Axis axis, int action);
  // The surface's pieces onto the picture: whole, or where they differ.
  void showSurface(bool changesOnly);
  void resizeView(QSize size);

  Model& m_;
  QtPlatform& platform_;
  WorldCanvas* canvas_;
  QScrollBar* hbar_;
  QScrollBar* vbar_;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  bool settingBar_ = false;
  QRegion lastPresented_;
  bool behind_ = false;
  // The tile rows the next Half refresh compares (row index mod 2).
  int parity_ = 0;
};

}  // namespace tumbits
