#pragma once
// The program's pictures: body pictures of the Tumbits, the program and
// colony icons and the About frames. All are drawn here, in code, so the
// program carries no picture files; each is drawn once and cached.

#include <QIcon>
#include <QImage>
#include <QSize>

namespace tumbits::artwork {

inline constexpr int kBodyPictures2d = 28;  // 27 creatures and the selection mark
inline constexpr int kSelectionMark = 27;
inline constexpr int kBodyPictures3d = 8;
inline constexpr int kAboutFrames = 3;

// Sizes of the 2D body pictures: Green 0..8, Red 9..17, Blue 18..26, mark 27.
QSize bodySize2d(int index);
// Side of the 3D body picture for depth class 0 (back) .. 7 (front).
int bodySide3d(int index);

const QImage& bodyPicture2d(int index);
const QImage& bodyPicture3d(int index);

// "IDI_KIB": a blue box-shaped creature with big yellow eyes and a grin.
const QImage& programImage();
// The same creature drawn at any size (the desktop icon file is made from it).
QImage programImageAt(int side);
QIcon programIcon();
// "IDI_GREENCOL", "IDI_REDCOL", "IDI_BLUECOL", 32 x 32.
const QImage& colonyIcon(int colony);
// "IDB_ABOUT1".."IDB_ABOUT3", 72 x 72.
const QImage& aboutFrame(int frame);

}  // namespace tumbits::artwork
