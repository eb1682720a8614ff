// How much of a Compute goes into reading and writing field texts. The link
// routes the store's calls of read_number and number_text through the
// recorders below (GNU ld --wrap), so one Compute per shape leaves the exact
// texts it read and numbers it wrote. The benchmarks replay just those
// conversions: through the program's own functions, and through the standard
// library's bare conversions as their floor. A separate program, so that the
// Compute benchmarks run without the recorders in the way.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/evaluation.h"
#include "procedure/compute.h"
#include "procedure/number_text.h"
#include "shapes/shapes.h"

namespace {

using ReadResult = std::variant<double, kolbrant::FailureCode>;

struct Trace {
  std::vector<std::string> reads;
  std::vector<double> writes;
};
Trace* recording = nullptr;

}  // namespace

// The mangled names of kolbrant::read_number(std::string_view) and
// kolbrant::number_text(double) under the Itanium ABI with libstdc++.
ReadResult real_read_number(std::string_view text) asm(
    "__real__ZN8kolbrant11read_numberESt17basic_string_viewIcSt11char_traitsIcEE");
kolbrant::NumberText real_number_text(double value) asm("__real__ZN8kolbrant11number_textEd");
ReadResult recording_read_number(std::string_view text) asm(
    "__wrap__ZN8kolbrant11read_numberESt17basic_string_viewIcSt11char_traitsIcEE");
kolbrant::NumberText recording_number_text(double value) asm("__wrap__ZN8kolbrant11number_textEd");

ReadResult recording_read_number(std::string_view text) {
  if (recording) recording->reads.emplace_back(text);
  return real_read_number(text);
}

kolbrant::NumberText recording_number_text(double value) {
  if (recording) recording->writes.push_back(value);
  return real_number_text(value);
}

namespace {

using namespace kolbrant;

Trace trace_of(const Shape& shape) {
  Trace trace;
  FieldStore f = fresh_fields(shape);
  f.log_writes(false);
  recording = &trace;
  compute(shape, f);
  recording = nullptr;
  return trace;
}

void text_work(benchmark::State& state, const Shape* shape, Trace trace) {
  for (auto _ : state) {
    for (const std::string& text : trace.reads) benchmark::DoNotOptimize(real_read_number(text));
    for (double value : trace.writes) benchmark::DoNotOptimize(real_number_text(value));
  }
  state.counters["reads"] = static_cast<double>(trace.reads.size());
  state.counters["writes"] = static_cast<double>(trace.writes.size());
  state.SetLabel(std::string(shape->name));
}

void text_floor(benchmark::State& state, const Shape* shape, Trace trace) {
  for (auto _ : state) {
    for (const std::string& text : trace.reads) {
      double v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);
      benchmark::DoNotOptimize(v);
    }
    for (double value : trace.writes) {
      char buf[32];
      benchmark::DoNotOptimize(
          std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr);
      benchmark::DoNotOptimize(buf);
    }
  }
  state.SetLabel(std::string(shape->name));
}

}  // namespace

int main(int argc, char** argv) {
  for (const Shape* shape : all_shapes()) {
    const Trace trace = trace_of(*shape);
    const std::string name(shape->name);
    benchmark::RegisterBenchmark(("TextWork/" + name).c_str(), text_work, shape, trace);
    benchmark::RegisterBenchmark(("TextFloor/" + name).c_str(), text_floor, shape, trace);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
