#include "ui/world_view.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

#include "behaviour/trails.h"
#include "behaviour/world_surface.h"
#include "core/model.h"
#include "ui/qt_platform.h"

namespace tumbits {

WorldCanvas::WorldCanvas(QtPlatform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(1, 1);
}

namespace {

// The device a painter on the canvas paints into, where its rows can be
// written as the picture's: an image (the raster backing store, or one the
// canvas is rendered into) of 32-bit pixels that show an opaque 0xFFRRGGBB
// as the picture holds it, reached through a whole-pixel shift alone. Null
// for anything else.
QImage* plainImageDevice(QPainter& p, QPoint& shift) {
  QPaintEngine* engine = p.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
      f != QImage::Format_ARGB32_Premultiplied) {
    return nullptr;
  }
  const QTransform t = p.deviceTransform();
  if (image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate ||
      t.dx() != static_cast<int>(t.dx()) || t.dy() != static_cast<int>(t.dy())) {
    return nullptr;
  }
  shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  return image;
}

}  // namespace

void WorldCanvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = e->rect();
  const QImage& picture = platform_.picture();
  // Rectangle by rectangle: after a refresh the region is the changed tiles,
  // whose bounding rectangle is often the whole view. Into a plain image the
  // rows are copied as they are: QPainter::drawImage takes each rectangle
  // through its clip's spans, which cost about a third again of the copy
  // (0.60-0.67 against 0.46 ms a frame at 2560 x 1440).
  QPoint shift;
  if (QImage* device = plainImageDevice(p, shift)) {
    const QRect into = device->rect().translated(-shift);
    for (const QRect& part : e->region()) {
      const QRect copy = part & picture.rect() & into;
      if (copy.isEmpty()) continue;
      const size_t bytes = static_cast<size_t>(copy.width()) * 4;
      for (int y = copy.top(); y <= copy.bottom(); ++y) {
        std::memcpy(device->scanLine(y + shift.y()) + (copy.left() + shift.x()) * 4,
                    picture.constScanLine(y) + copy.left() * 4, bytes);
      }
    }
  } else {
    for (const QRect& part : e->region()) p.drawImage(part.topLeft(), picture, part);
  }
  // Outside the picture (briefly, while a resize is under way) stays black.
  const QRect pic(QPoint(0, 0), picture.size());
  if (!pic.contains(r)) {
    p.fillRect(QRect(pic.width(), 0, width() - pic.width(), height()), Qt::black);
    p.fillRect(QRect(0, pic.height(), width(), height() - pic.height()), Qt::black);
  }
  ++frames_;
}

void WorldCanvas::mousePressEvent(QMouseEvent* e) {
  if (mousePressed) mousePressed(e);
}
void WorldCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (mouseReleased) mouseReleased(e);
}
void WorldCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (mouseMoved) mouseMoved(e);
}
void WorldCanvas::wheelEvent(QWheelEvent* e) {
  if (wheel) wheel(e);
}
void WorldCanvas::resizeEvent(QResizeEvent*) {
  if (resized) resized(size());
}

WorldView::WorldView(Model& m, QtPlatform& platform, QWidget* parent)
    : QWidget(parent), m_(m), platform_(platform) {
  canvas_ = new WorldCanvas(platform, this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* b : {hbar_, vbar_}) {
    b->setFocusPolicy(Qt::NoFocus);
    // The thumb moves the view only when it is let go.
    b->setTracking(false);
  }
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(canvas_, 0, 0);
  grid->addWidget(vbar_, 0, 1);
  grid->addWidget(hbar_, 1, 0);

  connect(hbar_, &QScrollBar::actionTriggered, this, [this](int a) { onAction(Horizontal, a); });
  connect(vbar_, &QScrollBar::actionTriggered, this, [this](int a) { onAction(Vertical, a); });
  canvas_->resized = [this](QSize s) { resizeView(s); };
  canvas_->wheel = [this](QWheelEvent* e) {
    const QPoint d = e->angleDelta();
    if (d.y() != 0) {
      const bool sideways = (e->modifiers() & Qt::ShiftModifier) != 0;
      scrollView(sideways ? Horizontal : Vertical,
                 d.y() > 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward);
    } else if (d.x() != 0) {
      scrollView(Horizontal, d.x() > 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward);
    }
    e->accept();
  };
  canvas_->mousePressed = [this](QMouseEvent* e) {
    canvas_->setFocus();
    if (clicked) clicked(e->position().toPoint().x(), e->position().toPoint().y(), e->button());
  };
}

int WorldView::scrollBarExtent() {
  return QWidget().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int WorldView::originX() const {
  return m_.world.viewOriginX;
}
int WorldView::originY() const {
  return m_.world.viewOriginY;
}

void WorldView::setRanges() {
  settingBar_ = true;
  hbar_->setRange(0, std::max(m_.world.worldWidth - 1, 0));
  vbar_->setRange(0, std::max(m_.world.worldHeight - 1, 0));
  hbar_->setSingleStep(std::max(m_.world.worldWidth / 16, 1));
  vbar_->setSingleStep(std::max(m_.world.worldHeight / 16, 1));
  hbar_->setPageStep(std::max(m_.world.worldWidth / 4, 1));
  vbar_->setPageStep(std::max(m_.world.worldHeight / 4, 1));
  hbar_->setValue(0);
  vbar_->setValue(0);
  settingBar_ = false;
  m_.world.viewOriginX = 0;
  m_.world.viewOriginY = 0;
}

void WorldView::onAction(Axis axis, int action) {
  if (settingBar_) return;
  QScrollBar* bar = scrollBar(axis);
  // Qt has already moved the slider by its own steps; put it back, then
  // decide where it goes on the torus.
  const int thumb = bar->sliderPosition();
  ScrollRequest r = ScrollRequest::Other;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      r = ScrollRequest::LineBack;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      r = ScrollRequest::LineForward;
      break;
    case QAbstractSlider::SliderPageStepSub:
      r = ScrollRequest::PageBack;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      r = ScrollRequest::PageForward;
      break;
    case QAbstractSlider::SliderMove:
      if (bar->isSliderDown()) return;  // tracking: no change until release
      r = ScrollRequest::ThumbRelease;
      break;
    default:
      break;
  }
  const int old = axis == Horizontal ? m_.world.viewOriginX : m_.world.viewOriginY;
  bar->setSliderPosition(old);
  scrollView(axis, r, thumb);
}

