#include "persist/file_formats.h"

#include <cstring>
#include <memory>

#include "core/model.h"
#include "persist/number_lines.h"

namespace tumbits {
namespace {

const char* const kColonyNames[kColonies] = {"Green", "Red", "Blue"};

// Everything a parameter block and a motion block carry, exactly as read
// (after the 8-bit and 16-bit reductions), before it is checked.
struct ColonyImage {
  uint8_t memberCount = 0;
  uint16_t trailPixels = 0;
  uint16_t cyclesBetweenBreeding = 0;
  uint8_t death = 0;
  uint8_t sex = 0;
  uint8_t mutating = 0;
  uint8_t zapping = 0;
  uint8_t transposing = 0;
  uint8_t thingsToZap = 0;
  uint8_t exogamy = 0;
  uint8_t endogamy = 0;
  uint8_t preyRecruitment = 0;
  int16_t boidHitRadius = 0;
  int16_t penalty = 0;
  int16_t minimumMotion = 0;
  int16_t targetEntropy = 0;
  int16_t maximumBonus = 0;
  uint8_t members[kSlots] = {};
};

struct TraitsImage {
  uint8_t colony = 0;
  uint8_t bodyIcon = 0;
  uint8_t trailNodes = 0;
  uint8_t trailLines = 0;
  uint8_t speed = 0;
  uint8_t tumbitType = 0;
  uint8_t windrose = 0;
  uint8_t iq = 0;
};

struct MotionImage {
  Point3 position;
  Point3 movePosition;
  uint8_t direction = 0;
  uint8_t state = 0;
  int16_t score = 0;
  uint16_t genomeLength = 0;
  uint8_t genes[kGenomeBytes] = {};
};

// The eight eat value columns of a colony row.
enum EatColumn { kEatFood = 3, kEatPoison, kEatWall, kEatPreyHead, kEatOther, kEatColumns };

struct FileImage {
  uint16_t seed = 0;
  uint16_t trailLength3d = 0;
  uint8_t wrapped = 0;
  uint8_t threeD = 0;
  uint8_t maze = 0;
  uint8_t foodPatch = 0;
  uint8_t poisonPatch = 0;
  uint8_t population = 0;
  uint8_t order[kSlots] = {};
  uint8_t eatPreset = 0;
  int16_t eat[kColonies][kEatColumns] = {};
  ColonyImage colonies[kColonies];
  TraitsImage traits[kSlots];  // by order position
  uint16_t furniture[11] = {};
  uint8_t caWrap = 0;
  uint8_t caStretched = 0;
  uint8_t caRule = 0;
  uint8_t caMode = 0;
  uint8_t lambdaLevel = 0;
  uint8_t reservedWord = 0;
  uint8_t caStepCounter = 0;
  int16_t caWidth = 0;
  int16_t caHeight = 0;
  MotionImage motion[kSlots];  // by order position; experiments only
};

// The furniture geometry in file order.
int16_t World::*const kFurniture[11] = {&World::mazeX,
                                        &World::mazeY,
                                        &World::mazeStep,
                                        &World::foodPatchX,
                                        &World::foodPatchY,
                                        &World::foodPatchHalfWidth,
                                        &World::foodPatchHalfHeight,
                                        &World::poisonPatchX,
                                        &World::poisonPatchY,
                                        &World::poisonPatchHalfWidth,
                                        &World::poisonPatchHalfHeight};

const char* const kFurnitureNames[11] = {"mazeX",
                                         "mazeY",
                                         "mazeStep",
                                         "foodPatchX",
                                         "foodPatchY",
                                         "foodPatchHalfWidth",
                                         "foodPatchHalfHeight",
                                         "poisonPatchX",
                                         "poisonPatchY",
                                         "poisonPatchHalfWidth",
                                         "poisonPatchHalfHeight"};

// The maze step and the patch half sizes, which bound the work of laying
// the furniture.
constexpr bool kFurnitureIsSize[11] = {false, false, true,  false, false, true,
                                       true,  false, false, true,  true};
constexpr uint16_t kMaxFurnitureSize = 1024;

int16_t eatValue(const Model& m, int c, int column) {
  const Colony& col = m.colonies[c];
  switch (column) {
    case kEatFood:
      return col.eatFood;
    case kEatPoison:
      return col.eatPoison;
    case kEatWall:
      return col.eatWall;
    case kEatPreyHead:
      return col.eatPreyHead;
    case kEatOther:
      return col.eatOther;
    default:
      return m.world.eatMatrix[c][column];
  }
}

// ---------------------------------------------------------------- writing

void writeParamsBlock(const Model& m, NumberWriter& out) {
  const World& w = m.world;
  out.u(w.seed);
  out.u(w.trailLength3d);
  out.u(w.wrapped);
  out.u(w.threeD);
  out.u(w.maze);
  out.u(w.foodPatch);
  out.u(w.poisonPatch);
  out.u(w.population);
  for (int i = 0; i < w.population; ++i) out.u(w.order[i]);
  out.u(w.eatPreset);
  for (int c = 0; c < kColonies; ++c) {
    for (int k = 0; k < kEatColumns; ++k) out.i(eatValue(m, c, k));
  }
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m.colonies[c];
    out.u(col.memberCount);
    out.u(w.trailPixels[c]);
    out.i(static_cast<int16_t>(col.cyclesBetweenBreeding));
    out.u(col.death);
    out.u(col.sex);
    out.u(col.mutating);
    out.u(col.zapping);
    out.u(col.transposing);
    out.u(col.thingsToZap);
    out.u(col.exogamy);
    out.u(col.endogamy);
    out.u(col.preyRecruitment);
    out.i(col.boidHitRadius);
    out.i(col.penalty);
    out.i(col.minimumMotion);
    out.i(col.targetEntropy);
    out.i(col.maximumBonus);
    for (int k = 0; k < col.memberCount; ++k) out.u(col.members[k]);
  }
  for (int i = 0; i < w.population; ++i) {
    const Tumbit& t = m.tumbits[w.order[i]];
    out.u(t.colony);
    out.u(t.bodyIcon);
    out.u(t.trailNodes);
    out.u(t.trailLines);
    out.u(t.speed);
    out.u(t.tumbitType);
    out.u(t.windrose);
    out.u(t.iq);
  }
  for (auto field : kFurniture) out.u(static_cast<uint16_t>(w.*field));
  out.u(w.caWrap);
  out.u(w.caStretched);
  out.u(w.caRule);
  out.u(w.caMode);
  out.u(w.lambdaLevel);
  out.u(w.reservedWord);
  out.u(w.caStepCounter);
  out.i(w.caWidth);
  out.i(w.caHeight);
}

void writeMotionBlock(const Model& m, NumberWriter& out) {
  const World& w = m.world;
  for (int i = 0; i < w.population; ++i) {
    const Tumbit& t = m.tumbits[w.order[i]];
    out.i(t.position.x);
    out.i(t.position.y);
    out.i(t.position.z);
    out.i(t.movePosition.x);
    out.i(t.movePosition.y);
    out.i(t.movePosition.z);
    out.u(t.direction);
    out.u(t.state);
    out.u(static_cast<uint16_t>(static_cast<uint32_t>(t.score) & 0xFFFFu));
    const int length = t.genomeLength <= kGenomeBytes ? t.genomeLength : kGenomeBytes;
    out.i(length);
    for (int k = 0; k < length; ++k) out.u(t.genome[k]);
  }
}

// ---------------------------------------------------------------- reading

void readParamsBlock(NumberReader& in, FileImage& f) {
  in.u(f.seed, "the seed");
  in.u(f.trailLength3d, "the 3D trail length");
  in.u8(f.wrapped, "the wrapped flag");
  in.u8(f.threeD, "the 3D flag");
  in.u8(f.maze, "the maze flag");
  in.u8(f.foodPatch, "the food patch flag");
  in.u8(f.poisonPatch, "the poison patch flag");
  if (!in.u8(f.population, "the number of Tumbits")) return;
  if (f.population > kSlots) {
    in.fail("line " + std::to_string(in.line()) + ": " + std::to_string(f.population) +
            " active Tumbits, but there are only 27 slots");
    return;
  }
  for (int i = 0; i < f.population; ++i) {
    if (!in.u8(f.order[i], "the order of the Tumbits")) return;
  }
  in.u8(f.eatPreset, "the ecology preset");
  for (auto& row : f.eat) {
    for (auto& v : row) in.i(v, "the eat values");
  }
  for (int c = 0; c < kColonies; ++c) {
    ColonyImage& col = f.colonies[c];
    const std::string what = std::string("the settings of colony ") + kColonyNames[c];
    const char* w = what.c_str();
    if (!in.u8(col.memberCount, w)) return;
    if (col.memberCount > kSlots) {
      in.fail("line " + std::to_string(in.line()) + ": colony " + kColonyNames[c] + " has " +
              std::to_string(col.memberCount) + " members, but there are only 27 slots");
      return;
    }
    in.u(col.trailPixels, w);
    int16_t cycles = 0;
    in.i(cycles, w);
    col.cyclesBetweenBreeding = static_cast<uint16_t>(cycles);
    in.u8(col.death, w);
    in.u8(col.sex, w);
    in.u8(col.mutating, w);
    in.u8(col.zapping, w);
    in.u8(col.transposing, w);
    in.u8(col.thingsToZap, w);
    in.u8(col.exogamy, w);
    in.u8(col.endogamy, w);
    in.u8(col.preyRecruitment, w);
    in.i(col.boidHitRadius, w);
    in.i(col.penalty, w);
    in.i(col.minimumMotion, w);
    in.i(col.targetEntropy, w);
    in.i(col.maximumBonus, w);
    const std::string members = std::string("the members of colony ") + kColonyNames[c];
    for (int k = 0; k < col.memberCount; ++k) in.u8(col.members[k], members.c_str());
  }
  for (int i = 0; i < f.population; ++i) {
    TraitsImage& t = f.traits[i];
    const char* w = "the traits of the Tumbits";
    in.u8(t.colony, w);
    in.u8(t.bodyIcon, w);
    in.u8(t.trailNodes, w);
    in.u8(t.trailLines, w);
    in.u8(t.speed, w);
    in.u8(t.tumbitType, w);
    in.u8(t.windrose, w);
    in.u8(t.iq, w);
  }
  for (int k = 0; k < 11; ++k) {
    // A patch or maze far larger than any world would take seconds to lay
    // at every load and Clear Screen; the largest a roll makes, in the
    // largest world, is about 1000.
    if (in.u(f.furniture[k], kFurnitureNames[k]) && kFurnitureIsSize[k] &&
        f.furniture[k] > kMaxFurnitureSize) {
      in.fail("line " + std::to_string(in.line()) + ": " + kFurnitureNames[k] + " is " +
              std::to_string(f.furniture[k]) + ", but 0 to " + std::to_string(kMaxFurnitureSize) +
              " are possible");
    }
  }
  uint16_t reserved = 0;
  in.u8(f.caWrap, "the CA wrap flag");
  in.u8(f.caStretched, "the stretched CA flag");
  in.u8(f.caRule, "the CA rule");
  in.u8(f.caMode, "the CA mode");
  in.u8(f.lambdaLevel, "the lambda level");
  in.u(reserved, "the reserved word");
  f.reservedWord = static_cast<uint8_t>(reserved & 0xFF);
  in.u8(f.caStepCounter, "the CA step counter");
  in.i(f.caWidth, "the CA width");
  in.i(f.caHeight, "the CA height");
  if (f.caWrap) f.caWrap = 1;
}

void readMotionBlock(NumberReader& in, FileImage& f) {
  for (int i = 0; i < f.population && in.ok(); ++i) {
    MotionImage& t = f.motion[i];
    const std::string what = "the motion of Tumbit " + std::to_string(i + 1) + " in the order";
    const char* w = what.c_str();
    in.i(t.position.x, w);
    in.i(t.position.y, w);
    in.i(t.position.z, w);
    in.i(t.movePosition.x, w);
    in.i(t.movePosition.y, w);
    in.i(t.movePosition.z, w);
    in.u8(t.direction, w);
    in.u8(t.state, w);
    in.i(t.score, w);
    int16_t length = 0;
    if (!in.i(length, w)) return;
    if (length < 0 || length > kGenomeBytes) {
      in.fail("line " + std::to_string(in.line()) + ": a genome of " + std::to_string(length) +
              " bytes, but a genome holds 0 to 2400");
      return;
    }
    t.genomeLength = static_cast<uint16_t>(length);
    const std::string genes = "the genes of Tumbit " + std::to_string(i + 1) + " in the order";
    for (int k = 0; k < length; ++k) {
      if (!in.u8(t.genes[k], genes.c_str())) return;
    }
  }
}

// The limits of the model that a file must keep: every active slot named
// once, each colony listing exactly its own active Tumbits, and turmite
// tables of 1 to 100 states.
bool checkParams(const FileImage& f, std::string& why) {
  int orderPos[kSlots];
  for (int& p : orderPos) p = -1;
  for (int i = 0; i < f.population; ++i) {
    const int s = f.order[i];
    if (s >= kSlots) {
      why = "the order names slot " + std::to_string(s) + ", but slots are 0 to 26";
      return false;
    }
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
    const ColonyImage& col = f.colonies[c];
    for (int k = 0; k < col.memberCount; ++k) {
      const int s = col.members[k];
      const std::string colony = std::string("colony ") + kColonyNames[c];
      if (s >= kSlots) {
        why = colony + " lists slot " + std::to_string(s) + ", but slots are 0 to 26";
        return false;
      }
      if (listedBy[s] >= 0) {
        why = colony + " lists slot " + std::to_string(s) + ", which colony " +
              kColonyNames[listedBy[s]] + " lists already";
        return false;
      }
      if (orderPos[s] < 0) {
        why = colony + " lists slot " + std::to_string(s) + ", which is not an active Tumbit";
        return false;
      }
      const int fileColony = f.traits[orderPos[s]].colony;
      if (fileColony != c) {
        why = colony + " lists slot " + std::to_string(s) + ", whose Tumbit says colony " +
              std::to_string(fileColony);
        return false;
      }
      listedBy[s] = c;
      ++members;
    }
  }
  if (members != f.population) {
    for (int i = 0; i < f.population; ++i) {
      if (listedBy[f.order[i]] < 0) {
        why = "slot " + std::to_string(f.order[i]) + " is active but no colony lists it";
        return false;
      }
    }
  }
  for (int i = 0; i < f.population; ++i) {
    const int iq = f.traits[i].iq;
    if (iq < 1 || iq > kMaxIq) {
      why = "the Tumbit in slot " + std::to_string(f.order[i]) + " has " + std::to_string(iq) +
            " turmite states, but 1 to 100 are possible";
      return false;
    }
  }
  return true;
}

void commitParams(Model& m, const FileImage& f) {
  World& w = m.world;
  w.seed = f.seed;
  w.trailLength3d = f.trailLength3d;
  w.wrapped = f.wrapped;
  w.threeD = f.threeD;
  w.maze = f.maze;
  w.foodPatch = f.foodPatch;
  w.poisonPatch = f.poisonPatch;
  w.population = f.population;
  std::memcpy(w.order, f.order, f.population);
  w.eatPreset = f.eatPreset;
  for (int c = 0; c < kColonies; ++c) {
    for (int k = 0; k < kColonies; ++k) w.eatMatrix[c][k] = f.eat[c][k];
    Colony& col = m.colonies[c];
    col.eatFood = f.eat[c][kEatFood];
    col.eatPoison = f.eat[c][kEatPoison];
    col.eatWall = f.eat[c][kEatWall];
    col.eatPreyHead = f.eat[c][kEatPreyHead];
    col.eatOther = f.eat[c][kEatOther];

    const ColonyImage& src = f.colonies[c];
    col.memberCount = src.memberCount;
    w.trailPixels[c] = src.trailPixels;
    col.cyclesBetweenBreeding = src.cyclesBetweenBreeding;
    col.death = src.death;
    col.sex = src.sex;
    col.mutating = src.mutating;
    col.zapping = src.zapping;
    col.transposing = src.transposing;
    col.thingsToZap = src.thingsToZap;
    col.exogamy = src.exogamy;
    col.endogamy = src.endogamy;
    col.preyRecruitment = src.preyRecruitment;
    col.boidHitRadius = src.boidHitRadius;
    col.penalty = src.penalty;
    col.minimumMotion = src.minimumMotion;
    col.targetEntropy = src.targetEntropy;
    col.maximumBonus = src.maximumBonus;
    std::memcpy(col.members, src.members, src.memberCount);
  }
  for (int i = 0; i < f.population; ++i) {
    Tumbit& t = m.tumbits[f.order[i]];
    const TraitsImage& src = f.traits[i];
    t.colony = src.colony;
    t.bodyIcon = src.bodyIcon;
    t.trailNodes = src.trailNodes;
    t.trailLines = src.trailLines;
    t.speed = src.speed;
    t.tumbitType = src.tumbitType;
    t.windrose = src.windrose;
    t.iq = src.iq;
  }
  for (int k = 0; k < 11; ++k) w.*kFurniture[k] = static_cast<int16_t>(f.furniture[k]);
  w.caWrap = f.caWrap;
  w.caStretched = f.caStretched;
  w.caRule = f.caRule;
  w.caMode = f.caMode;
  w.lambdaLevel = f.lambdaLevel;
  w.reservedWord = f.reservedWord;
  w.caStepCounter = f.caStepCounter;
  w.caWidth = f.caWidth;
  w.caHeight = f.caHeight;
}

void commitMotion(Model& m, const FileImage& f) {
  for (int i = 0; i < f.population; ++i) {
    Tumbit& t = m.tumbits[f.order[i]];
    const MotionImage& src = f.motion[i];
    t.position = src.position;
    t.movePosition = src.movePosition;
    t.direction = src.direction;
    t.state = src.state;
    t.score = src.score;  // sign-extended from the 16 bits written
    t.genomeLength = src.genomeLength;
    std::memcpy(t.genome, src.genes, src.genomeLength);
  }
}

bool applyText(Model& m, std::string_view text, bool withMotion, std::string* why) {
  // About 66 KB: staged on the heap, once per load, never during a cycle.
  auto image = std::make_unique<FileImage>();
  NumberReader in(text);
  readParamsBlock(in, *image);
  std::string reason;
  if (in.ok() && !checkParams(*image, reason)) in.fail(reason);
  if (withMotion && in.ok()) readMotionBlock(in, *image);
  if (!in.ok()) {
    if (why) *why = in.error();
    return false;
  }
  commitParams(m, *image);
  if (withMotion) commitMotion(m, *image);
  return true;
}

bool loadFile(Model& m, const std::string& path, bool withMotion, std::string* why) {
  std::string text;
  if (!readWholeFile(path, text, why)) return false;
  if (!applyText(m, text, withMotion, why)) return false;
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
  writeParamsBlock(m, out);
  return out.text();
}

std::string experimentText(const Model& m) {
  NumberWriter out;
  writeParamsBlock(m, out);
  writeMotionBlock(m, out);
  return out.text();
}

std::string individualText(const Tumbit& t) {
  NumberWriter out;
  out.u(t.bodyIcon);
  out.u(t.trailNodes);
  out.u(t.trailLines);
  out.u(t.speed);
  out.u(t.tumbitType);
  out.u(t.windrose);
  out.u(t.iq);
  out.u(t.direction);
  out.u(t.state);
  const int length = t.genomeLength <= kGenomeBytes ? t.genomeLength : kGenomeBytes;
  out.u(static_cast<uint16_t>(length));
  for (int k = 0; k < length; ++k) out.u(t.genome[k]);
  return out.text();
}

bool applyParamsText(Model& m, std::string_view text, std::string* why) {
  return applyText(m, text, false, why);
}

bool applyExperimentText(Model& m, std::string_view text, std::string* why) {
  return applyText(m, text, true, why);
}

bool applyIndividualText(Tumbit& t, std::string_view text, std::string* why) {
  struct {
    uint8_t bodyIcon, trailNodes, trailLines, speed, tumbitType, windrose, iq, direction, state;
    uint16_t genomeLength;
    uint8_t genes[kGenomeBytes];
  } f{};
  NumberReader in(text);
  const char* w = "the traits of the individual";
  in.u8(f.bodyIcon, w);
  in.u8(f.trailNodes, w);
  in.u8(f.trailLines, w);
  in.u8(f.speed, w);
  in.u8(f.tumbitType, w);
  in.u8(f.windrose, w);
  if (in.u8(f.iq, w) && f.iq == 0) {
    // Zero states would leave the genome empty and later operators
    // dividing by its length.
    in.fail("line " + std::to_string(in.line()) +
            ": an individual with 0 turmite states (1 to 100 are possible)");
  }
  in.u8(f.direction, w);
  in.u8(f.state, w);
  if (in.u(f.genomeLength, "the genome length") && f.genomeLength > kGenomeBytes) {
    in.fail("line " + std::to_string(in.line()) + ": a genome of " +
            std::to_string(f.genomeLength) + " bytes, but a genome holds 0 to 2400");
  }
  for (int k = 0; k < f.genomeLength && in.ok(); ++k) in.u8(f.genes[k], "the genes");
  if (!in.ok()) {
    if (why) *why = in.error();
    return false;
  }
  t.bodyIcon = f.bodyIcon;
  t.trailNodes = f.trailNodes;
  t.trailLines = f.trailLines;
  t.speed = f.speed;
  t.tumbitType = f.tumbitType;
  t.windrose = f.windrose;
  t.iq = f.iq;
  t.direction = f.direction;
  t.state = f.state;
  t.genomeLength = f.genomeLength;
  std::memcpy(t.genome, f.genes, f.genomeLength);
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

bool saveIndividual(const Tumbit& t, const std::string& path, std::string* why) {
  return writeFileReplacing(path, individualText(t), why);
}

bool loadIndividual(Tumbit& t, const std::string& path, std::string* why) {
  std::string text;
  if (!readWholeFile(path, text, why)) return false;
  return applyIndividualText(t, text, why);
}

}  // namespace tumbits
