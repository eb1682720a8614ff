#include "cli/from_dxf.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cad/drawing_sections.h"
#include "calc/exit_status.h"
#include "calc/field.h"
#include "calc/safe_text.h"
#include "calc/typed_inputs.h"
#include "procedure/number_text.h"

namespace kolbrant::cli {

namespace {

int usage(std::ostream& err, const std::string& what) {
  err << "kolbrant-calc: " << what << " (see kolbrant-calc --help)\n";
  return kExitUsage;
}

void list_loops(const cad::DxfLoops& loops, std::ostream& out) {
  // Each loop's part in the preselection, looked up as the lines are written
  // (a drawing may have as many holes as loops).
  const std::vector<std::size_t> chosen = cad::preselect(loops);
  std::vector<const char*> part(loops.loops.size(), "");
  for (std::size_t i : chosen) part[i] = i == chosen.front() ? "outline" : "hole";
  out << "loop\tlayer\tcorners\tarea\twidth\theight\tline\tcrosses\tpreselected\n";
  for (std::size_t i = 0; i < loops.loops.size(); ++i) {
    const cad::DxfLoop& l = loops.loops[i];
    out << i + 1 << '\t' << safe_text(l.layer) << '\t' << l.corners.size() << '\t'
        << write_number(l.area) << '\t' << write_number(l.bounds.width()) << '\t'
        << write_number(l.bounds.height()) << '\t' << l.line << '\t'
        << (l.self_intersecting ? "yes" : "no") << '\t' << part[i] << '\n';
  }
}

}  // namespace

std::variant<SectionGeometry, int> drawing_section(std::string_view file,
                                                   std::span<const std::string_view> arguments,
                                                   bool list, std::ostream& out,
                                                   std::ostream& err) {
  std::string_view layer;
  std::optional<std::size_t> loop;
  std::optional<double> mm_per_unit;
  for (std::string_view arg : arguments) {
    const auto [key, text] = std::get<FieldText>(split_field_text(arg));
    if (same_ignoring_case(key, "layer")) {
      layer = text;
    } else if (same_ignoring_case(key, "loop")) {
      std::size_t k = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), k);
      if (error != std::errc{} || end != text.data() + text.size() || k == 0) {
        return usage(err, "loop must be a loop's number as --list counts them, from 1; got " +
                              safe_text(text));
      }
      loop = k;
    } else {
      mm_per_unit = cad::millimetres_per_unit(text);
      if (!mm_per_unit) return usage(err, "units must be mm, cm, dm or m; got " + safe_text(text));
    }
  }
  const std::string shown = safe_text(file, kQuotedPath);
  auto read = cad::drawing_loops(std::filesystem::path(std::string(file)), mm_per_unit);
  if (const auto* fault = std::get_if<cad::DrawingFault>(&read)) {
    err << "kolbrant-calc: " << shown << ": " << fault->message.english << '\n';
    return fault->kind == cad::DrawingFault::Kind::NoSection ? kExitFailure : kExitMalformed;
  }
  const cad::DrawingLoops& found = std::get<cad::DrawingLoops>(read);
  for (const cad::DxfNote& note : found.notes) {
    err << "kolbrant-calc: note: " << shown << ": " << note.message.english << '\n';
  }
  if (list) {
    list_loops(found.loops, out);
    return kExitOk;
  }
  auto chosen = cad::chosen_section(found.loops, {layer, loop});
  if (const auto* fault = std::get_if<cad::DrawingFault>(&chosen)) {
    err << "kolbrant-calc: " << shown << ": " << fault->message.english << '\n';
    return kExitFailure;
  }
  return std::get<SectionGeometry>(std::move(chosen));
}

}  // namespace kolbrant::cli
