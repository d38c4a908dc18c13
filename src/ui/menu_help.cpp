/*
 * Turns a command id into its one-line help text, or null when there is none. The search goes from
 * the particular to the general: ids with a text of their own first, then the CA rule range, the
 * control-key letters and the palette range. The first match wins, so a text of its own keeps an
 * id out of any range it also falls in. No state is kept, and the answers are string literals:
 * they stay valid as long as the program runs and must not be freed or written to.
 */
#include "ui/menu_help.h"

#include "commands/command_ids.h"

namespace tumbits {

const char* menuToolTip(int id) {
  using namespace cmd;
  // Two equal ids here would not compile, so a command given twice shows up at once. An id that
  // lies in one of the ranges below can still be listed here to get a more exact text.
  switch (id) {
    case kOpenExperiment:
      return "Load a whole run (*.KEX): world, colonies, Tumbits and genes";
    case kOpenParams:
      return "Load the settings of a run (*.KL); the genes stay";
    case kOpenIndividual:
      return "Load one Tumbit (*.TUM) into the selected Tumbit";
    case kSaveExperiment:
      return "Save the whole run, genes included";
    case kSaveParams:
      return "Save the settings only";
    case kSaveIndividual:
      return "Save the selected Tumbit";
    case kSaveLineage:
      return "Save the lineage history as CSV";
    case kRecordMovie:
      return "Record the view to an MP4 movie: one frame every so many cycles, at any speed";
    case kStopRecording:
      return "Finish the movie being recorded and write its file";
    case kRandomizeWorld:
      return "Roll populations, topology, dimensionality and furniture";
    case kRandomizeTumbits:
      return "Roll every Tumbit's type, speed, trails, body and IQ";
    case kRandomizeGenes:
      return "Scramble every active Tumbit's genes";
    case kRandomizeEcology:
      return "Roll what each colony gains on each colour";
    case kRandomizeColonies:
      return "Roll the breeding settings of the colonies";
    case kRandomizePositions:
      return "Scatter the Tumbits over the world";
    case kRandomizeEverything:
      return "Roll all of the above at once";
    case kKeepBodyIcons:
      return "Marked: rolls leave the body icons alone";
    case kKeepDimensionality:
      return "Marked: rolls leave 2D or 3D alone";
    case kKeepWalls:
      return "Marked: rolls leave wrapped or walled alone";
    case kKeepTumbitType:
      return "Marked: rolls leave the Tumbit types alone";
    case kKeepCas:
      return "Marked: rolls leave the cellular automaton alone";
    case kClearScreen:
      return "Wipe the trails; food, poison, maze and border are laid again";
    case kExit:
      return "Leave Tumbits (it offers to save the run for the next start)";
    case kWorldDialog:
      return "Populations, trails, topology, dimensions, furniture (pauses the run)";
    case kEcologyDialog:
      return "What each colony gains or loses on each colour";
    case kColoniesDialog:
      return "Breeding, fitness and hit breeding of each colony";
    case kIndividualsDialog:
      return "Type, windrose, IQ, speed, trail and body of the Tumbits";
    case kCaOn:
      return "Run the cellular automaton with the Tumbits";
    case kCaOff:
      return "Stop the cellular automaton";
    // The last rule has its own text here, which is why the range test for the other rules stops
    // one short of it.
    case kRuleLast:
      return "CA rule Ranch";
    case kHighLambda:
      return "Lambda rule at lambda 0.5 (seeds the CA)";
    case kMediumLambda:
      return "Lambda rule at lambda 0.33 (seeds the CA)";
    case kLowLambda:
      return "Lambda rule at lambda 0.25 (seeds the CA)";
    case kTumbitsOn:
      return "Marked: the Tumbits run with the CA; unmarked: the CA alone";
    case kCaWrap:
      return "Marked: the CA's edges meet";
    // The limits in this text are kept by MouseTools: toolAllowed refuses every tool but Pick
    // while the CA is stretched, and lensCommand takes its ids without doing anything.
    case kStretchableCa:
      return "Stretch the CA over the window (only Pick and no lens meanwhile)";
    case kSeedCa:
      return "Fill the CA with random cells";
    case kBlankCa:
      return "Empty the CA";
    case kResizeCaToWindow:
      return "One CA cell per window pixel";
    case kLessCells:
      return "Fewer, larger CA cells";
    case kMoreCells:
      return "More, smaller CA cells";
    case kSingleStep:
      return "One step per key press";
    case kSlow:
      return "Ten steps a second";
    case kFast:
      return "As many cycles as fit between two frames";
    case kScorebox:
      return "Mean scores of the colonies and the selected Tumbit's score";
    case kGraph:
      return "The colonies' mean scores at every ranking";
    case kGeneViewer:
      return "Genome strips of three Tumbits; breed a child by hand";
    case kLineage:
      return "The selected Tumbit's line of descent";
    case kSound:
      return "Which events are heard, and their sound files";
    case kBlackBackground:
      return "Black ground, white heads";
    case kWhiteBackground:
      return "White ground, black heads";
    // Also the tool MouseTools starts with and falls back to when the lens is switched off.
    case kToolPick:
      return "A click selects the Tumbit under the mouse";
    case kToolCopy:
      return "Left: copy its genes to its colony; right: to every Tumbit";
    case kToolIsolate:
      return "Left: let it run alone; right: end the isolation";
    case kToolZap:
      return "Left: scramble its genes; right: zap what its colony zaps";
    case kToolDrag:
      return "Move the selected Tumbit with the mouse; right click lets go";
    case kToolLens:
      return "A click places the magnifying lens";
    case kLensOn:
      return "Show the lens";
    // The mouse changes tool only if Lens was the chosen one; leaveLensTool lets any other tool
    // stand.
    case kLensOff:
      return "Hide the lens (the mouse goes back to Pick)";
    case kFinerLensPixels:
      return "Less magnification";
    case kCoarserLensPixels:
      return "More magnification";
    case kSmallerLens:
      return "A smaller lens";
    case kBiggerLens:
      return "A bigger lens";
    // The command is a toggle: chosen again while the lens is fullscreen, it ends that state.
    // Resizing the view ends it too and clears the check mark.
    case kFullscreenLens:
      return "The lens fills the window";
    case kStatusBar:
      return "Show what runs: speed, cycles, breedings, population, selection";
    case kHelpOnHelp:
      return "How the help pages work";
    case kHelpOnTumbits:
      return "Every menu, tool and dialog explained";
    case kColourKey:
      return "What each colour on the world means";
    // For Zap and Copy the main window calls rememberForUndo before it passes on a left or right
    // click, so the state kept is the one from before the genes change.
    case kUndo:
      return "Take back the last roll, Clear Screen, load, DO IT, Zap or Copy";
    case kRunPause:
      return "Hold the run in any speed, or let it go on";
    case kStepOnce:
      return "Run one step now, also while paused";
    case kAbout:
      return "Version and credits (pauses the run)";
    // Leaves the switch rather than returning null, or the rules, control keys and palettes below
    // would never be looked up.
    default:
      break;
  }
  // The upper bound is open because kRuleLast has been answered above; every other rule shares
  // this general text.
  if (id >= kRuleFirst && id < kRuleLast) return "CA rule";
  // The id becomes a distance from the letter A, to be compared with the same distance for each
  // letter. An id below kCtrlKeyFirst gives a negative number, which matches no case and does no
  // harm.
  switch (id - kCtrlKeyFirst) {
    // 'B' - 'A' is 1, so the id kCtrlKeyFirst + 1 gets this text; in the same way T is 19 places
    // on.
    case 'B' - 'A':
      return "Every active Tumbit's body: none, then one, in turn";
    case 'L' - 'A':
      return "Every active Tumbit's trail lines, in turn (five kinds in 3D)";
    case 'N' - 'A':
      return "Every active Tumbit's trail nodes, in turn";
    case 'T' - 'A':
      return "Every active Tumbit's type, in turn";
    case 'O' - 'A':
      return "The red-blue stereo view, in 3D only (unwraps the world)";
    case 'S' - 'A':
      return "Eating and breeding sounds on, or all sounds off";
    case 'D' - 'A':
      return "The Lambda rule at the current lambda, seeded";
    // A letter without a text goes on to the palette test and, failing that, to null.
    default:
      break;
  }
  // Unlike the rule range, both ends count here, as no palette has a text of its own above.
  if (id >= kPaletteFirst && id <= kPaletteLast) return "Colours of the CA's cell states";
  return nullptr;
}

}  // namespace tumbits
