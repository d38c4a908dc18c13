#pragma once
// A storage block that cannot be created ends the program: the window shows
// a warning box titled kMemoryProblemsTitle with the failure's text and then
// closes as if the user had closed it. Nothing is retried.

#include <exception>
#include <memory>

namespace tumbits {

struct Model;

inline constexpr const char* kMemoryProblemsTitle = "Memory Problems!";

// The Tumbit records and their neighbour-direction tables are the small
// blocks; everything else (tables, genomes, trails, surfaces, CA cells) the
// large ones. Each kind has its own text.
enum class BlockKind : unsigned char { Small, Large };

// "Failure in LocalAlloc!" for a small block, "Failure in GlobalAlloc!" for a
// large one.
const char* blockFailureText(BlockKind kind);

// Thrown by createModel, startUp and rebuildWorldBuffers in place of
// std::bad_alloc; what() is the text of the warning box.
class BlockCreationFailed : public std::exception {
 public:
  explicit BlockCreationFailed(BlockKind kind) : kind_(kind) {}
  BlockKind kind() const noexcept { return kind_; }
  const char* what() const noexcept override { return blockFailureText(kind_); }
  static const char* title() noexcept { return kMemoryProblemsTitle; }

 private:
  BlockKind kind_;
};

// The program's one Model, every record and fixed block zero-filled. The
// Tumbit records come first in it, so a Model that does not fit fails as a
// small block.
std::unique_ptr<Model> createModel();

}  // namespace tumbits
