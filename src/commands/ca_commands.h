#pragma once
// The commands of the "C&As" menu, one function each, for the main window
// to call with its command numbers. Each does the CA's part and asks the
// window, through the platform, for what the window does around it (clear
// screen, repaint, pick tool, lens off, view jumps). The caller then
// synchronises the menu check marks from caMenuChecks.
//
//   1612 "CA O&n"                caCommandOn
//   1611 "CA &Off"               caCommandOff
//   2000..2008 rules             caCommandRule (2007, from Ctrl+D: Lambda at the
//                                current lambda, then seeded, as runCaCommand does)
//   2009..2011 lambda levels     caCommandLambda (1 low, 2 medium, 3 high)
//   1621 "&Tumbits On"           caCommandTumbitsOn
//   1622 "CA &Wrap"              caCommandWrap
//   1623 "Str&etchable CA"       caCommandStretch
//   1624 "&Seed the CA"          caCommandSeed
//   1625 "Blan&k the CA"         caCommandBlank
//   1627 "Resi&ze CA to Window"  caCommandResizeToWindow (the view's size)
//   1628 "&Less Cells"           caCommandLessCells
//   1629 "&More Cells"           caCommandMoreCells
//   1630..1633 palettes          caCommandPalette

#include <cstdint>

#include "commands/command_ids.h"
#include "core/model.h"

namespace tumbits {

// The step every command of the popup but "CA &Off" begins with. Does
// nothing while the CA runs (false). Otherwise leaves 3D, switches to
// mode 2, takes the cell buffers into use, selects the rule and re-validates
// the size, and returns true: the caller then clears the screen before
// anything else.
bool turnOn(Model& m);


void caCommandOn(Model& m);
void caCommandOff(Model& m);
// rule 0..8.
void caCommandRule(Model& m, int rule);
// level 1 low (0.25), 2 medium (0.33), 3 high (0.5).
void caCommandLambda(Model& m, int level);
void caCommandTumbitsOn(Model& m);
void caCommandWrap(Model& m);
// The Pick tool and the lens cannot be changed while stretched: the window
// chooses Pick and turns its lens off before it stretches the CA.
void caCommandStretch(Model& m);
void caCommandSeed(Model& m);
void caCommandBlank(Model& m);
void caCommandResizeToWindow(Model& m, int viewWidth, int viewHeight);
void caCommandLessCells(Model& m);
void caCommandMoreCells(Model& m);
// palette 0 Standard, 1 Random, 2 Faders, 3 Melt.
void caCommandPalette(Model& m, int palette);

// Runs the CA command with this menu number (1611..1633, 2000..2011);
// false for any other number. Resize to Window takes the view's size.
bool runCaCommand(Model& m, int command, int viewWidth = 0, int viewHeight = 0);

// Which "C&As" items carry a check mark.
struct CaMenuChecks {
  bool caOn = false;          // 1612
  bool caOff = true;          // 1611
  bool tumbitsOn = true;      // 1621
  bool wrap = true;           // 1622
  bool stretched = false;     // 1623
  int ruleCommand = 2000;     // the one of 2000..2008
  int lambdaCommand = 2010;   // the one of 2009..2011
  int paletteCommand = 1630;  // the one of 1630..1633
};
CaMenuChecks caMenuChecks(const Model& m);

}  // namespace tumbits