void WorldView::scrollView(Axis axis, ScrollRequest request, int thumb) {
  World& w = m_.world;
  const int extent = axis == Horizontal ? w.worldWidth : w.worldHeight;
  if (extent <= 0) return;
  int16_t& origin = axis == Horizontal ? w.viewOriginX : w.viewOriginY;
  const int old = origin;
  const int p = scrollTarget(old, extent, request, thumb);
  const int d = scrollShift(old, p, extent);
  if (d != 0) {
    origin = static_cast<int16_t>(p);
    settingBar_ = true;
    scrollBar(axis)->setSliderPosition(p);
    scrollBar(axis)->setValue(p);
    settingBar_ = false;
    if (lensOriginMoved) lensOriginMoved();
    // The window's contents follow the origin: rebuilt from the surface, so
    // the strip that came into view is painted before we return.
    paintView();
    present();
    canvas_->repaint();
  } else if (w.caStretched) {
    paintView();
    present();
  }
}

void WorldView::scrollTo(int x, int y) {
  scrollView(Horizontal, ScrollRequest::ThumbRelease, x);
  scrollView(Vertical, ScrollRequest::ThumbRelease, y);
}

void WorldView::paintView() {
  World& w = m_.world;
  if (w.caStretched) {
    if (paintStretchedCa) paintStretchedCa();
    return;
  }
  for (int i = 0; i < w.population; ++i) m_.atOrder(i).bodyShown = 0;
  platform_.beginRefresh();
  behind_ = false;

  const WorldSurface& s = m_.behaviour.surface;
  if (s.width > 0 && s.height > 0 && !s.pixels.empty()) {
    showSurface(false);
  } else {
    platform_.picture().fill(Qt::black);
  }
  if (platform_.lensOn()) platform_.refreshLens();
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m_.atOrder(i);
    // With the drawn flags cleared this also puts a Body Trail's newest
    // body back at its current place, moved or not.
    drawBody(m_, t);
  }
  platform_.windowChanged();
}

void WorldView::showSurface(bool changesOnly) {
  const World& w = m_.world;
  const WorldSurface& s = m_.behaviour.surface;
  const ViewPieces pieces = viewPieces(w.viewOriginX, w.viewOriginY, s.width, s.height,
                                       platform_.picture().width(), platform_.picture().height());
  for (int i = 0; i < pieces.count; ++i) {
    const ViewPiece& p = pieces.pieces[static_cast<size_t>(i)];
    // The surface ends at the world's edges: never copy beyond them.
    const int cw = std::min(p.width, s.width - p.sourceX);
    const int ch = std::min(p.height, s.height - p.sourceY);
    if (cw <= 0 || ch <= 0) continue;
    const uint32_t* from = s.pixels.data() + static_cast<size_t>(p.sourceY) * s.width + p.sourceX;
    if (changesOnly) {
      platform_.refreshBlock(p.destX, p.destY, cw, ch, from, s.width);
    } else {
      platform_.windowBlock(p.destX, p.destY, cw, ch, from, s.width);
    }
  }
}

void WorldView::refreshView(Refresh how) {
  World& w = m_.world;
  const WorldSurface& s = m_.behaviour.surface;
  if (w.caStretched || platform_.lensOn() || platform_.dirty() || s.width <= 0 || s.height <= 0 ||
      s.pixels.empty()) {
    paintView();
    return;
  }
  const bool half = how == Refresh::Half;
  platform_.beginRefresh();
  if (half) platform_.beginHalf(parity_);
  showSurface(true);
  // The bodies of the last frame differed from the surface under them and
  // are gone with it; the bodies are drawn where they are now.
  platform_.setTracking(true);
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m_.atOrder(i);
    t.bodyShown = 0;
    drawBody(m_, t);
  }
  platform_.setTracking(false);
  if (half) {
    platform_.endHalf();
    parity_ ^= 1;
  }
  behind_ = half;
}

bool WorldView::present() {
  if (beforePresent) beforePresent();
  const bool whole = platform_.takeDirty();
  // Taken in any case: what a whole repaint covers is no longer pending.
  const QRegion changed = platform_.takeChangedTiles();
  if (whole) {
    lastPresented_ = QRegion(canvas_->rect());
    canvas_->update();
  } else if (!changed.isEmpty()) {
    lastPresented_ = changed;
    canvas_->update(changed);
  } else {
    lastPresented_ = QRegion();
    return false;
  }
  return true;
}

void WorldView::resizeView(QSize size) {
  viewWidth_ = size.width();
  viewHeight_ = size.height();
  platform_.resizePicture(size);
  if (lensResized) lensResized();
  paintView();
  present();
}

}  // namespace tumbits
