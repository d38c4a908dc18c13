#pragma once
// The model's side of the file and randomize commands, in the order the
// main window runs them: what a headless run (tumbits-batch) does in place
// of the menu, and what the GUI can call before it refreshes its windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumbits {

struct Model;

enum class WorldFileKind : uint8_t { Unknown, Params, Experiment };

// ".kl" a parameter set, ".kex" an experiment, in any case of letters.
WorldFileKind worldFileKind(std::string_view path);

// "Open Params" or "Open Experiment" by the file's extension: the load and,
// when it is accepted, afterLoad, the world buffers and a running CA rebuilt
// (the CA seeded after params, blanked after an experiment) and the screen
// cleared. False with a reason when the file was refused; the world then is
// exactly as it was, its surface and CA cells included, as in the window.
bool openWorldFile(Model& m, const std::string& path, std::string* why = nullptr);
// The same as the kind given (the menu item chose it), whatever the name.
bool openWorldFile(Model& m, const std::string& path, WorldFileKind kind,
                   std::string* why = nullptr);

// "Save Params" or "Save Experiment" by the file's extension, or as the kind
// given.
bool saveWorldFile(Model& m, const std::string& path, std::string* why = nullptr);
bool saveWorldFile(Model& m, const std::string& path, WorldFileKind kind,
                   std::string* why = nullptr);

// "Open &Individual" and "Save &Individual": the selectedTumbit. An accepted
// file is made consistent with the world (afterIndividualLoad); a refused one
// leaves the Tumbit as it was.
bool openIndividualFile(Model& m, const std::string& path, std::string* why = nullptr);
bool saveIndividualFile(const Model& m, const std::string& path, std::string* why = nullptr);

// A randomize command with what follows it on the model: the world buffers
// and the CA after a world roll, and the screen cleared after the rolls that
// move or change Tumbits. A given seed replaces the clock's (ids 18..22).
void rollWorld(Model& m, int id, std::optional<uint16_t> seed = std::nullopt);

// "But &Don't Randomize:" 400 Body Icons, 401 Dimensionality, 402 Tumbit
// Type, 403 CAs, 404 Walls: toggles the item's bit (1, 2, 4, 8, 16) of the
// randomizer mask. Returns whether the roll now leaves that part alone (the
// item's check mark).
bool toggleRandomizerMaskBit(Model& m, int id);

// tumbits-batch --set: each "NAME=VALUE" in turn set as a loaded params
// file would hold it (the names and ranges of settableParams), then the
// world made consistent as after Open Params: afterLoad, the world buffers
// and a running CA rebuilt, the screen cleared. False with the reason
// (the parameter, the value and the allowed range) at the first refused
// one; the earlier ones are then set, and the caller runs nothing.
bool setWorldParams(Model& m, const std::vector<std::string>& assignments,
                    std::string* why = nullptr);

}  // namespace tumbits
