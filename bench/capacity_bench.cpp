// The capacity of a reinforced section: one load's verdict and the full
// interaction surface of --interaction, beside the unit they are made of,
// one strain plane's forces, and the preparation of one direction, measured
// on the same sections in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "capacity_sections.h"
#include "rc/capacity_pictures.h"

namespace {

using namespace kolbrant;
using namespace kolbrant::bench;

struct Case {
  const char* name;
  Shape shape;
  Load load;
};

// A default-sized column of each kind, 20 mm bars, and a load well inside
// its surface but off its axes.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"L", l_shape(0.6, 0.6, 0.2, 0.2), {1500, 150, -80}},
      {"T", t_shape(0.8, 0.6, 0.2, 0.2), {1500, 150, -80}},
      {"cross", cross_shape(0.8, 0.8, 0.2, 0.2), {1500, 150, -80}},
      {"Z", z_shape(0.4, 0.8, 0.2, 0.2), {1500, 150, -80}},
      {"rectangle", rectangle(0.4, 0.6), {1500, 150, -80}},
  };
  return all;
}

CapacitySection section(const Case& c) {
  return std::get<CapacitySection>(CapacitySection::make(capacity_input(c.shape, 0.02)));
}

// The floor: one strain plane, its direction prepared and its forces summed.
void plane(benchmark::State& state, const Case* c) {
  const CapacitySection s = section(*c);
  const StrainPlane p = s.ultimate_plane(37, 0.5);
  for (auto _ : state) benchmark::DoNotOptimize(s.resultants(p));
}

// The direction alone: the outline's slabs across it and the bars' levels.
void direction(benchmark::State& state, const Case* c) {
  const CapacitySection s = section(*c);
  for (auto _ : state) benchmark::DoNotOptimize(s.ultimate_plane(37, 0.5));
}

void verdict(benchmark::State& state, const Case* c) {
  const CapacitySection s = section(*c);
  for (auto _ : state) benchmark::DoNotOptimize(s.verdict(c->load));
}

void interaction(benchmark::State& state, const Case* c) {
  const CapacitySection s = section(*c);
  for (auto _ : state) benchmark::DoNotOptimize(s.interaction(72, 40));
}

// What the 承载力 tab computes on every change: three loads checked and the
// two pictures, the contour of 72 directions at the governing load's N and
// the curve of 40 axial forces in its moment direction.
void pictures(benchmark::State& state, const Case* c) {
  const CapacitySection s = section(*c);
  const Load loads[] = {c->load, {c->load.N * 0.5, c->load.Mx, 0}, {c->load.N, 0, c->load.My}};
  for (auto _ : state) {
    const CapacityCheck check = std::get<CapacityCheck>(s.check(loads));
    benchmark::DoNotOptimize(capacity_pictures(s, check, 72, 40));
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : cases()) {
    const std::string name(c.name);
    benchmark::RegisterBenchmark(("CapacityPlane/" + name).c_str(), plane, &c);
    benchmark::RegisterBenchmark(("CapacityDirection/" + name).c_str(), direction, &c);
    benchmark::RegisterBenchmark(("CapacityVerdict/" + name).c_str(), verdict, &c);
    benchmark::RegisterBenchmark(("CapacityInteraction/" + name).c_str(), interaction, &c);
    benchmark::RegisterBenchmark(("CapacityPictures/" + name).c_str(), pictures, &c);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
