// The Compute procedure of every shape, as a press of 计算 runs it: the
// window's texts copied into a store, then the four steps. Beside it the two
// conversions every value passes through, and the standard library's bare
// conversions of the same text and number as their floor; and the properties
// and the check of a large polygon beside the shoelace sum over its corners.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluation.h"
#include "procedure/compute.h"
#include "procedure/number_text.h"
#include "section/check.h"
#include "section/properties.h"
#include "shapes/shapes.h"

namespace {

using namespace kolbrant;

// A fresh calculation of the shape's defaults run through `run`, again and again.
template <typename Run>
void calculate(benchmark::State& state, const Shape* shape, bool log_writes, Run run) {
  FieldStore fresh = fresh_fields(*shape);
  fresh.log_writes(log_writes);
  for (auto _ : state) {
    FieldStore f = fresh;
    benchmark::DoNotOptimize(run(*shape, f));
    benchmark::DoNotOptimize(f);
  }
  state.SetLabel(std::string(shape->name));
}

void compute_with_log(benchmark::State& state, const Shape* shape, bool log_writes) {
  calculate(state, shape, log_writes, [](const Shape& s, FieldStore& f) { return compute(s, f); });
}

// Everything a front end shows of a section: the procedure, the flaws and
// the outline's properties.
void evaluate_section(benchmark::State& state, const Shape* shape) {
  calculate(state, shape, false, [](const Shape& s, FieldStore& f) { return evaluate(s, f); });
}

// Every template in turn, as a schedule of mixed rows computes them, beside
// the procedure alone in the same turn.
template <typename Run>
void in_turn(benchmark::State& state, Run run) {
  std::vector<const Shape*> shapes(all_shapes().begin(), all_shapes().end());
  std::vector<FieldStore> fresh;
  for (const Shape* shape : shapes) {
    fresh.push_back(fresh_fields(*shape));
    fresh.back().log_writes(false);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    FieldStore f = fresh[k];
    benchmark::DoNotOptimize(run(*shapes[k], f));
    benchmark::DoNotOptimize(f);
    k = k + 1 == shapes.size() ? 0 : k + 1;
  }
}

// A wavy outline of 1,000 corners with ten round holes of 1,000 corners each,
// in metres: a drawn column far beyond any template.
SectionGeometry wavy_polygon() {
  constexpr int kCorners = 1000;
  Polygon polygon;
  for (int k = 0; k < kCorners; ++k) {
    const double a = 2 * std::numbers::pi * k / kCorners, r = 0.5 + 0.02 * std::sin(7 * a);
    polygon.outer.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int h = 0; h < 10; ++h) {
    const double c = 2 * std::numbers::pi * h / 10;
    Ring hole;
    for (int k = kCorners; k-- > 0;) {  // clockwise
      const double a = 2 * std::numbers::pi * k / kCorners;
      hole.push_back(
          {0.3 * std::cos(c) + 0.05 * std::cos(a), 0.3 * std::sin(c) + 0.05 * std::sin(a)});
    }
    polygon.holes.push_back(std::move(hole));
  }
  return {{std::move(polygon)}, {}};
}

void polygon_properties(benchmark::State& state) {
  const SectionGeometry g = wavy_polygon();
  for (auto _ : state) benchmark::DoNotOptimize(section_properties(g));
}

void polygon_check(benchmark::State& state) {
  const SectionGeometry g = wavy_polygon();
  for (auto _ : state) benchmark::DoNotOptimize(checked(g));
}

// The floor: one pass of the shoelace sum over the same corners, the least a
// property of them costs.
void polygon_shoelace(benchmark::State& state) {
  const SectionGeometry g = wavy_polygon();
  for (auto _ : state) {
    double area = signed_area(g.polygons[0].outer);
    for (const Ring& hole : g.polygons[0].holes) area += signed_area(hole);
    benchmark::DoNotOptimize(area);
  }
}

// An input as typed, and results with all their 15 digits as a write leaves them.
constexpr std::string_view kTexts[] = {"600", "0.1836", "213.529411764706", "0.00540527294117647"};
constexpr double kValues[] = {600, 0.1836, 0.21352941176470588, 0.0054052729411764705};

void read_text(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(read_number(text));
  }
}

void read_floor(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    benchmark::DoNotOptimize(v);
  }
}

void write_text(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(number_text(value));
  }
}

void write_floor(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    char buf[32];
    benchmark::DoNotOptimize(
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr);
    benchmark::DoNotOptimize(buf);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Shape* shape : all_shapes()) {
    benchmark::RegisterBenchmark(("Compute/" + std::string(shape->name)).c_str(), compute_with_log,
                                 shape, true);
  }
  for (const Shape* shape : all_shapes()) {
    benchmark::RegisterBenchmark(("ComputeWithoutLog/" + std::string(shape->name)).c_str(),
                                 compute_with_log, shape, false);
  }
  for (const Shape* shape : all_shapes()) {
    benchmark::RegisterBenchmark(("Evaluate/" + std::string(shape->name)).c_str(), evaluate_section,
                                 shape);
  }
  benchmark::RegisterBenchmark("EvaluateInTurn/all", [](benchmark::State& state) {
    in_turn(state, [](const Shape& s, FieldStore& f) { return evaluate(s, f); });
  });
  benchmark::RegisterBenchmark("ComputeInTurn/all", [](benchmark::State& state) {
    in_turn(state, [](const Shape& s, FieldStore& f) { return compute(s, f); });
  });
  benchmark::RegisterBenchmark("PolygonProperties/1000x11", polygon_properties);
  benchmark::RegisterBenchmark("PolygonShoelaceFloor/1000x11", polygon_shoelace);
  benchmark::RegisterBenchmark("PolygonCheck/1000x11", polygon_check);
  for (std::string_view text : kTexts) {
    const std::string name(text);
    benchmark::RegisterBenchmark(("ReadNumber/" + name).c_str(), read_text, text);
    benchmark::RegisterBenchmark(("ReadNumberFloor/" + name).c_str(), read_floor, text);
  }
  for (double value : kValues) {
    const std::string name = write_number(value);
    benchmark::RegisterBenchmark(("WriteNumber/" + name).c_str(), write_text, value);
    benchmark::RegisterBenchmark(("WriteNumberFloor/" + name).c_str(), write_floor, value);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
