/*
 * Describes the lines of the saved texts as tables of FileField records, each tying a line's name,
 * width, sign and allowed range to function pointers that fetch and store its value. Templates
 * generate the accessors from member pointers, and withRange and structural adjust a copy of a
 * record before it enters a table. The span functions hand the tables out, and rangeRefusal words
 * the complaint about a value outside its range. settableParams and setParam use the same tables
 * to list and change single values by dotted name; setParam settles name, number and range before
 * it stores anything.
 */
#include "persist/file_tables.h"

#include <charconv>
#include <type_traits>

#include "core/model.h"

namespace tumbits {
namespace {

constexpr auto kU = Conversion::kUnsigned;
constexpr auto kI = Conversion::kSigned;

// The three shapes a line takes on the wire.
struct Wire {
  uint8_t bits;
  // Writing and reading have separate conversions because a line may differ between the two, as
  // kScoreWire does.
  Conversion written;
  Conversion read;
  // Both bounds are inclusive and apply to the value after the read conversion, so a score may be
  // negative although it is written unsigned.
  int32_t lo;
  int32_t hi;
};
constexpr Wire kU8{8, kU, kU, 0, 255};
constexpr Wire kU16{16, kU, kU, 0, 65535};
constexpr Wire kI16{16, kI, kI, -32768, 32767};
// The score: its low 16 bits written unsigned, read back signed, which
// sign-extends every score of -32000..32000 to itself.
constexpr Wire kScoreWire{16, kU, kI, -32768, 32767};

// High bits are dropped silently: 300 becomes 44 as a uint8_t. The setters do no range check of
// their own, so a value has to be held against lo and hi before it gets to them, as setParam does.
template <class T>
T narrow(int32_t v) {
  return static_cast<T>(v);
}

// A getter gives the value as its line holds it; As names the line's type
// where the record keeps another (a furniture coordinate written unsigned).
template <auto M, class As = void>
int32_t worldGet(const Model& m, int, int) {
  if constexpr (std::is_void_v<As>) {
    return m.world.*M;
  } else {
    // The cast reinterprets the value at the line's width: a furniture coordinate of -5 cast to
    // uint16_t comes out as 65531.
    return static_cast<As>(m.world.*M);
  }
}
template <auto M>
void worldSet(Model& m, int, int, int32_t v) {
  // The type to narrow to is taken from the member itself, so a member can change its type without
  // an edit here. The two unnamed ints are unused and only keep the signature ModelSet asks for.
  auto& field = m.world.*M;
  field = narrow<std::remove_reference_t<decltype(field)>>(v);
}
// The colony index c is used unchecked, here and in the other per-colony accessors; callers must
// pass 0 to kColonies - 1.
template <auto M, class As = void>
int32_t colonyGet(const Model& m, int c, int) {
  if constexpr (std::is_void_v<As>) {
    return m.colonies[c].*M;
  } else {
    return static_cast<As>(m.colonies[c].*M);
  }
}
template <auto M>
void colonySet(Model& m, int c, int, int32_t v) {
  auto& field = m.colonies[c].*M;
  field = narrow<std::remove_reference_t<decltype(field)>>(v);
}
template <auto M>
int32_t tumbitGet(const Tumbit& t, int) {
  return t.*M;
}
// The unnamed index is ignored; it is there so that plain members share one pointer type with
// geneSet, which needs it.
template <auto M>
void tumbitSet(Tumbit& t, int, int32_t v) {
  auto& field = t.*M;
  field = narrow<std::remove_reference_t<decltype(field)>>(v);
}

using ModelGet = int32_t (*)(const Model&, int, int);
using ModelSet = void (*)(Model&, int, int, int32_t);
using TumbitGet = int32_t (*)(const Tumbit&, int);
using TumbitSet = void (*)(Tumbit&, int, int32_t);

// Both Tumbit pointers stay null, and setParam depends on that: a non-null setTumbit is how it
// tells a per-Tumbit line from a model line. The range starts as the full range of the wire, and
// the line is settable until structural says otherwise.
constexpr FileField modelLine(const char* name, Wire wire, const char* what, ModelGet get,
                              ModelSet set) {
  return {name, wire.bits, wire.written, wire.read, wire.lo, wire.hi, nullptr, CheckAt::kAsRead,
          true, what,      get,          set,       nullptr, nullptr};
}
// The mirror image of modelLine: the model pointers are null and the Tumbit pair is filled.
constexpr FileField tumbitLine(const char* name, Wire wire, const char* what, TumbitGet get,
                               TumbitSet set) {
  return {name, wire.bits, wire.written, wire.read, wire.lo, wire.hi, nullptr, CheckAt::kAsRead,
          true, what,      nullptr,      nullptr,   get,     set};
}
template <auto M, class As = void>
constexpr FileField worldLine(const char* name, Wire wire, const char* what) {
  return modelLine(name, wire, what, &worldGet<M, As>, &worldSet<M>);
}
template <auto M, class As = void>
constexpr FileField colonyLine(const char* name, Wire wire) {
  return modelLine(name, wire, nullptr, &colonyGet<M, As>, &colonySet<M>);
}
template <auto M>
constexpr FileField traitLine(const char* name, Wire wire, const char* what = nullptr) {
  return tumbitLine(name, wire, what, &tumbitGet<M>, &tumbitSet<M>);
}
// Tightens the wire's range to what the model can hold. A null refusal selects the general wording
// in rangeRefusal, and check records at which stage of reading the range applies.
constexpr FileField withRange(FileField f, int32_t lo, int32_t hi, const char* refusal,
                              CheckAt check) {
  f.lo = lo;
  f.hi = hi;
  f.refusal = refusal;
  f.check = check;
  return f;
}
// Takes a line out of reach of settableParams and setParam. It is used for counts, list entries
// and genes, which have to agree with other lines and so cannot be changed singly.
constexpr FileField structural(FileField f) {
  f.settable = false;
  return f;
}

// The 2D trail budget is kept per colony in the World.
int32_t trailPixelsGet(const Model& m, int c, int) {
  return m.world.trailPixels[c];
}
void trailPixelsSet(Model& m, int c, int, int32_t v) {
  m.world.trailPixels[c] = narrow<uint16_t>(v);
}

// The colour columns of an eat row are the World's matrix, the rest the
// colony's own values.
template <int Column>
int32_t eatColourGet(const Model& m, int c, int) {
  return m.world.eatMatrix[c][Column];
}
template <int Column>
void eatColourSet(Model& m, int c, int, int32_t v) {
  m.world.eatMatrix[c][Column] = narrow<int16_t>(v);
}

// Any non-zero CA wrap flag is taken as 1.
void caWrapSet(Model& m, int, int, int32_t v) {
  // A 7 is stored as 1, and so is also written back as 1.
  m.world.caWrap = v != 0 ? 1 : 0;
}

// Axis 0 is x, 1 is y and anything else z; Move picks movePosition instead of position. One
// template thus serves the six coordinate lines of kMotion.
template <int Axis, bool Move>
int32_t pointGet(const Tumbit& t, int) {
  const Point3& p = Move ? t.movePosition : t.position;
  return Axis == 0 ? p.x : Axis == 1 ? p.y : p.z;
}
template <int Axis, bool Move>
void pointSet(Tumbit& t, int, int32_t v) {
  // The reference matters: the nested conditional below yields the chosen coordinate itself, not a
  // copy, and assigning to it changes the Tumbit.
  Point3& p = Move ? t.movePosition : t.position;
  (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = narrow<int16_t>(v);
}

template <int Axis, bool Move>
constexpr FileField pointLine(const char* name) {
  return tumbitLine(name, kI16, nullptr, &pointGet<Axis, Move>, &pointSet<Axis, Move>);
}

// Never more than the genome holds, whatever the record says.
int32_t genomeLengthGet(const Tumbit& t, int) {
  return t.genomeLength <= kGenomeBytes ? t.genomeLength : kGenomeBytes;
}
// Unlike the getter this does not clamp; it counts on the range that genomeLengthLine gives the
// line.
void genomeLengthSet(Tumbit& t, int, int32_t v) {
  t.genomeLength = narrow<uint16_t>(v);
}
int32_t geneGet(const Tumbit& t, int k) {
  return t.genome[k];
}
// k is not checked against the genome, so the caller must keep it below kGenomeBytes.
void geneSet(Tumbit& t, int k, int32_t v) {
  t.genome[k] = narrow<uint8_t>(v);
}

// rangeRefusal fills in the braces. The limit is spelled out in the text, so it has to be kept in
// step with kGenomeBytes by hand.
constexpr const char* kGenomeRefusal =
    "line {line}: a genome of {value} bytes, but a genome holds 0 to 2400";

// The wire type is a parameter because the motion block writes the length signed and the
// individual block unsigned. The range of 0 to kGenomeBytes is the same for both.
constexpr FileField genomeLengthLine(Wire wire, const char* what) {
  return structural(
      withRange(tumbitLine("genomeLength", wire, what, &genomeLengthGet, &genomeLengthSet), 0,
                kGenomeBytes, kGenomeRefusal, CheckAt::kAsRead));
}
constexpr FileField geneLine(const char* what) {
  return structural(tumbitLine("gene", kU8, what, &geneGet, &geneSet));
}

// Here the last index is a place in the order and the value is a slot number; in memberGet it is a
// place in colony c's member list.
int32_t orderGet(const Model& m, int, int i) {
  return m.world.order[i];
}
void orderSet(Model& m, int, int i, int32_t v) {
  m.world.order[i] = narrow<uint8_t>(v);
}
int32_t memberGet(const Model& m, int c, int k) {
  return m.colonies[c].members[k];
}
void memberSet(Model& m, int c, int k, int32_t v) {
  m.colonies[c].members[k] = narrow<uint8_t>(v);
}

// ---------------------------------------------------------------- the tables

const FileField kHead[] = {
    worldLine<&World::seed>("seed", kU16, "the seed"),
    worldLine<&World::trailLength3d>("trailLength3d", kU16, "the 3D trail length"),
    worldLine<&World::wrapped>("wrapped", kU8, "the wrapped flag"),
    worldLine<&World::threeD>("threeD", kU8, "the 3D flag"),
    worldLine<&World::maze>("maze", kU8, "the maze flag"),
    worldLine<&World::foodPatch>("foodPatch", kU8, "the food patch flag"),
    worldLine<&World::poisonPatch>("poisonPatch", kU8, "the poison patch flag"),
};

// A table of a single line, so that code walking tables, such as settableParams, needs no special
// case for it.
const FileField kAfterOrder[] = {
    worldLine<&World::eatPreset>("eatPreset", kU8, "the ecology preset"),
};

template <int Column>
constexpr FileField eatColour(const char* name) {
  return modelLine(name, kI16, nullptr, &eatColourGet<Column>, &eatColourSet<Column>);
}

// Three columns live in the World's matrix and five in the Colony record, but the accessors hide
// this: both kinds are addressed by colony index alone.
const FileField kEatRow[] = {
    eatColour<0>("green"),
    eatColour<1>("red"),
    eatColour<2>("blue"),
    colonyLine<&Colony::eatFood>("food", kI16),
    colonyLine<&Colony::eatPoison>("poison", kI16),
    colonyLine<&Colony::eatWall>("wall", kI16),
    colonyLine<&Colony::eatPreyHead>("preyHead", kI16),
    colonyLine<&Colony::eatOther>("other", kI16),
};

// cyclesBetweenBreeding passes through int16_t on its way out, so a held 40000 would be written as
// -25536.
const FileField kColonyGroup[] = {
    modelLine("trailPixels", kU16, nullptr, &trailPixelsGet, &trailPixelsSet),
    colonyLine<&Colony::cyclesBetweenBreeding, int16_t>("cyclesBetweenBreeding", kI16),
    colonyLine<&Colony::death>("death", kU8),
    colonyLine<&Colony::sex>("sex", kU8),
    colonyLine<&Colony::mutating>("mutating", kU8),
    colonyLine<&Colony::zapping>("zapping", kU8),
    colonyLine<&Colony::transposing>("transposing", kU8),
    colonyLine<&Colony::thingsToZap>("thingsToZap", kU8),
    colonyLine<&Colony::exogamy>("exogamy", kU8),
    colonyLine<&Colony::endogamy>("endogamy", kU8),
    colonyLine<&Colony::preyRecruitment>("preyRecruitment", kU8),
    colonyLine<&Colony::boidHitRadius>("boidHitRadius", kI16),
    colonyLine<&Colony::penalty>("penalty", kI16),
    colonyLine<&Colony::minimumMotion>("minimumMotion", kI16),
    colonyLine<&Colony::targetEntropy>("targetEntropy", kI16),
    colonyLine<&Colony::maximumBonus>("maximumBonus", kI16),
};

// The iq bounds are marked for a check after the lists, and the message names a slot, not a line.
// setParam ignores that marking and applies the bounds at once.
const FileField kTraits[] = {
    // Which colony lists the Tumbit is checked with the member lists.
    structural(traitLine<&Tumbit::colony>("colony", kU8)),
    traitLine<&Tumbit::bodyIcon>("bodyIcon", kU8),
    traitLine<&Tumbit::trailNodes>("trailNodes", kU8),
    traitLine<&Tumbit::trailLines>("trailLines", kU8),
    traitLine<&Tumbit::speed>("speed", kU8),
    traitLine<&Tumbit::tumbitType>("tumbitType", kU8),
    traitLine<&Tumbit::windrose>("windrose", kU8),
    withRange(traitLine<&Tumbit::iq>("iq", kU8), 1, kMaxIq,
              "the Tumbit in slot {slot} has {value} turmite states, but 1 to 100 are possible",
              CheckAt::kAfterTheLists),
};

// The furniture geometry: signed coordinates written unsigned, and the
// reader names each by its field.
template <auto M>
constexpr FileField furnitureLine(const char* name) {
  // The field name doubles as the description. Since the range is that of kU16, setParam refuses
  // -5 for a coordinate; the line's form of it is 65531.
  return worldLine<M, uint16_t>(name, kU16, name);
}

// The maze step and the patch half sizes bound the work of laying the
// furniture: one far larger than any world would take seconds to lay at
// every load and Clear Screen. The largest a roll makes, in the largest
// world, is about 1000.
constexpr int32_t kMaxFurnitureSize = 1024;

template <auto M>
constexpr FileField furnitureSizeLine(const char* name) {
  return withRange(furnitureLine<M>(name), 0, kMaxFurnitureSize, nullptr, CheckAt::kAsRead);
}

const FileField kTail[] = {
    furnitureLine<&World::mazeX>("mazeX"),
    furnitureLine<&World::mazeY>("mazeY"),
    furnitureSizeLine<&World::mazeStep>("mazeStep"),
    furnitureLine<&World::foodPatchX>("foodPatchX"),
    furnitureLine<&World::foodPatchY>("foodPatchY"),
    furnitureSizeLine<&World::foodPatchHalfWidth>("foodPatchHalfWidth"),
    furnitureSizeLine<&World::foodPatchHalfHeight>("foodPatchHalfHeight"),
    furnitureLine<&World::poisonPatchX>("poisonPatchX"),
    furnitureLine<&World::poisonPatchY>("poisonPatchY"),
    furnitureSizeLine<&World::poisonPatchHalfWidth>("poisonPatchHalfWidth"),
    furnitureSizeLine<&World::poisonPatchHalfHeight>("poisonPatchHalfHeight"),
    modelLine("caWrap", kU8, "the CA wrap flag", &worldGet<&World::caWrap>, &caWrapSet),
    worldLine<&World::caStretched>("caStretched", kU8, "the stretched CA flag"),
    worldLine<&World::caRule>("caRule", kU8, "the CA rule"),
    worldLine<&World::caMode>("caMode", kU8, "the CA mode"),
    worldLine<&World::lambdaLevel>("lambdaLevel", kU8, "the lambda level"),
    // Written as held; a file's 16 bits keep their low 8. Nothing reads it.
    structural(worldLine<&World::reservedWord>("reservedWord", kU8, "the reserved word")),
    worldLine<&World::caStepCounter>("caStepCounter", kU8, "the CA step counter"),
    worldLine<&World::caWidth>("caWidth", kI16, "the CA width"),
    worldLine<&World::caHeight>("caHeight", kI16, "the CA height"),
};

// These lines are still marked settable, but neither settableParams nor setParam looks in this
// table, so a position, direction, state or score cannot be set by name.
const FileField kMotion[] = {
    pointLine<0, false>("positionX"),
    pointLine<1, false>("positionY"),
    pointLine<2, false>("positionZ"),
    pointLine<0, true>("movePositionX"),
    pointLine<1, true>("movePositionY"),
    pointLine<2, true>("movePositionZ"),
    traitLine<&Tumbit::direction>("direction", kU8),
    traitLine<&Tumbit::state>("state", kU8),
    traitLine<&Tumbit::score>("score", kScoreWire),
};

constexpr const char* kIndividualTraits = "the traits of the individual";

// Repeats lines of kTraits and kMotion with one shared description and a wider iq range. Like
// kMotion it is not searched by setParam.
const FileField kIndividual[] = {
    traitLine<&Tumbit::bodyIcon>("bodyIcon", kU8, kIndividualTraits),
    traitLine<&Tumbit::trailNodes>("trailNodes", kU8, kIndividualTraits),
    traitLine<&Tumbit::trailLines>("trailLines", kU8, kIndividualTraits),
    traitLine<&Tumbit::speed>("speed", kU8, kIndividualTraits),
    traitLine<&Tumbit::tumbitType>("tumbitType", kU8, kIndividualTraits),
    traitLine<&Tumbit::windrose>("windrose", kU8, kIndividualTraits),
    // Zero states would leave the genome empty and later operators dividing
    // by its length; above 100 the load clamps.
    withRange(traitLine<&Tumbit::iq>("iq", kU8, kIndividualTraits), 1, 255,
              "line {line}: an individual with {value} turmite states (1 to 100 are possible)",
              CheckAt::kAsRead),
    traitLine<&Tumbit::direction>("direction", kU8, kIndividualTraits),
    traitLine<&Tumbit::state>("state", kU8, kIndividualTraits),
};

// The search resumes behind the inserted text, so a replacement that contains the key is not
// expanded again and the loop ends. The key must not be empty.
void replaceAll(std::string& s, std::string_view key, const std::string& with) {
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + with.size())) {
    s.replace(at, key.size(), with);
  }
}

}  // namespace

