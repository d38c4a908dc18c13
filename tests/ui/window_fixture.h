#pragma once
// The real main window for a test, offscreen, on a world of 648 x 480 (a
// 630 x 460 screen), in a scratch directory so that ACTIVE.KEX and start.kl
// land there, with an in-memory profile.

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "commands/start_up.h"
#include "core/model.h"
#include "persist/profile.h"
#include "ui/main_window.h"

namespace tumbits {

class WindowFixture : public ::testing::Test {
 protected:
  void openWindow(uint16_t seed) {
    ASSERT_TRUE(dir_.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    model_ = std::make_unique<Model>();
    MainWindowOptions o;
    o.screen = ScreenMetrics{630, 460};
    o.seed = seed;
    o.profile = &profile_;
    window_ = std::make_unique<MainWindow>(*model_, o);
    window_->resize(520, 400);
  }
  void TearDown() override {
    window_.reset();
    if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
  }

  MainWindow& w() { return *window_; }
  Model& m() { return *model_; }

  QTemporaryDir dir_;
  QString previousDir_;
  MemoryProfile profile_;
  std::unique_ptr<Model> model_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace tumbits
