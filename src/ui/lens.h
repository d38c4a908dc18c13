#pragma once
// The lens: a rectangle of the window in which the world surface is shown
// magnified. This class keeps its state and geometry and draws it into the
// window picture; the tool manager routes the commands and clicks to it.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>

namespace tumbits {

struct WorldSurface;

// One stretched copy from the surface onto the window.
struct LensPiece {
  QRect source;
  QRect dest;
};
struct LensPieces {
  std::array<LensPiece, 4> pieces{};
  int count = 0;
};

class Lens {
 public:
  struct Host {
    std::function<int()> viewWidth;
    std::function<int()> viewHeight;
    std::function<int()> originX;
    std::function<int()> originY;
    std::function<int()> worldWidth;
    std::function<int()> worldHeight;
    // One line of scrolling: axis 0 horizontal, 1 vertical; forward right/down.
    std::function<void(int axis, bool forward)> scrollLine;
    std::function<void()> repaintWindow;
  };

  explicit Lens(Host host);

  bool on() const { return on_; }
  bool fullscreen() const { return fullscreen_; }
  QSize size() const { return QSize(width_, height_); }
  int pixelSize() const { return pixel_; }
  QPoint centre() const { return centre_; }
  QRect rectangle() const { return rect_; }
  QPoint worldCentre() const { return worldCentre_; }

  // Commands; they leave choosing the Lens tool to the tool manager.
  void turnOn();         // 2727
  void turnOff();        // 301
  void smaller();        // 303
  void bigger();         // 304
  void fullscreenOn();   // 305 when off
  void fullscreenOff();  // 305 when on
  void coarser();        // 306
  void finer();          // 307
  // A left click with the Lens tool.
  void clickAt(QPoint p);
  // The window was resized (the view size is already new).
  void viewResized();
  // The view origin moved: the world under the centre changed.
  void originMoved() { computeRectangle(); }

  // The copies that draw the lens, for a lens of size W x H at the centre.
  LensPieces pieces() const;
  // Draws the lens and its frame into the window picture.
  void draw(QImage& window, const WorldSurface& surface, QRgb frameColour) const;

  // For tests and the initial state.
  void setSize(int w, int h) {
    width_ = w;
    height_ = h;
    computeRectangle();
  }
  void setCentre(QPoint c) {
    centre_ = c;
    computeRectangle();
  }

 private:
  void place();
  void computeRectangle();

  Host host_;
  bool on_ = false;
  bool fullscreen_ = false;
  int width_ = 200;
  int height_ = 200;
  int pixel_ = 4;
  QPoint centre_;
  QSize saved_{200, 200};
  QRect rect_;
  QPoint worldCentre_;
};

}  // namespace tumbits
