// Listing the loops of a large drawing: a DXF of 50 000 entities and about
// 10 MB, as AutoCAD writes R2000 (handles, subclass markers, GBK layer
// names), read and its loops found, beside reading the same file with dxflib
// alone (a creation interface that keeps nothing) and beside reading its
// bytes. Then drawings of many small loops, where finding which loop lies in
// which and joining lines at shared ends must not grow with the square of
// their number: 80 000 squares inside one outline, and a grid of 200 × 200
// cells drawn as one line a side. The files are written once each, into the
// temporary folder.
#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>

#include "cad/loops.h"

namespace {

using namespace kolbrant::cad;
namespace fs = std::filesystem;

constexpr int kColumns = 5000;  // 10 entities each

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void group(int code, const std::string& value) {
    out_ += std::to_string(code);
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }
  void number(int code, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.16g", value);
    group(code, buffer);
  }
  void entity(const char* kind, const std::string& layer, const char* subclass) {
    group(0, kind);
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", next_handle_++);
    group(5, handle);
    group(330, "1F");
    group(100, "AcDbEntity");
    group(8, layer);
    group(100, subclass);
  }
  void line(const std::string& layer, double x1, double y1, double x2, double y2) {
    entity("LINE", layer, "AcDbLine");
    number(10, x1);
    number(20, y1);
    number(30, 0);
    number(11, x2);
    number(21, y2);
    number(31, 0);
  }
  void square(const std::string& layer, double x, double y, double size) {
    entity("LWPOLYLINE", layer, "AcDbPolyline");
    group(90, "4");
    group(70, "1");
    number(43, 0);
    constexpr int kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& [u, v] : kCorners) {
      number(10, x + u * size);
      number(20, y + v * size);
    }
  }

 private:
  std::string& out_;
  unsigned next_handle_ = 0x100;
};

// Per column: its outline as a closed polyline with a chamfer and a rounded
// corner; a stirrup as four lines; a bar as an arc and a line; a second bar
// as a circle; its name and two dimension texts.
fs::path write_drawing() {
  const fs::path file = fs::temp_directory_path() / "kolbrant-dxf-bench.dxf";
  std::string out;
  Writer w(out);
  const std::string column = "\xD6\xF9";        // 柱 in GBK
  const std::string bars = "\xB8\xD6\xBD\xEE";  // 钢筋
  const std::string text = "\xCE\xC4\xD7\xD6";  // 文字
  w.group(0, "SECTION");
  w.group(2, "HEADER");
  w.group(9, "$ACADVER");
  w.group(1, "AC1015");
  w.group(9, "$DWGCODEPAGE");
  w.group(3, "ANSI_936");
  w.group(9, "$INSUNITS");
  w.group(70, "4");
  w.group(0, "ENDSEC");
  w.group(0, "SECTION");
  w.group(2, "ENTITIES");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(0, 1);
  for (int i = 0; i < kColumns; ++i) {
    const double x = 2000.0 * (i % 100) + jitter(random), y = 2000.0 * (i / 100) + jitter(random);
    w.entity("LWPOLYLINE", column, "AcDbPolyline");
    w.group(90, "7");
    w.group(70, "1");
    w.number(43, 0);
    const double outline[][3] = {{0, 0, 0},     {600, 0, 0},  {600, 180, 0}, {180, 180, 0.4142},
                                 {180, 600, 0}, {40, 600, 0}, {0, 560, 0}};
    for (const auto& p : outline) {
      w.number(10, x + p[0] + 0.123456789);
      w.number(20, y + p[1] + 0.987654321);
      if (p[2] != 0) w.number(42, p[2]);
    }
    const double s0 = 30, s1 = 150;
    w.line(bars, x + s0, y + s0, x + s1, y + s0);
    w.line(bars, x + s1, y + s0, x + s1, y + s1);
    w.line(bars, x + s1, y + s1, x + s0, y + s1);
    w.line(bars, x + s0, y + s1, x + s0, y + s0);
    w.entity("ARC", bars, "AcDbCircle");
    w.number(10, x + 300);
    w.number(20, y + 90);
    w.number(30, 0);
    w.number(40, 20);
    w.group(100, "AcDbArc");
    w.number(50, 0);
    w.number(51, 180);
    w.line(bars, x + 280, y + 90, x + 320, y + 90);
    w.entity("CIRCLE", bars, "AcDbCircle");
    w.number(10, x + 90);
    w.number(20, y + 400);
    w.number(30, 0);
    w.number(40, 12.5);
    for (const char* words : {"KZ", "600x600", "C30"}) {
      w.entity("TEXT", text, "AcDbText");
      w.number(10, x);
      w.number(20, y - 100);
      w.number(30, 0);
      w.number(40, 250);
      w.group(1, words + std::to_string(i) + " " + std::string(96, '-'));
      w.group(100, "AcDbText");
    }
  }
  w.group(0, "ENDSEC");
  w.group(0, "EOF");
  std::ofstream(file, std::ios::binary) << out;
  return file;
}

