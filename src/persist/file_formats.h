#pragma once
// The three text files of the laboratory: parameter sets (.KL), experiments
// (.KEX: the parameters followed by every active Tumbit's motion and genes)
// and single individuals (.TUM).
//
// Every reader parses the whole file into a staging copy and checks it
// before anything of the model is touched: a short, malformed or hostile
// file is refused with a reason and leaves the model exactly as it was.
// Every writer builds the whole text first and replaces the target only
// once the new file is complete on disk.

#include <string>
#include <string_view>

#include "core/safe_file.h"  // fileExists

namespace tumbits {

struct Model;
struct Tumbit;

// Fixed names, relative to the current directory.
inline constexpr const char* kActiveExperimentFile = "ACTIVE.KEX";
inline constexpr const char* kStartParamsFile = "start.kl";

// The texts as written, CR LF line ends.
std::string paramsText(const Model& m);
std::string experimentText(const Model& m);
std::string individualText(const Tumbit& t);

// Parse, check and (only when everything passes) store. False with a reason
// in *why when the text is refused; the model is then untouched.
bool applyParamsText(Model& m, std::string_view text, std::string* why = nullptr);
bool applyExperimentText(Model& m, std::string_view text, std::string* why = nullptr);
bool applyIndividualText(Tumbit& t, std::string_view text, std::string* why = nullptr);

// The file operations. Savers return true when the file was written in
// full; loaders when it was read and accepted. The params and experiment
// operations show the path in the main window's title when they succeed.
// A successful params or experiment load must be followed by afterLoad,
// an individual load by afterIndividualLoad.
bool saveParams(Model& m, const std::string& path, std::string* why = nullptr);
bool loadParams(Model& m, const std::string& path, std::string* why = nullptr);
bool saveExperiment(Model& m, const std::string& path, std::string* why = nullptr);
bool loadExperiment(Model& m, const std::string& path, std::string* why = nullptr);
bool saveIndividual(const Tumbit& t, const std::string& path, std::string* why = nullptr);
bool loadIndividual(Tumbit& t, const std::string& path, std::string* why = nullptr);

}  // namespace tumbits
