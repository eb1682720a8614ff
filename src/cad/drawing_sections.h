#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "cad/dxf_import.h"
#include "cad/loops.h"
#include "calc/schedule.h"
#include "section/geometry.h"

namespace kolbrant::cad {

// A section taken from a drawing, as kolbrant-calc --from-dxf and a
// schedule's dxf rows take it: the file read, its loops found, one loop
// chosen with the loops inside it as its holes, in millimetres in the
// drawing's own coordinates (after the unit conversion).

// The drawing's loops, or why there are none to choose from.
struct DrawingLoops {
  DxfLoops loops;
  std::vector<DxfNote> notes;  // the reader's, then the search's
};
struct DrawingFault {
  enum class Kind {
    Unreadable,  // the file cannot be read or is no DXF (DxfProblem)
    Units,       // units the reader does not convert, and none given
    NoSection,   // no loop that makes a section, or the one asked for is none
  };
  Kind kind;
  DxfMessage message;
};

// Reads the file and finds its loops. `mm_per_unit` overrides the drawing's
// own units (needed where they are neither metric nor absent).
std::variant<DrawingLoops, DrawingFault> drawing_loops(const std::filesystem::path& file,
                                                       std::optional<double> mm_per_unit = {});

// The millimetres of one unit a user names: mm, cm, dm, m (any case); none for
// another text.
std::optional<double> millimetres_per_unit(std::string_view unit);

// Which loop: `loop` counted from 1 as the list shows them, or the largest on
// `layer` (any case), or else the largest of all that does not cross itself;
// each with the loops on its layer inside it as its holes.
struct LoopChoice {
  std::string_view layer;
  std::optional<std::size_t> loop;
};
std::variant<SectionGeometry, DrawingFault> chosen_section(const DxfLoops& loops,
                                                           const LoopChoice& choice);

// The reader a schedule gives its dxf rows (calc/schedule.h: DrawingReader):
// files relative to `folder`, read once however many rows name it and
// however they spell its path, backslashes taken as folders where the path
// with them is none; a row's layer cell names the layer, its loop cell the
// loop, counted from 1, and its units cell the units (mm, cm, dm, m) in
// place of the drawing's own. The reader's notes of what was not read or
// was assumed come with the section; those of what is no part of it (lines
// that close no loop, pieces drawn twice, the names' code page) do not.
//
// The drawings read are kept, the most recently used first, as long as they
// take no more than `kept_bytes` together; the one in use is kept whatever
// it takes, so rows that name one drawing in turn read it once. A drawing
// named again after more than that was read is read again.
class ScheduleDrawings {
 public:
  // Room for the loops of some sixty storey plans (160 columns and their bars,
  // 260 kB of DXF: 0.55 MiB of loops) or thousands of single sections, so
  // that rows going round a building's drawings storey by storey find them
  // kept; yet little beside reading one large drawing (272 MiB for 100 MB),
  // and the same for a schedule of any length.
  static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

  explicit ScheduleDrawings(std::filesystem::path folder, std::size_t kept_bytes = kKeptBytes)
      : folder_(std::move(folder)), budget_(kept_bytes) {}
  std::variant<DrawnSection, RowProblem> operator()(const DrawingRequest& request);

  // About what the drawings kept take: their loops, notes and keys.
  std::size_t kept_bytes() const { return bytes_; }

 private:
  using Read = std::variant<DrawingLoops, DrawingFault>;
  struct Kept {
    std::string key;  // canonical path and the units given
    Read read;
    std::size_t bytes;
  };
  const Read& read(const std::filesystem::path& path, std::string key,
                   std::optional<double> mm_per_unit);

  std::filesystem::path folder_;
  std::size_t budget_;
  std::list<Kept> kept_;  // the most recently used first
  std::unordered_map<std::string_view, std::list<Kept>::iterator> by_key_;  // into kept_'s keys
  std::size_t bytes_ = 0;
};

}  // namespace kolbrant::cad