namespace params_block {
// A count, so kSlots itself is allowed; the order and member entries below are slot numbers and
// stop at kSlots - 1.
const FileField kPopulation = structural(withRange(
    worldLine<&World::population>("population", kU8, "the number of Tumbits"), 0, kSlots,
    "line {line}: {value} active Tumbits, but there are only 27 slots", CheckAt::kAsRead));
// The text has no {line}, as the entry is checked together with the lists and not as its line is
// read.
const FileField kOrderEntry = structural(withRange(
    modelLine("order", kU8, "the order of the Tumbits", &orderGet, &orderSet), 0, kSlots - 1,
    "the order names slot {value}, but slots are 0 to 26", CheckAt::kWithTheLists));
const FileField kMemberCount = structural(
    withRange(colonyLine<&Colony::memberCount>("memberCount", kU8), 0, kSlots,
              "line {line}: colony {colony} has {value} members, but there are only 27 slots",
              CheckAt::kAsRead));
const FileField kMember = structural(
    withRange(modelLine("member", kU8, nullptr, &memberGet, &memberSet), 0, kSlots - 1,
              "colony {colony} lists slot {value}, but slots are 0 to 26", CheckAt::kWithTheLists));
std::span<const FileField> head() {
  return kHead;
}
std::span<const FileField> afterOrder() {
  return kAfterOrder;
}
std::span<const FileField> eatRow() {
  return kEatRow;
}
std::span<const FileField> colonyGroup() {
  return kColonyGroup;
}
std::span<const FileField> traits() {
  return kTraits;
}
std::span<const FileField> tail() {
  return kTail;
}
}  // namespace params_block

