/*
 * Checks the About box's animation, the unscaled bitmap copy, the sizes and backgrounds of the
 * artwork, the way from a Help command to its page, and the helpers that write values into labels
 * and buttons. The tests stand alone, but the About box keeps its frame counter outside the dialog
 * object, so that test sets it first. The artwork tests read the pictures directly and also draw
 * them through a QtPlatform window, to see what reaches the screen.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include "dialogs/artwork.h"
#include "dialogs/dialog_text.h"
#include "ui/about_dialog.h"
#include "ui/bitmap_drawing.h"
#include "ui/help_viewer.h"
#include "ui/qt_platform.h"

#include <QLabel>

namespace tumbits {
namespace {

TEST(AboutDialog, FramesRunOneTwoThreeTwoAndSurviveClosing) {
  // The counter outlives every dialog, so it is set here to give a known start whatever ran
  // before.
  AboutDialog::frameCounter() = 0;
  std::vector<int> shown;
  {
    AboutDialog d(nullptr);
    EXPECT_EQ(d.windowTitle(), "About Dialog.  Tumbits is Paused.");
    ASSERT_NE(d.findChild<QPushButton*>("103"), nullptr);
    for (int i = 0; i < 6; ++i) {
      d.tick();
      shown.push_back(d.shownFrame());
    }
    d.accept();
  }
  // The pictures go up and back, 0, 1, 2, 1, so the cycle is four ticks long and the fifth tick
  // shows 0 again.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 0, 1}));
  EXPECT_EQ(AboutDialog::frameCounter(), 3);
  // A new dialog goes on from the counter the closed one left: at 3 the next tick shows picture 1,
  // and the tick after it wraps to 0.
  AboutDialog again(nullptr);
  again.tick();
  EXPECT_EQ(again.shownFrame(), 1);  // starts with the middle picture
  again.tick();
  EXPECT_EQ(again.shownFrame(), 0);
}

TEST(DrawBitmap, CopiesThePictureUnscaled) {
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::white);
  QImage picture(72, 72, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QSize size = drawBitmap(target, picture, 0, 0);
  EXPECT_EQ(size, QSize(72, 72));
  // (71, 71) is the last pixel of a 72 x 72 picture at the origin. Its right and lower neighbours
  // must still be white, so a copy one pixel too large or slightly stretched fails.
  EXPECT_EQ(target.pixel(71, 71), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(72, 71), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(71, 72), qRgb(255, 255, 255));
}

TEST(Artwork, PicturesHaveTheirSizes) {
  EXPECT_EQ(artwork::bodyPicture2d(0).size(), QSize(16, 16));
  EXPECT_EQ(artwork::bodyPicture2d(9).size(), QSize(20, 16));
  EXPECT_EQ(artwork::bodyPicture2d(25).size(), QSize(9, 9));
  EXPECT_EQ(artwork::bodyPicture2d(27).size(), QSize(16, 16));
  // The loop takes in the 2D pictures not checked by index above: none may be wider than 20 or
  // taller than 16.
  int maxW = 0, maxH = 0;
  for (int i = 0; i < artwork::kBodyPictures2d; ++i) {
    maxW = std::max(maxW, artwork::bodyPicture2d(i).width());
    maxH = std::max(maxH, artwork::bodyPicture2d(i).height());
  }
  EXPECT_EQ(QSize(maxW, maxH), QSize(20, 16));
  const int sides[] = {3, 5, 7, 9, 11, 13, 15, 20};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(artwork::bodyPicture3d(i).size(), QSize(sides[i], sides[i]));
  for (int f = 0; f < 3; ++f) EXPECT_EQ(artwork::aboutFrame(f).size(), QSize(72, 72));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(artwork::colonyIcon(c).size(), QSize(32, 32));
  EXPECT_EQ(artwork::programImage().size(), QSize(32, 32));
  // Pictures are drawn, not blank: the Green ones are mostly green.
  const QImage& g = artwork::bodyPicture2d(0);
  int green = 0;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      const QColor c = g.pixelColor(x, y);
      // The margin of 40 counts only clearly green pixels. White, grey and black have equal
      // channels and never count.
      if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++green;
    }
  EXPECT_GT(green, 20);
  EXPECT_NE(artwork::aboutFrame(0), artwork::aboutFrame(2));
}

TEST(Artwork, BodiesShowTheBackgroundAroundThemOnWhiteAndBlack) {
  // On the White Background a body must not sit in a black box: around the
  // creature the window keeps the background it had.
  for (const QRgb background : {qRgb(255, 255, 255), qRgb(0, 0, 0)}) {
    for (bool threeD : {false, true}) {
      const int count = threeD ? artwork::kBodyPictures3d : artwork::kBodyPictures2d;
      for (int i = 0; i < count; ++i) {
        // Each picture gets a fresh window, so nothing of the previous body is left to be counted.
        // At (5, 5) even the 20 x 20 picture ends at 24, well inside the 40 x 40 window.
        QtPlatform window(QSize(40, 40));
        // The hook hands out addresses, which works because the artwork functions return
        // references and not temporary images.
        window.hooks().bodyPicture = [](int picture, bool three) {
          return three ? &artwork::bodyPicture3d(picture) : &artwork::bodyPicture2d(picture);
        };
        window.picture().fill(background);
        window.windowBody(i, threeD, 5, 5);
        const QImage& body = threeD ? artwork::bodyPicture3d(i) : artwork::bodyPicture2d(i);
        // Both counts must end above zero: kept shows that background survives within the
        // picture's rectangle, drawn that the body is visible on this background. A solid box
        // would leave kept at 0.
        int kept = 0, drawn = 0;
        for (int y = 0; y < body.height(); ++y)
          for (int x = 0; x < body.width(); ++x)
            (window.picture().pixel(5 + x, 5 + y) == background ? kept : drawn) += 1;
        EXPECT_GT(kept, 0) << "picture " << i << (threeD ? " 3D" : " 2D");
        EXPECT_GT(drawn, 0) << "picture " << i << (threeD ? " 3D" : " 2D");
        // The corner is outside every creature's outline.
        EXPECT_EQ(
            window.picture().pixel(5, 5 + body.height() - 1) == background ||
                window.picture().pixel(5 + body.width() - 1, 5 + body.height() - 1) == background ||
                window.picture().pixel(5, 5) == background,
            true)
            << "picture " << i;
      }
    }
  }
}

TEST(Help, CommandsReachTheirPages) {
  struct Case {
    int command;
    HelpFile file;
    int context;
    const char* hlp;
  } cases[] = {{710, HelpFile::Controls, 1, "CONTROLS.HLP"},
               {715, HelpFile::Help, 0, "WINHELP.HLP"},
               {711, HelpFile::Paper, 1, "PAPER.HLP"},
               {712, HelpFile::Contact, 1, "CONTACT.HLP"},
               {714, HelpFile::Kib, 1, "KIB.HLP"}};
  HelpViewer viewer;
  for (const Case& c : cases) {
    HelpRequest r{};
    // The return value says whether the command asks for help at all; r is used only after a true.
    ASSERT_TRUE(helpRequestFor(c.command, r));
    EXPECT_EQ(r.file, c.file);
    EXPECT_EQ(r.context, c.context);
    EXPECT_EQ(helpFileName(r.file), c.hlp);
    viewer.showRequest(r);
    EXPECT_TRUE(viewer.pageFound()) << c.hlp;
    EXPECT_EQ(viewer.currentFile(), c.file);
    // The first two characters of the path are dropped, so the viewer's source may begin
    // differently as long as the rest occurs in it.
    EXPECT_TRUE(viewer.currentSource().contains(helpPagePath(c.file).mid(2)));
  }
  HelpRequest r{};
  // 720 has no help page, so no request is made for it.
  EXPECT_FALSE(helpRequestFor(720, r));
}

TEST(DialogText, LabelledValues) {
  QLabel label;
  showLabelledValue(&label, "Rank", -3);
  EXPECT_EQ(label.text(), "Rank = -3");
  // 65535 is the largest unsigned 16-bit value; read as a signed one it would show as -1.
  showLabelledUnsigned(&label, "Cycles", 65535);
  EXPECT_EQ(label.text(), "Cycles = 65535");
  QPushButton button;
  // Unlike the labelled forms, this writes the number alone.
  showValue(&button, 42);
  EXPECT_EQ(button.text(), "42");
}

}  // namespace
}  // namespace tumbits
