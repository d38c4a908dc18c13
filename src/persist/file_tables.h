#pragma once
// The lines of the three text files, one table per block. Each entry says
// what one line holds (its field, width, conversion and the values a file
// may hold) and where the value lives in the model, so that the writer, the
// reader, the check and the commit of a block all follow the same table.
// tumbits-batch sets single parameters through the same entries and the
// same range check as a loaded file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tumbits {

struct Model;
struct Tumbit;

// "%u": an unsigned 16-bit decimal. "%i": a signed 16-bit decimal (read
// also as "0x" hex or "0" octal, never written so).
enum class Conversion : uint8_t { kUnsigned, kSigned };

enum class CheckAt : uint8_t {
  kAsRead,         // at the line itself (the counts that bound repeats)
  kWithTheLists,   // by the check of the order and member lists, in its turn
  kAfterTheLists,  // once the order and member lists have passed
};

struct FileField {
  const char* name;  // our name: the --set names and --list-fields
  uint8_t bits;      // 8: the low 8 bits of the line read are kept; 16: all
  Conversion written;
  Conversion read;
  // The values a file may hold for this line once read (after the width
  // reduction); --set refuses anything else outright.
  int32_t lo;
  int32_t hi;
  // What a refused value is told as; nullptr gives the common text.
  // {line} {value} {lo} {hi} {name} {colony} {slot} are filled in.
  const char* refusal;
  CheckAt check;
  // False for the lines that carry the block's structure (counts, the
  // order and member lists, a Tumbit's colony), which a run cannot set one
  // at a time, and for the reserved word.
  bool settable;
  // What the reader was looking for, for its messages ("the seed"); nullptr
  // for lines whose group names it ("the traits of the Tumbits").
  const char* what;
  // Exactly one pair is set. Model-wide lines take the colony of their group
  // (0 where there is none) and their entry in a list; Tumbit lines take the
  // entry in a list (the gene index).
  int32_t (*getModel)(const Model&, int colony, int entry);
  void (*setModel)(Model&, int colony, int entry, int32_t value);
  int32_t (*getTumbit)(const Tumbit&, int entry);
  void (*setTumbit)(Tumbit&, int entry, int32_t value);
};

// The parameter block, in file order. Between the pieces stand the repeats
// that the counts bound: the order entries after the population, the member
// list at the end of each colony group, one traits group per active Tumbit.
namespace params_block {
extern const FileField kPopulation;        // the count N
extern const FileField kOrderEntry;        // N lines
extern const FileField kMemberCount;       // the count M of one colony
extern const FileField kMember;            // M lines
std::span<const FileField> head();         // seed .. poisonPatch
std::span<const FileField> afterOrder();   // eatPreset
std::span<const FileField> eatRow();       // 8 per colony
std::span<const FileField> colonyGroup();  // after the member count
std::span<const FileField> traits();       // 8 per active Tumbit
std::span<const FileField> tail();         // furniture and CA
}  // namespace params_block

// The motion block: per active Tumbit the lines below, then its genome
// length L and L gene bytes.
namespace motion_block {
std::span<const FileField> motion();
extern const FileField kGenomeLength;
extern const FileField kGene;
}  // namespace motion_block

// The individual format: the traits below, the genome length and the genes.
namespace individual_block {
std::span<const FileField> traits();
extern const FileField kGenomeLength;
extern const FileField kGene;
}  // namespace individual_block

// The refusal of a value that a field's range does not hold ("" when it
// holds it). The colony and slot name the group in the message.
std::string rangeRefusal(const FileField& f, int32_t value, int line, int colony, int slot);

// ------------------------------------------------------------ single parameters

// The parameters a run can set by name, in file order:
//   world and CA fields by their field name ("seed", "caRule");
//   a colony's fields as "green.mutating", "red.trailPixels";
//   eat values as "eat.EATER.COLUMN" ("eat.blue.food", "eat.green.red");
//   Tumbit traits as "tumbits.speed" (every active Tumbit) or
//   "tumbit.K.speed" (entry K of the order, from 0).
struct ParamName {
  std::string name;  // as listed: the Tumbit traits once, as "tumbits.NAME"
  const FileField* field;
};
std::vector<ParamName> settableParams();

// Sets one parameter as a loaded file would hold it: the value must be a
// decimal whole number inside the field's range. False with the reason
// (naming the parameter, the value and the allowed range) and the model
// unchanged otherwise. Like a load, a run of sets is to be followed by
// afterLoad, which makes the derived state consistent.
bool setParam(Model& m, std::string_view name, std::string_view value, std::string* why);

}  // namespace tumbits