namespace motion_block {
std::span<const FileField> motion() {
  return kMotion;
}
// Signed and unsigned readings of 16 bits part only above 32767, well beyond a valid length, so an
// acceptable length looks the same here and in the individual block.
const FileField kGenomeLength = genomeLengthLine(kI16, nullptr);
const FileField kGene = geneLine(nullptr);
}  // namespace motion_block

namespace individual_block {
std::span<const FileField> traits() {
  return kIndividual;
}
const FileField kGenomeLength = genomeLengthLine(kU16, "the genome length");
const FileField kGene = geneLine("the genes");
}  // namespace individual_block

std::string rangeRefusal(const FileField& f, int32_t value, int line, int colony, int slot) {
  if (value >= f.lo && value <= f.hi) return {};
  std::string s =
      f.refusal ? f.refusal : "line {line}: {name} is {value}, but {lo} to {hi} are possible";
  replaceAll(s, "{line}", std::to_string(line));
  replaceAll(s, "{value}", std::to_string(value));
  replaceAll(s, "{lo}", std::to_string(f.lo));
  replaceAll(s, "{hi}", std::to_string(f.hi));
  replaceAll(s, "{name}", f.name);
  // A colony outside the table, such as -1 for a line that belongs to none, becomes empty text
  // instead of indexing past kColonyNames.
  replaceAll(s, "{colony}", colony >= 0 && colony < kColonies ? kColonyNames[colony] : "");
  replaceAll(s, "{slot}", std::to_string(slot));
  return s;
}

