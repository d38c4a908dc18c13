#pragma once
// The one test double of the seam: it records everything the simulation
// draws, plays and tells (counts, the last values, or every call where a
// test looks at the sequence) and answers the asks from fields a test sets:
// the lens, the cursor and the view's size.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform.h"
#include "support/recording_platform.h"

namespace tumbits::testing {

class RecordingPlatform : public Platform {
 public:
  // ------------------------------------------------ what is drawn
  struct Block {
    int wx, wy, w, h;
    const uint32_t* src;
    int stride;
  };
  void windowPixel(int wx, int wy, uint32_t rgb) override {
    ++pixels;
    lastX = wx;
    lastY = wy;
    lastRgb = rgb;
  }
  void windowChanged() override { ++windowChanges; }
  void windowBlock(int wx, int wy, int w, int h, const uint32_t* src, int stride) override {
    blocks.push_back({wx, wy, w, h, src, stride});
  }
  void repaintWindow() override {
    ++repaints;
    heard.push_back({Heard::Repaint, 0});
  }
  void scrollViewTo(int x, int y) override { scrolls.push_back({x, y}); }
  void windowBody(int picture, bool, int wx, int wy) override {
    ++bodies;
    lastBody = picture;
    lastX = wx;
    lastY = wy;
  }
  bool lensRectangle(int& left, int& top, int& right, int& bottom) const override {
    if (!lens) return false;
    left = lensLeft;
    top = lensTop;
    right = lensRight;
    bottom = lensBottom;
    return true;
  }
  void refreshLens() override { ++lensRefreshes; }
  bool lensOn() const override { return lens; }

  int pixels = 0;
  int lastX = 0, lastY = 0;
  uint32_t lastRgb = 0;
  int windowChanges = 0;
  std::vector<Block> blocks;
  // Clear Screens and the CA commands that change the whole picture.
  int repaints = 0;
  std::vector<CursorPoint> scrolls;
  int bodies = 0, lastBody = -1;
  int lensRefreshes = 0;
  bool lens = false;
  int lensLeft = 0, lensTop = 0, lensRight = 0, lensBottom = 0;

  // ------------------------------------------------ what is played, told and asked
  struct ToolNote {
    ToolWindow tool;
    int command;
  };
  void notifyTool(ToolWindow w, int command) override { toolNotes.push_back({w, command}); }
  void showLastFile(const char* name) override { titles.push_back(name); }
  void playEventSound(int index) override {
    sounds.push_back(index);
    heard.push_back({Heard::EventSound, index});
  }
  void playVoiceNote(int note) override {
    notes.push_back(note);
    heard.push_back({Heard::VoiceNote, note});
  }
  void beep() override {
    ++beeps;
    heard.push_back({Heard::Beep, 0});
  }
  void clickNoise() override { ++clicks; }
  CursorPoint cursorPosition() const override { return cursor; }
  void setCursorPosition(CursorPoint p) override {
    cursor = p;
    cursorMoves.push_back(p);
  }
  int clientWidth() const override { return client[0]; }
  int clientHeight() const override { return client[1]; }

  // How many notes a tool window had of one command.
  int notesTo(ToolWindow w, int command) const {
    int n = 0;
    for (const ToolNote& t : toolNotes) n += t.tool == w && t.command == command;
    return n;
  }

  std::vector<ToolNote> toolNotes;
  std::vector<std::string> titles;
  std::vector<int> sounds;
  std::vector<int> notes;
  int beeps = 0;
  int clicks = 0;
  CursorPoint cursor;
  std::vector<CursorPoint> cursorMoves;
  int client[2] = {0, 0};

  // What a listener heard, in order: the sounds, the notes, the beeps and
  // the whole-picture repaints.
  struct Heard {
    enum Kind : uint8_t { VoiceNote = 1, EventSound = 2, Repaint = 3, Beep = 4 } kind;
    int value;
    friend bool operator==(const Heard&, const Heard&) = default;
  };
  std::vector<Heard> heard;
};

}  // namespace tumbits::testing
