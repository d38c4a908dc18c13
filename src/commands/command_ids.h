#pragma once
// The command vocabulary of the program, its one home. Menu items, Ctrl
// keys and dialogs send these numbers to the main window's dispatcher; the
// model-side commands (CA, tools, files) take the same numbers.

namespace tumbits::cmd {

// File, Randomize.
inline constexpr int kRandomizeEverything = 18;
inline constexpr int kRandomizeWorld = 19;
inline constexpr int kRandomizeEcology = 20;
inline constexpr int kRandomizeColonies = 21;
inline constexpr int kRandomizeTumbits = 22;
inline constexpr int kRandomizeGenes = 23;
inline constexpr int kRandomizePositions = 24;
// File, Randomize, But Don't Randomize (mask bits 1, 2, 4, 8, 16).
inline constexpr int kKeepBodyIcons = 400;
inline constexpr int kKeepDimensionality = 401;
inline constexpr int kKeepTumbitType = 402;
inline constexpr int kKeepCas = 403;
inline constexpr int kKeepWalls = 404;

// File, Open and Save.
inline constexpr int kOpenParams = 111;
inline constexpr int kSaveParams = 112;
inline constexpr int kOpenExperiment = 113;
inline constexpr int kSaveExperiment = 114;
inline constexpr int kOpenIndividual = 115;
inline constexpr int kSaveIndividual = 116;
inline constexpr int kSaveLineage = 2751;
// File, Record Movie... and Stop Recording.
inline constexpr int kRecordMovie = 2760;
inline constexpr int kStopRecording = 2761;
inline constexpr int kClearScreen = 130;
inline constexpr int kLineUpTumbits = 136;
inline constexpr int kExit = 140;

// Controls.
inline constexpr int kWorldDialog = 200;
inline constexpr int kEcologyDialog = 210;
inline constexpr int kColoniesDialog = 220;
inline constexpr int kIndividualsDialog = 230;

// Controls, CAs.
inline constexpr int kCaOff = 1611;
inline constexpr int kCaOn = 1612;
inline constexpr int kTumbitsOn = 1621;
inline constexpr int kCaWrap = 1622;
inline constexpr int kStretchableCa = 1623;
inline constexpr int kSeedCa = 1624;
inline constexpr int kBlankCa = 1625;
inline constexpr int kResizeCaToWindow = 1627;
inline constexpr int kLessCells = 1628;
inline constexpr int kMoreCells = 1629;
inline constexpr int kPaletteFirst = 1630;  // 1630..1633: Standard, Random, Faders, Melt
inline constexpr int kPaletteLast = 1633;
inline constexpr int kRuleFirst = 2000;  // 2000 + rule, 0..8 (2007 Lambda has no item)
inline constexpr int kRuleLambda = 2007;
inline constexpr int kRuleLast = 2008;
inline constexpr int kLowLambda = 2009;
inline constexpr int kMediumLambda = 2010;
inline constexpr int kHighLambda = 2011;

// Controls, Speed.
inline constexpr int kSingleStep = 1300;
inline constexpr int kSlow = 1301;
inline constexpr int kFast = 1302;

// Tools.
inline constexpr int kScorebox = 700;
inline constexpr int kGraph = 2700;
inline constexpr int kGeneViewer = 240;
inline constexpr int kSound = 1700;
inline constexpr int kLineage = 2750;
inline constexpr int kBlackBackground = 1946;
inline constexpr int kWhiteBackground = 1947;
// Tools, Cursors.
inline constexpr int kToolPick = 120;
inline constexpr int kToolLens = 121;
inline constexpr int kToolCopy = 122;
inline constexpr int kToolIsolate = 123;
inline constexpr int kToolZap = 124;
inline constexpr int kToolDrag = 125;
// Tools, lens.
inline constexpr int kLensOn = 2727;
inline constexpr int kLensOff = 301;
inline constexpr int kSmallerLens = 303;
inline constexpr int kBiggerLens = 304;
inline constexpr int kFullscreenLens = 305;
inline constexpr int kCoarserLensPixels = 306;
inline constexpr int kFinerLensPixels = 307;

// Help.
inline constexpr int kHelpOnTumbits = 710;
inline constexpr int kHelpPaper = 711;
inline constexpr int kHelpContact = 712;
inline constexpr int kHelpKib = 714;
inline constexpr int kHelpOnHelp = 715;
inline constexpr int kAbout = 720;

// View: the window's own additions, numbered apart from the rest.
inline constexpr int kStatusBar = 5001;
// Help, Colours: the key to the world's colours.
inline constexpr int kColourKey = 5002;
// Controls, Keys: the Ctrl+letter keys as menu items, kCtrlKeyFirst + letter
// (0 for A .. 25 for Z), each doing what its key does.
inline constexpr int kCtrlKeyFirst = 5100;
// Edit, Undo (also Ctrl+U, a letter no other key uses).
inline constexpr int kUndo = 5003;
// Controls, Speed: Run or Pause (Space) and Step (the "." key).
inline constexpr int kRunPause = 5004;
inline constexpr int kStepOnce = 5005;

}  // namespace tumbits::cmd
