#pragma once
// Edit, Undo: copies of the model taken before a command that changes the
// world wholesale (a roll, Clear Screen, Line Up Tumbits, a load, a dialog's
// DO IT, Zap, Copy, the Ctrl keys that change every Tumbit or the stereo
// view at once), restored in reverse order. The model's blocks have fixed sizes, so
// a copy is a copy: the storage of every level is made once, when the
// history is made, and taking or restoring one allocates nothing.
//
// A level holds what a saved experiment holds and what is drawn: the world,
// colonies, Tumbits with their tables and genomes, the random generator, the
// world surface with the trails and the furniture, and the cellular
// automaton. The clocks (cycles and breedings run), the Graph's record and
// the lineage record are history, not state, and stay as they are.

#include <memory>
#include <vector>

namespace tumbits {

struct Model;
struct ModelSnapshot;

class UndoHistory {
 public:
  static constexpr int kDefaultLevels = 8;

  // The storage of `levels` copies, sized for m's world.
  explicit UndoHistory(const Model& m, int levels = kDefaultLevels);
  ~UndoHistory();
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // Keeps the model as it is now; the oldest level goes when all are used.
  void take(const Model& m);
  // Puts the model back as the last take found it and forgets that level;
  // false when there is nothing to undo.
  bool undo(Model& m);
  int depth() const { return depth_; }
  int levels() const { return static_cast<int>(levels_.size()); }
  void clear() { depth_ = 0; }

 private:
  std::vector<std::unique_ptr<ModelSnapshot>> levels_;
  int newest_ = -1;  // the ring index of the newest level
  int depth_ = 0;
};

}  // namespace tumbits