// ------------------------------------------------------------ single parameters

std::vector<ParamName> settableParams() {
  std::vector<ParamName> names;
  auto add = [&](std::span<const FileField> table, const std::string& prefix) {
    for (const FileField& f : table) {
      // The pointer refers to the table entry itself, which has static storage, so it stays valid
      // after the returned vector is gone.
      if (f.settable) names.push_back({prefix + f.name, &f});
    }
  };
  add(kHead, "");
  add(kAfterOrder, "");
  // The prefixes must match what setParam takes apart: "eat.", a colony key and the column here,
  // and the key alone before a colonyGroup name below. The form for one Tumbit, "tumbit.N.", is
  // accepted there but not listed.
  for (int c = 0; c < kColonies; ++c) add(kEatRow, std::string("eat.") + kColonyKeys[c] + ".");
  for (int c = 0; c < kColonies; ++c) add(kColonyGroup, std::string(kColonyKeys[c]) + ".");
  add(kTraits, "tumbits.");
  add(kTail, "");
  return names;
}

namespace {

const FileField* findIn(std::span<const FileField> table, std::string_view name) {
  for (const FileField& f : table) {
    // A structural line is passed over, so setParam reports it as an unknown name. The comparison
    // covers the whole name; a prefix does not match.
    if (f.settable && name == f.name) return &f;
  }
  return nullptr;
}

int colonyByKey(std::string_view key) {
  for (int c = 0; c < kColonies; ++c) {
    if (key == kColonyKeys[c]) return c;
  }
  return -1;
}

// Strict decimal: an optional sign, digits, nothing else.
bool parseWhole(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a minus but no plus, so a leading plus is stepped over. A lone "+" then
  // leaves nothing to parse and is refused.
  if (*first == '+') ++first;
  if (first == last || *first == '+') return false;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Both tests are needed: ec catches missing digits and overflow of 64 bits, while end catches
  // trailing text, as in "12x".
  return ec == std::errc() && end == last;
}

}  // namespace

