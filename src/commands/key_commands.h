#pragma once
// The Ctrl+letter keys. Each key's change to the world is made here, so the
// window and a test or headless run press the same keys; what a key shares
// with a menu item is left to that item's command, which the window runs.

#include "commands/command_ids.h"

namespace tumbits {

struct Model;

// The settings the keys cycle through, shared by all active Tumbits. Each
// starts before its first value: the first press gives 0.
struct CtrlKeySettings {
  int body = -1;
  int line = -1;
  int node = -1;
  int type = -1;
  bool soundToggled = false;
};

// Ctrl + letter ('A'..'Z', any other letter does nothing). Returns the menu
// command the window runs after the key (0 for none): Ctrl+D the rule 2007,
// Ctrl+G and Ctrl+V their Randomize commands, Ctrl+Z Clear Screen.
int ctrlKeyCommand(Model& m, CtrlKeySettings& s, char letter);

// Whether the key itself changes the world wholesale: every active Tumbit's
// body, nodes, lines or type at once (B, N, L, T), or in 3D the stereo view
// with its walls and a cleared screen (O). Edit, Undo keeps a copy of the
// model before such a key; the keys that hand over to a command leave that
// to the command.
bool ctrlKeyChangesWorld(const Model& m, char letter);

}  // namespace tumbits