const fs::path& drawing() {
  static const fs::path file = write_drawing();
  return file;
}

// Either drawing of many loops, in millimetres, on one layer.
fs::path write_many(bool grid) {
  const fs::path file = fs::temp_directory_path() /
                        (grid ? "kolbrant-dxf-bench-grid.dxf" : "kolbrant-dxf-bench-squares.dxf");
  std::string out;
  Writer w(out);
  w.group(0, "SECTION");
  w.group(2, "HEADER");
  w.group(9, "$ACADVER");
  w.group(1, "AC1015");
  w.group(9, "$INSUNITS");
  w.group(70, "4");
  w.group(0, "ENDSEC");
  w.group(0, "SECTION");
  w.group(2, "ENTITIES");
  if (grid) {
    constexpr int kCells = 200;
    for (int i = 0; i <= kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        w.line("0", 100.0 * j, 100.0 * i, 100.0 * (j + 1), 100.0 * i);
        w.line("0", 100.0 * i, 100.0 * j, 100.0 * i, 100.0 * (j + 1));
      }
    }
  } else {
    constexpr int kSide = 283;  // 80 089 squares
    w.square("0", -100, -100, 100.0 * kSide + 100);
    for (int i = 0; i < kSide * kSide; ++i) {
      w.square("0", 100.0 * (i % kSide), 100.0 * (i / kSide), 50);
    }
  }
  w.group(0, "ENDSEC");
  w.group(0, "EOF");
  std::ofstream(file, std::ios::binary) << out;
  return file;
}

const fs::path& many(bool grid) {
  static const fs::path squares = write_many(false), lines = write_many(true);
  return grid ? lines : squares;
}

// What kolbrant-calc --from-dxf --list does: read, find the loops, preselect.
void many_listed(benchmark::State& state, bool grid) {
  std::size_t found = 0;
  for (auto _ : state) {
    const auto read = read_dxf(many(grid));
    const DxfLoops loops = find_loops(std::get<DxfDrawing>(read));
    benchmark::DoNotOptimize(preselect(loops));
    found = loops.loops.size();
  }
  state.counters["loops"] = static_cast<double>(found);
}

// Its floor: dxflib reading the same file alone.
void many_dxflib_alone(benchmark::State& state, bool grid) {
  for (auto _ : state) {
    DL_CreationAdapter nothing;
    DL_Dxf dxf;
    benchmark::DoNotOptimize(dxf.in(many(grid).string(), &nothing));
  }
}

void label(benchmark::State& state) {
  state.SetLabel(std::to_string(fs::file_size(drawing()) / 1000) + " kB, " +
                 std::to_string(10 * kColumns) + " entities");
}

void read_and_list(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) {
    const auto read = read_dxf(drawing());
    const DxfLoops loops = find_loops(std::get<DxfDrawing>(read));
    benchmark::DoNotOptimize(preselect(loops));
    found = loops.loops.size();
  }
  label(state);
  state.counters["loops"] = static_cast<double>(found);
}

void read_only(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(read_dxf(drawing()));
  label(state);
}

// The floor: dxflib reading the same file on its own, every entity handed to
// a creation interface that keeps nothing.
void dxflib_alone(benchmark::State& state) {
  for (auto _ : state) {
    DL_CreationAdapter nothing;
    DL_Dxf dxf;
    benchmark::DoNotOptimize(dxf.in(drawing().string(), &nothing));
  }
  label(state);
}

// And the file's bytes alone, from the page cache.
void bytes_alone(benchmark::State& state) {
  std::string bytes(fs::file_size(drawing()), '\0');
  for (auto _ : state) {
    std::ifstream in(drawing(), std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  label(state);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("DxfLoops", read_and_list);
  benchmark::RegisterBenchmark("DxfRead", read_only);
  benchmark::RegisterBenchmark("DxfFloorDxflib", dxflib_alone);
  benchmark::RegisterBenchmark("DxfFloorBytes", bytes_alone);
  for (const bool grid : {false, true}) {
    const std::string name = grid ? "/grid" : "/squares";
    benchmark::RegisterBenchmark(("DxfManyLoops" + name).c_str(), many_listed, grid);
    benchmark::RegisterBenchmark(("DxfManyLoopsFloor" + name).c_str(), many_dxflib_alone, grid);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove(drawing(), ignored);
  fs::remove(many(false), ignored);
  fs::remove(many(true), ignored);
}