// Works in three stages: find the line by name, parse and check the value, then store. A refusal
// leaves the model unchanged, and why may be null.
bool setParam(Model& m, std::string_view name, std::string_view value, std::string* why) {
  const std::string said = std::string(name) + "=" + std::string(value);
  auto refuse = [&](const std::string& reason) {
    if (why) *why = said + ": " + reason;
    return false;
  };
  // Resolve the name to a line and the place it stands for.
  const FileField* f = nullptr;
  // Stays 0 for World lines, whose setters ignore it.
  int colony = 0;
  int firstEntry = -1;  // order entries of the Tumbits named; -1: none
  int lastEntry = -1;
  const size_t dot = name.find('.');
  const std::string_view head = name.substr(0, dot);
  const std::string_view rest = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (dot == std::string_view::npos) {
    f = findIn(kHead, name);
    if (!f) f = findIn(kAfterOrder, name);
    if (!f) f = findIn(kTail, name);
  } else if (head == "eat") {
    // Without a second dot, substr takes the whole rest as the key. "eat." plus a bare colony key
    // therefore finds the colony but no column, and f stays null.
    const size_t second = rest.find('.');
    colony = colonyByKey(rest.substr(0, second));
    if (colony >= 0 && second != std::string_view::npos)
      f = findIn(kEatRow, rest.substr(second + 1));
  } else if (head == "tumbits") {
    f = findIn(kTraits, rest);
    // Covers the whole order, 0 to population - 1. With no active Tumbit the last entry is -1, the
    // storing loop does not run, and the call still succeeds.
    firstEntry = 0;
    lastEntry = m.world.population - 1;
  } else if (head == "tumbit") {
    const size_t second = rest.find('.');
    int64_t k = -1;
    // The order of these tests matters: parseWhole refuses empty text, so rest[0] exists by the
    // time it is examined. The sign tests keep the position to plain digits, so "tumbit.+3.iq" is
    // refused.
    if (second != std::string_view::npos && parseWhole(rest.substr(0, second), k) &&
        rest[0] != '+' && rest[0] != '-') {
      f = findIn(kTraits, rest.substr(second + 1));
    }
    // Compared while k is still 64 bits wide, so a huge number is refused here before the cast to
    // int could cut it down to a valid position.
    if (f && k >= m.world.population) {
      return refuse("there is no Tumbit " + std::to_string(k) + " in the order (" +
                    std::to_string(m.world.population) + " active, from 0)");
    }
    firstEntry = lastEntry = static_cast<int>(k);
  } else {
    // Reached last, so a colony key spelled "eat", "tumbits" or "tumbit" could never be addressed
    // here.
    colony = colonyByKey(head);
    if (colony >= 0) f = findIn(kColonyGroup, rest);
  }
  if (!f) return refuse("no such parameter (tumbits-batch --list-fields lists them)");

  int64_t v = 0;
  if (!parseWhole(value, v)) return refuse("not a whole number");
  // Parsing into 64 bits lets a number too large for int32_t be reported as out of range instead
  // of as no number: seed=5000000000 gives "out of range (0 to 65535)". Once past this test the
  // cast to 32 bits loses nothing.
  if (v < f->lo || v > f->hi) {
    return refuse("out of range (" + std::to_string(f->lo) + " to " + std::to_string(f->hi) + ")");
  }
  const int32_t v32 = static_cast<int32_t>(v);
  if (f->setTumbit) {
    // The entries are places in the order, which atOrder turns into Tumbits. The index passed on
    // is 0 because the settable lines do not use it; genes, which do, are structural.
    for (int i = firstEntry; i <= lastEntry && i >= 0; ++i) f->setTumbit(m.atOrder(i), 0, v32);
  } else {
    f->setModel(m, colony, 0, v32);
  }
  return true;
}

}  // namespace tumbits
