/*
 * Turns a model's parameters, a whole experiment or a single Tumbit into lines of numbers and
 * back. One set of walks fixes the line order for both directions: given a writing callback they
 * fetch values from the model, given a reading one they take them from the text, and the counts
 * they meet steer the loops either way. Reading is in stages: lines are parsed and staged, the
 * lists are checked against each other, the motion lines follow if wanted, and only then are
 * values stored. A refused text therefore leaves the model or Tumbit as it was.
 */
#include "persist/file_formats.h"

#include <span>
#include <vector>

#include "core/model.h"
#include "persist/file_tables.h"
#include "persist/number_lines.h"

namespace tumbits {
namespace {

namespace pb = params_block;

// Where a line's value lives: the colony of its group, the slot of its
// Tumbit and its entry in a list.
struct At {
  int colony = 0;
  // The index into the model's Tumbits, not a position in the order. Parts that a field has no use
  // for stay 0.
  int slot = 0;
  int entry = 0;
};

// The structure a parameter block's counts and lists give, as met on the
// way through it.
struct Shape {
  int population = 0;
  // Only the first population entries mean anything. The rest are 0, which is a slot number too,
  // so loops must stop at the count; the same holds for members and memberCount.
  uint8_t order[kSlots] = {};
  uint8_t memberCount[kColonies] = {};
  uint8_t members[kColonies][kSlots] = {};
  uint8_t colonyOf[kSlots] = {};  // by order position
};

// The walks below visit a block's lines in file order and hand each to
// line(field, at, what, value), which writes or reads it and gives its
// value; a false return ends the walk. The counts met on the way bound the
// repeats that follow them.

template <class Line>
bool eachLine(std::span<const FileField> table, const At& at, const char* groupWhat, Line& line) {
  // The value is dropped here, so a count that bounds later lines cannot sit in a table walked
  // this way: it has to be handed to line() by itself, as the population is.
  int32_t v = 0;
  for (const FileField& f : table) {
    if (!line(f, at, f.what ? f.what : groupWhat, v)) return false;
  }
  return true;
}

// Fills shape as it goes, from the model when writing and from the text when reading. The loops
// index arrays of kSlots entries by the population and the member counts, so both must be at most
// kSlots by the time line() returns them.
template <class Line>
bool walkParamsBlock(Line&& line, Shape& shape) {
  int32_t v = 0;
  if (!eachLine(pb::head(), {}, nullptr, line)) return false;
  if (!line(pb::kPopulation, At{}, pb::kPopulation.what, v)) return false;
  shape.population = v;
  for (int i = 0; i < shape.population; ++i) {
    if (!line(pb::kOrderEntry, At{0, 0, i}, pb::kOrderEntry.what, v)) return false;
    shape.order[i] = static_cast<uint8_t>(v);
  }
  if (!eachLine(pb::afterOrder(), {}, nullptr, line)) return false;
  for (int c = 0; c < kColonies; ++c) {
    if (!eachLine(pb::eatRow(), At{c, 0, 0}, "the eat values", line)) return false;
  }
  for (int c = 0; c < kColonies; ++c) {
    const std::string what = std::string("the settings of colony ") + kColonyNames[c];
    if (!line(pb::kMemberCount, At{c, 0, 0}, what.c_str(), v)) return false;
    shape.memberCount[c] = static_cast<uint8_t>(v);
    if (!eachLine(pb::colonyGroup(), At{c, 0, 0}, what.c_str(), line)) return false;
    const std::string members = std::string("the members of colony ") + kColonyNames[c];
    for (int k = 0; k < shape.memberCount[c]; ++k) {
      if (!line(pb::kMember, At{c, 0, k}, members.c_str(), v)) return false;
      shape.members[c][k] = static_cast<uint8_t>(v);
    }
  }
  const std::span<const FileField> traits = pb::traits();
  for (int i = 0; i < shape.population; ++i) {
    for (const FileField& f : traits) {
      // Traits are filed by order position but belong to a slot: with an order of 5, 2 the first
      // group goes to slot 5 and the second to slot 2. When reading, the slot is not yet checked,
      // which is why it may only be staged here and not used as an index.
      if (!line(f, At{0, shape.order[i], 0}, "the traits of the Tumbits", v)) return false;
      // Recognised by its address as the table's first entry, so the colony has to stay the first
      // trait; checkParams compares it with the member lists.
      if (&f == &traits[0]) shape.colonyOf[i] = static_cast<uint8_t>(v);
    }
  }
  return eachLine(pb::tail(), {}, nullptr, line);
}

// The length line decides how many gene lines follow, so it must come first and the two must agree
// in a written file. A length of 0 gives no gene lines.
template <class Line>
bool walkGenome(Line& line, const FileField& lengthLine, const FileField& geneLine, int slot,
                const char* what, const char* genesWhat) {
  int32_t length = 0;
  if (!line(lengthLine, At{0, slot, 0}, lengthLine.what ? lengthLine.what : what, length)) {
    return false;
  }
  int32_t v = 0;
  for (int k = 0; k < length; ++k) {
    if (!line(geneLine, At{0, slot, k}, geneLine.what ? geneLine.what : genesWhat, v)) return false;
  }
  return true;
}

// Needs the shape that walkParamsBlock filled, for the population and the order. When reading,
// checkParams must have passed too, so that the slots are known to be in range and distinct.
template <class Line>
bool walkMotionBlock(Line&& line, const Shape& shape) {
  for (int i = 0; i < shape.population; ++i) {
    const std::string what = "the motion of Tumbit " + std::to_string(i + 1) + " in the order";
    const std::string genes = "the genes of Tumbit " + std::to_string(i + 1) + " in the order";
    const int slot = shape.order[i];
    if (!eachLine(motion_block::motion(), At{0, slot, 0}, what.c_str(), line)) return false;
    if (!walkGenome(line, motion_block::kGenomeLength, motion_block::kGene, slot, what.c_str(),
                    genes.c_str())) {
      return false;
    }
  }
  return true;
}

template <class Line>
bool walkIndividual(Line&& line) {
  if (!eachLine(individual_block::traits(), {}, nullptr, line)) return false;
  return walkGenome(line, individual_block::kGenomeLength, individual_block::kGene, 0, nullptr,
                    nullptr);
}

// ---------------------------------------------------------------- writing

void put(NumberWriter& out, const FileField& f, int32_t v) {
  // Writing follows the field's written conversion and readLine its read one; they are separate
  // settings of a field.
  if (f.written == Conversion::kUnsigned) {
    out.u(static_cast<uint32_t>(v));
  } else {
    out.i(v);
  }
}

// Writes the model's lines.
auto writerOf(const Model& m, NumberWriter& out) {
  return [&m, &out](const FileField& f, const At& at, const char*, int32_t& v) {
    // A field with a getTumbit belongs to a Tumbit, otherwise to the model or one of its colonies.
    // Storing the result in v is what gives the walks their counts when writing.
    v = f.getTumbit ? f.getTumbit(m.tumbits[at.slot], at.entry)
                    : f.getModel(m, at.colony, at.entry);
    put(out, f, v);
    return true;
  };
}

// ---------------------------------------------------------------- reading

// One line read as its conversion and reduced to its width. A count that
// its range refuses stops the reading at its own line.
bool readLine(NumberReader& in, const FileField& f, const At& at, const char* what, int32_t& v) {
  uint16_t bits = 0;
  if (f.read == Conversion::kUnsigned) {
    if (!in.u(bits, what)) return false;
  } else {
    int16_t value = 0;
    if (!in.i(value, what)) return false;
    bits = static_cast<uint16_t>(value);
  }
  // The reduction comes before the range check, so the range sees the stored value: 300 in an
  // 8-bit field becomes 300 - 256 = 44, and a signed -1 becomes 255. In a 16-bit field a signed -1
  // stays -1.
  if (f.bits == 8) {
    v = bits & 0xFF;
  } else {
    v = f.read == Conversion::kSigned ? static_cast<int16_t>(bits) : bits;
  }
  if (f.check == CheckAt::kAsRead && (v < f.lo || v > f.hi)) {
    in.fail(rangeRefusal(f, v, in.line(), at.colony, at.slot));
    return false;
  }
  return true;
}

// A line as read, waiting for the whole file to pass.
struct Staged {
  // Points at the table entry itself, so a field handed to the reader must outlive the staging; a
  // temporary copy would dangle by the time of commit.
  const FileField* field;
  uint8_t colony;
  uint8_t slot;
  int16_t entry;
  int32_t value;
};

// Holds references to the reader and the list, so both must outlive the walk. A second walk with
// the same list appends to it, as the motion block does.
auto readerInto(NumberReader& in, std::vector<Staged>& staged) {
  return [&in, &staged](const FileField& f, const At& at, const char* what, int32_t& v) {
    if (!readLine(in, f, at, what, v)) return false;
    staged.push_back({&f, static_cast<uint8_t>(at.colony), static_cast<uint8_t>(at.slot),
                      static_cast<int16_t>(at.entry), v});
    return true;
  };
}

// The limits of the model that a file must keep: every active slot named
// once, each colony listing exactly its own active Tumbits; then the ranges
// that wait for those lists (the turmite tables of 1 to 100 states).
bool checkParams(const Shape& f, const std::vector<Staged>& staged, std::string& why) {
  // The order position of a slot, or -1 if the slot is not active.
  int orderPos[kSlots];
  for (int& p : orderPos) p = -1;
  for (int i = 0; i < f.population; ++i) {
    const int s = f.order[i];
    // An empty text means in range. This has to precede the lookup below: the slot is a byte up to
    // 255, while orderPos has only kSlots entries.
    why = rangeRefusal(pb::kOrderEntry, s, 0, 0, 0);
    if (!why.empty()) return false;
    if (orderPos[s] >= 0) {
      why = "the order names slot " + std::to_string(s) + " twice";
      return false;
    }
    orderPos[s] = i;
  }
  int listedBy[kSlots];
  for (int& c : listedBy) c = -1;
  int members = 0;
  for (int c = 0; c < kColonies; ++c) {
    for (int k = 0; k < f.memberCount[c]; ++k) {
      const int s = f.members[c][k];
      const std::string colony = std::string("colony ") + kColonyNames[c];
      why = rangeRefusal(pb::kMember, s, 0, c, 0);
      if (!why.empty()) return false;
      // Also catches a slot that the same colony lists twice, since listedBy is set as soon as an
      // entry passes.
      if (listedBy[s] >= 0) {
        why = colony + " lists slot " + std::to_string(s) + ", which colony " +
              kColonyNames[listedBy[s]] + " lists already";
        return false;
      }
      if (orderPos[s] < 0) {
        why = colony + " lists slot " + std::to_string(s) + ", which is not an active Tumbit";
        return false;
      }
      // colonyOf goes by order position, hence the detour through orderPos, which the test above
      // has shown to be 0 or more.
      const int fileColony = f.colonyOf[orderPos[s]];
      if (fileColony != c) {
        why = colony + " lists slot " + std::to_string(s) + ", whose Tumbit says colony " +
              std::to_string(fileColony);
        return false;
      }
      listedBy[s] = c;
      ++members;
    }
  }
  // Listed slots are active and distinct by now, so the total can only equal the population or
  // fall short. With an order of 4, 7, 9 and lists naming 4 and 9, members is 2 against 3 and the
  // loop reports slot 7.
  if (members != f.population) {
    for (int i = 0; i < f.population; ++i) {
      if (listedBy[f.order[i]] < 0) {
        why = "slot " + std::to_string(f.order[i]) + " is active but no colony lists it";
        return false;
      }
    }
  }
  // Only the parameter lines are staged at this point, so a kAfterTheLists range has an effect in
  // that block alone. The line number is passed as 0 because a staged line does not keep its own.
  for (const Staged& s : staged) {
    if (s.field->check != CheckAt::kAfterTheLists) continue;
    why = rangeRefusal(*s.field, s.value, 0, s.colony, s.slot);
    if (!why.empty()) return false;
  }
  return true;
}

// Has no way to refuse a value, so it must run only after the checks. Order entries past the
// population are not in the file; afterLoad fills them with the inactive slots.
void commit(Model& m, const std::vector<Staged>& staged) {
  for (const Staged& s : staged) {
    if (s.field->setTumbit) {
      s.field->setTumbit(m.tumbits[s.slot], s.entry, s.value);
    } else {
      s.field->setModel(m, s.colony, s.entry, s.value);
    }
  }
}

// Lines of a full experiment: the parameters and a whole genome for each
// of the 27 Tumbits.
constexpr size_t kMostLines = 512 + kSlots * (16 + kGenomeBytes);

bool applyText(Model& m, std::string_view text, bool withMotion, std::string* why) {
  // Staged on the heap, once per load, never during a cycle.
  std::vector<Staged> staged;
  // A starting size that avoids regrowth, not a limit on the number of lines.
  staged.reserve(withMotion ? kMostLines : 512);
  NumberReader in(text);
  Shape shape;
  // The walk's result is not needed, since the reader holds the error. A failed list check is put
  // into the same reader below, so both kinds of refusal leave by one path.
  walkParamsBlock(readerInto(in, staged), shape);
  std::string reason;
  if (in.ok() && !checkParams(shape, staged, reason)) in.fail(reason);
  if (withMotion && in.ok()) walkMotionBlock(readerInto(in, staged), shape);
  if (!in.ok()) {
    if (why) *why = in.error();
    return false;
  }
  commit(m, staged);
  return true;
}

bool loadFile(Model& m, const std::string& path, bool withMotion, std::string* why) {
  std::string text;
  if (!readWholeFile(path, text, why)) return false;
  if (!applyText(m, text, withMotion, why)) return false;
  // Reached only after the values are stored, so a failed load does not announce its file.
  m.platform->showLastFile(path.c_str());
  return true;
}

bool saveFile(Model& m, const std::string& path, const std::string& text, std::string* why) {
  if (!writeFileReplacing(path, text, why)) return false;
  m.platform->showLastFile(path.c_str());
  return true;
}

}  // namespace

std::string paramsText(const Model& m) {
  NumberWriter out;
  Shape shape;
  walkParamsBlock(writerOf(m, out), shape);
  return out.text();
}

// Both walks share one shape: the first fills in the population and order that the second follows.
std::string experimentText(const Model& m) {
  NumberWriter out;
  Shape shape;
  walkParamsBlock(writerOf(m, out), shape);
  walkMotionBlock(writerOf(m, out), shape);
  return out.text();
}

// There is no model here, so every field of the individual block needs a getTumbit; the slot in at
// is a plain 0 and goes unused.
std::string individualText(const Tumbit& t) {
  NumberWriter out;
  walkIndividual([&t, &out](const FileField& f, const At& at, const char*, int32_t& v) {
    v = f.getTumbit(t, at.entry);
    put(out, f, v);
    return true;
  });
  return out.text();
}

// The walk ends with the parameter block. An experiment's text begins with the same block, so its
// parameters can be read this way, leaving the motion lines alone.
bool applyParamsText(Model& m, std::string_view text, std::string* why) {
  return applyText(m, text, false, why);
}

bool applyExperimentText(Model& m, std::string_view text, std::string* why) {
  return applyText(m, text, true, why);
}

bool applyIndividualText(Tumbit& t, std::string_view text, std::string* why) {
  std::vector<Staged> staged;
  staged.reserve(16 + kGenomeBytes);
  NumberReader in(text);
  walkIndividual(readerInto(in, staged));
  if (!in.ok()) {
    if (why) *why = in.error();
    return false;
  }
  // The target is the caller's Tumbit, whatever its slot. Behaviour and expression are not
  // refreshed here; afterIndividualLoad does that.
  for (const Staged& s : staged) s.field->setTumbit(t, s.entry, s.value);
  return true;
}

bool saveParams(Model& m, const std::string& path, std::string* why) {
  return saveFile(m, path, paramsText(m), why);
}

bool loadParams(Model& m, const std::string& path, std::string* why) {
  return loadFile(m, path, false, why);
}

bool saveExperiment(Model& m, const std::string& path, std::string* why) {
  return saveFile(m, path, experimentText(m), why);
}

bool loadExperiment(Model& m, const std::string& path, std::string* why) {
  return loadFile(m, path, true, why);
}

// Takes no model, so unlike the other saves it does not show the file's name through the platform.
bool saveIndividual(const Tumbit& t, const std::string& path, std::string* why) {
  return writeFileReplacing(path, individualText(t), why);
}

bool loadIndividual(Tumbit& t, const std::string& path, std::string* why) {
  std::string text;
  if (!readWholeFile(path, text, why)) return false;
  return applyIndividualText(t, text, why);
}

}  // namespace tumbits
