// Writes sample drawings and, beside them, what each must hold, for the
// reading back with an independent DXF reader (check_dxf.py):
//   write_samples DIR   →   DIR/*.dxf and DIR/manifest.json
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "cad/dxf_export.h"
#include "cad/section_drawing.h"
#include "calc/evaluation.h"
#include "shapes/shapes.h"

namespace {

using namespace kolbrant;

struct Sample {
  std::string file;  // the name of its drawing, or its id in the schedule
  const Shape* shape;
  std::vector<TypedInput> inputs;
};

std::string json_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The section as the drawing must show it: its corners, the area the window
// computes, its inputs as numbers and the ones its dimensions measure (not a
// leg of no thickness), its texts.
std::string expected(const Shape& shape, std::span<const TypedInput> inputs) {
  FieldStore fields = fresh_fields(shape);
  for (const TypedInput& input : inputs) fields.set_text(input.field, input.text);
  const Evaluation e = evaluate(shape, fields);
  const auto evaluated = cad::evaluate_for_drawing(shape, fields, e);
  const EvaluatedSection& section = std::get<EvaluatedSection>(evaluated);
  const drawing::SectionDrawing drawn = drawing::draw_section(section, 1);
  const std::vector<std::string> properties(drawn.caption.begin() + 1, drawn.caption.end());
  // The DXF puts the origin at the lower left corner of the outline.
  const Bounds box = bounds_of(section.millimetres);
  std::vector<SectionPoint> corners;
  for (const SectionPoint& p : section.millimetres.polygons.front().outer) {
    corners.push_back({p.u - box.min_u, p.v - box.min_v});
  }
  const Dimensions mm = *e.outcome.millimetres;
  const double area = std::stod(std::string(fields.text(Field::A))) * 1e6;  // m² to mm²
  std::string json = "{\"shape\": " + json_text(shape.name) +
                     ", \"title\": " + json_text(section.title) +
                     ", \"area_mm2\": " + number(area) + ", \"properties\": [";
  for (std::size_t i = 0; i < properties.size(); ++i) {
    json += (i ? ", " : "") + json_text(properties[i]);
  }
  json += "], \"inputs\": {";
  for (std::size_t i = 0; i < shape.inputs.size(); ++i) {
    json += (i ? ", " : "") + json_text(name(shape.inputs[i].field)) + ": " +
            number(mm[shape.inputs[i].field].value());
  }
  json += "}, \"measured\": [";
  const std::vector<DimensionLine> lines = drawn_dimension_lines(shape, mm, shape.geometry(mm));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    json += (i ? ", " : "") + number(mm[lines[i].input].value());
  }
  json += "], \"corners\": [";
  for (std::size_t i = 0; i < corners.size(); ++i) {
    json += (i ? ", [" : "[") + number(corners[i].u) + ", " + number(corners[i].v) + "]";
  }
  return json + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_samples DIR\n";
    return 1;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using enum Field;

  std::vector<Sample> samples;
  for (const Shape* shape : all_shapes()) samples.push_back({std::string(shape->name), shape, {}});
  // Unequal legs, decimals, a web wider than a flange, a zero thickness.
  samples.push_back({"L-unequal", &kLShape, {{TL1, "800"}, {TL2, "450.5"}, {TT1, "250"}}});
  samples.push_back({"L-plain", &kLShape, {{TT1, "0"}}});
  samples.push_back({"T-unequal", &kTShape, {{TL1, "150"}, {TL2, "400"}, {TT2, "220"}}});
  samples.push_back({"I-unequal", &kIShape, {{TL1, "120"}, {TL2, "700"}, {TT3, "150"}}});
  samples.push_back({"channel-unequal", &kChannelShape, {{TL1, "300"}, {TL3, "1200"}}});
  samples.push_back({"Z-unequal", &kZShape, {{TL1, "300"}, {TL2, "900"}, {TT1, "150"}}});
  samples.push_back({"cross-unequal", &kCrossShape, {{TL1, "1000"}, {TT2, "250"}}});

  std::ofstream manifest(dir / "manifest.json");
  manifest << "{\"sections\": [\n";
  bool first = true;
  for (const Sample& s : samples) {
    const std::string file = s.file + ".dxf";
    if (const auto problem = cad::export_section_dxf(dir / file, *s.shape, s.inputs)) {
      std::cerr << file << ": " << problem->english << '\n';
      return 1;
    }
    manifest << (first ? "" : ",\n") << "{\"file\": " << json_text(file)
             << ", \"section\": " << expected(*s.shape, s.inputs) << "}";
    first = false;
  }

  // A schedule with ids that need a safe name, a repeated id, a failing row
  // and a row whose inputs describe no real section.
  const std::vector<Sample> rows = {
      {"KZ1", &kLShape, {}},
      {"KZ/2", &kTShape, {{TL3, "900"}}},
      {"柱 3", &kZShape, {}},
      {"KZ-4", &kCrossShape, {{TL1, "800"}}},
      {"kz1", &kIShape, {}},
      {"bad", &kLShape, {{TL1, "abc"}}},
      {"flawed", &kLShape, {{TT2, "700"}}},
      {"KZ-5", &kChannelShape, {{TL2, "400"}}},
  };
  std::vector<cad::ScheduleSection> sections;
  for (const Sample& row : rows)
    sections.push_back(cad::schedule_section(row.file, *row.shape, row.inputs));
  const cad::ScheduleExport result = cad::export_schedule_dxf(dir / "schedule.dxf", sections);
  if (result.error) {
    std::cerr << "schedule.dxf: " << result.error->english << '\n';
    return 1;
  }
  manifest << "\n], \"schedule\": {\"file\": \"schedule.dxf\", \"drawn\": [";
  std::vector<std::string> taken;
  first = true;
  for (const Sample& row : rows) {
    const bool left_out = std::ranges::any_of(
        result.left_out, [&](const cad::LeftOut& l) { return l.id == row.file; });
    if (left_out) continue;
    manifest << (first ? "" : ",\n") << "{\"id\": " << json_text(row.file)
             << ", \"block\": " << json_text(cad::block_name(row.file, taken))
             << ", \"section\": " << expected(*row.shape, row.inputs) << "}";
    first = false;
  }
  manifest << "], \"left_out\": [";
  for (std::size_t i = 0; i < result.left_out.size(); ++i) {
    manifest << (i ? ", " : "") << json_text(result.left_out[i].id);
  }
  manifest << "]}}\n";
  return manifest.good() ? 0 : 1;
}
