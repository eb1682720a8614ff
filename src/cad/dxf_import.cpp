#include "cad/dxf_import.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <unordered_map>

#include "cad/dxf_names.h"
#include "calc/safe_text.h"
#include "calc/system_reason.h"

namespace kolbrant::cad {

namespace {

using Kind = DxfProblem::Kind;

DxfProblem problem(Kind kind, std::string chinese, std::string english) {
  return {kind, {std::move(chinese), std::move(english)}};
}

std::string at_line(std::size_t line) { return std::to_string(line); }

// The longest value dxflib is shown; a name is cut there.
constexpr std::size_t kLongestValue = 1000;

// ---------------------------------------------------------------------------
// The file as lines, read in chunks so that a file of any size costs the same
// memory, its progress told after every chunk.

class Lines {
 public:
  enum class Status { Line, End, TooLong, Cancelled, Failed };

  Lines(std::istream& in, std::uint64_t size, const DxfProgress& progress, std::size_t max_line)
      : in_(in), size_(size), progress_(progress), max_line_(max_line) {}

  Status next(std::string_view& line) {
    if (stopped_ != Status::Line) return stopped_;
    for (;;) {
      const char* begin = data_.data() + pos_;
      const std::size_t left = data_.size() - pos_;
      if (const void* end = std::memchr(begin, '\n', std::min(left, max_line_ + 1))) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - begin);
        line = std::string_view(begin, length);
        pos_ += length + 1;
        ++number_;
        return Status::Line;
      }
      if (left > max_line_) {
        ++number_;
        return Status::TooLong;
      }
      if (eof_) {
        if (left == 0) return Status::End;
        line = std::string_view(begin, left);
        pos_ = data_.size();
        ++number_;
        return Status::Line;
      }
      if (const Status s = fill(); s != Status::Line) return s;
    }
  }

  // The first bytes of the file, for telling binary files apart.
  std::string_view head() {
    if (data_.empty() && !eof_) stopped_ = fill();
    return std::string_view(data_).substr(0, 32);
  }

  void skip(std::size_t bytes) { pos_ += std::min(bytes, data_.size() - pos_); }

  std::size_t number() const { return number_; }

  // Bytes not yet read as lines; the limit of vertices for a stream whose
  // size is not known.
  std::uint64_t left(std::uint64_t unknown) const {
    const std::uint64_t consumed = read_ - (data_.size() - pos_);
    return size_ == 0 ? unknown : size_ > consumed ? size_ - consumed : 0;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 18;

  Status fill() {
    data_.erase(0, pos_);
    pos_ = 0;
    const std::size_t had = data_.size();
    data_.resize(had + kChunk);
    in_.read(data_.data() + had, static_cast<std::streamsize>(kChunk));
    const auto got = static_cast<std::size_t>(in_.gcount());
    data_.resize(had + got);
    read_ += got;
    if (in_.bad()) return Status::Failed;
    if (got < kChunk) eof_ = true;
    if (progress_ && !progress_(read_, std::max(size_, read_))) return Status::Cancelled;
    return Status::Line;
  }

  std::istream& in_;
  std::uint64_t size_;
  const DxfProgress& progress_;
  std::size_t max_line_;
  std::string data_;
  std::size_t pos_ = 0;
  std::uint64_t read_ = 0;
  std::size_t number_ = 0;
  bool eof_ = false;
  Status stopped_ = Status::Line;  // a cancel or a failure at the first chunk
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// ---------------------------------------------------------------------------
// What dxflib hands over, kept as paths and inserts.

// Entities that draw no outline: passed over without a word.
constexpr std::string_view kAnnotations[] = {
    "TEXT",    "MTEXT",     "DIMENSION",   "ARC_DIMENSION",  "POINT",       "ATTRIB",
    "ATTDEF",  "LEADER",    "MULTILEADER", "MLEADER",        "TOLERANCE",   "SOLID",
    "TRACE",   "3DFACE",    "IMAGE",       "VIEWPORT",       "XLINE",       "RAY",
    "WIPEOUT", "OLE2FRAME", "OLEFRAME",    "ARCALIGNEDTEXT", "RTEXT",       "SHAPE",
    "LIGHT",   "SUN",       "PDFUNDERLAY", "DWFUNDERLAY",    "DGNUNDERLAY", "TABLE",
    "SECTION", "ENDSEC",    "EOF"};

// The entities read, shown to dxflib whole; any other it sees only begin.
constexpr std::string_view kRead[] = {"LINE",   "ARC",    "CIRCLE", "LWPOLYLINE", "POLYLINE",
                                      "VERTEX", "SEQEND", "INSERT", "BLOCK",      "ENDBLK"};

bool one_of(std::string_view name, std::span<const std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct PendingPolyline {
  std::uint32_t owner, layer, line;
  bool closed, mirrored, three_d;
  std::uint32_t first;
  double z = 0;
  bool flat = true;
};

class Collector : public DL_CreationAdapter {
 public:
  explicit Collector(const DxfLimits& limits) : limits_(limits) {}

  // The line of the object that dxflib completes next.
  void set_line(std::size_t line) { line_ = static_cast<std::uint32_t>(line); }
  bool too_large() const { return too_large_; }

  void setVariableString(const std::string& key, const std::string& value, int) override {
    if (key == "$ACADVER") version_ = std::string(trimmed(value));
    if (key == "$DWGCODEPAGE") code_page_ = std::string(trimmed(value));
  }
  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$INSUNITS") insunits_ = value;
  }

  void addBlock(const DL_BlockData& data) override {
    finish_polyline();
    const std::uint32_t b = block_index(data.name);
    content_.blocks[b].defined = true;
    content_.blocks[b].base_x = data.bpx;
    content_.blocks[b].base_y = data.bpy;
    owner_ = b + 1;
  }
  void endBlock() override {
    finish_polyline();
    owner_ = 0;
  }

  void addLine(const DL_LineData& d) override {
    if (!take()) return;
    // A line's ends are in world coordinates, whatever its extrusion.
    add_path(DxfPath::Source::Line, false, false, {{d.x1, d.y1, 0}, {d.x2, d.y2, 0}});
  }

  void addArc(const DL_ArcData& d) override {
    bool mirrored = false;
    if (!take() || !in_plane(mirrored)) return;
    constexpr double kDegree = std::numbers::pi / 180;
    const double r = d.radius > 0 ? d.radius : 0;  // none: a point, left out as of no length
    double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
    if (sweep <= 0) sweep += 360;
    if (!(sweep < 360)) {  // start and end at one angle: a whole circle
      add_circle(d.cx, d.cy, r, DxfPath::Source::Arc, mirrored);
      return;
    }
    const double a = d.angle1 * kDegree, b = (d.angle1 + sweep) * kDegree;
    add_path(DxfPath::Source::Arc, false, mirrored,
             {{d.cx + r * std::cos(a), d.cy + r * std::sin(a), std::tan(sweep * kDegree / 4)},
              {d.cx + r * std::cos(b), d.cy + r * std::sin(b), 0}});
  }

  void addCircle(const DL_CircleData& d) override {
    bool mirrored = false;
    if (!take() || !in_plane(mirrored)) return;
    add_circle(d.cx, d.cy, d.radius > 0 ? d.radius : 0, DxfPath::Source::Circle, mirrored);
  }

  void addPolyline(const DL_PolylineData& d) override {
    finish_polyline();
    if (reject_) ++bad_vertices_;
    if (reject_ || !take()) {
      skip_vertices_ = true;
      return;
    }
    // Meshes and polyface meshes (16, 64) are surfaces; a 3D polyline (8) is
    // read in plan when all its vertices lie at one height.
    if (d.flags & (16 | 64)) {
      not_in_plane_++;
      skip_vertices_ = true;
      return;
    }
    const bool three_d = d.flags & 8;
    bool mirrored = false;
    if (!three_d && !in_plane(mirrored)) {
      skip_vertices_ = true;
      return;
    }
    skip_vertices_ = false;
    polyline_ = PendingPolyline{owner_,
                                layer(),
                                line_,
                                (d.flags & 1) != 0,
                                mirrored,
                                three_d,
                                static_cast<std::uint32_t>(content_.vertices.size())};
    polyline_open_ = true;
  }

  void addVertex(const DL_VertexData& d) override {
    if (skip_vertices_) return;
    if (!polyline_open_) {
      ++stray_vertices_;
      return;
    }
    if (content_.vertices.size() >= limits_.vertices) {
      too_large_ = true;
      return;
    }
    PendingPolyline& p = *polyline_;
    if (p.three_d) {
      if (content_.vertices.size() == p.first) p.z = d.z;
      p.flat = p.flat && d.z == p.z;
    }
    content_.vertices.push_back({d.x, d.y, d.bulge});
  }

  void endEntity() override { finish_polyline(); }
  void endSequence() override { finish_polyline(); }

  void addInsert(const DL_InsertData& d) override {
    bool mirrored = false;
    if (!take() || !in_plane(mirrored)) return;
    if (!count_entity()) return;
    content_.inserts.push_back(DxfInsert{owner_, layer(), line_, block_index(d.name), d.ipx, d.ipy,
                                         d.sx, d.sy, d.angle, d.cols, d.rows, d.colSp, d.rowSp,
                                         mirrored});
  }

  // Everything read, the names decoded.
  DxfDrawing finish() {
    finish_polyline();
    DxfDrawing drawing;
    drawing.version = version_;
    drawing.release = release_of(version_);
    drawing.units = units_of(insunits_);
    const DxfNameDecoder decoder(version_, code_page_);
    drawing.encoding = decoder.encoding();
    std::size_t undecodable = 0;
    auto decode = [&](const std::string& raw) {
      bool clean = true;
      std::string name = decoder.decode(raw, clean);
      if (!clean) ++undecodable;
      return name;
    };
    content_.layers.resize(layer_names_.size());
    for (const auto& [raw, index] : layer_names_) content_.layers[index] = decode(raw);
    for (DxfBlock& block : content_.blocks) block.name = decode(block.name);
    drawing.content = std::move(content_);

    auto note = [&](DxfNote::Kind kind, std::size_t count, std::string chinese,
                    std::string english) {
      if (count > 0)
        drawing.notes.push_back({kind, count, {std::move(chinese), std::move(english)}});
    };
    if (!other_.empty()) {
      std::size_t total = 0;
      std::string zh, en;
      for (const auto& [name, count] : other_) {
        total += count;
        const std::string shown = safe_text(name, 40);
        zh += (zh.empty() ? "" : "、") + std::to_string(count) + " 个 " + shown;
        en += (en.empty() ? "" : ", ") + std::to_string(count) + " " + shown;
      }
      note(DxfNote::Kind::OtherEntities, total,
           "未读取的图元：" + zh +
               "（只读取直线、圆弧、圆和多段线；样条、椭圆、填充、面域和专业软件的自定义对象请先在 "
               "CAD 中转为多段线或分解）",
           "not read: " + en +
               " (only lines, arcs, circles and polylines are; convert splines, ellipses, "
               "hatches, regions and the custom objects of add-on programs to polylines or "
               "explode them in CAD first)");
    }
    note(DxfNote::Kind::PaperSpace, paper_space_,
         std::to_string(paper_space_) + " 个图元在布局（图纸空间）中，未读取",
         std::to_string(paper_space_) + " entities on a layout (paper space) not read");
    note(DxfNote::Kind::NotInPlane, not_in_plane_,
         std::to_string(not_in_plane_) + " 个图元不在图纸平面内（三维或倾斜的图元、网格），未读取",
         std::to_string(not_in_plane_) +
             " entities not in the drawing's plane (3D or tilted entities, meshes) not read");
    note(DxfNote::Kind::BadVertices, bad_vertices_,
         std::to_string(bad_vertices_) + " 条多段线的顶点数（组码 90）或凸度与其顶点不符，未读取",
         std::to_string(bad_vertices_) +
             " polylines whose vertex count (group 90) or bulges contradict their vertices not "
             "read");
    note(DxfNote::Kind::StrayVertices, stray_vertices_,
         std::to_string(stray_vertices_) + " 个 VERTEX 不属于任何多段线，未读取",
         std::to_string(stray_vertices_) + " VERTEX entities outside any polyline not read");
    if (insunits_ == 0 || insunits_ == -1) {
      note(DxfNote::Kind::UnitsAssumed, 1,
           insunits_ == -1 ? "图纸未注明单位（无 $INSUNITS），按毫米读取"
                           : "图纸单位为“无单位”，按毫米读取",
           insunits_ == -1 ? "the drawing names no units (no $INSUNITS): read as millimetres"
                           : "the drawing's units are \"unitless\": read as millimetres");
    } else if (!drawing.units.mm_per_unit) {
      note(DxfNote::Kind::UnitsUnknown, 1,
           "图纸单位为" + drawing.units.name.chinese +
               "（$INSUNITS = " + std::to_string(insunits_) + "），请确认图形实际所用的单位",
           "the drawing's units are " + drawing.units.name.english + " ($INSUNITS = " +
               std::to_string(insunits_) + "): say which units the drawing really uses");
    }
    const bool beyond_ascii = std::ranges::any_of(layer_names_, [](const auto& name) {
      return std::ranges::any_of(name.first,
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    });
    if (decoder.assumed() && beyond_ascii) {
      note(DxfNote::Kind::EncodingAssumed, 1,
           (code_page_.empty() ? std::string("图纸未注明代码页")
                               : "图纸的代码页“" + safe_text(code_page_, 40) + "”未知") +
               "，名称按 UTF-8 或 GBK 读取",
           (code_page_.empty()
                ? std::string("the drawing names no code page")
                : "the drawing's code page \"" + safe_text(code_page_, 40) + "\" is unknown") +
               ": names read as UTF-8 or GBK");
    }
    note(DxfNote::Kind::UndecodableNames, undecodable,
         std::to_string(undecodable) + " 个名称含有不属于代码页 " + drawing.encoding +
             " 的字节，以 � 显示",
         std::to_string(undecodable) + " names hold bytes that are no text in code page " +
             drawing.encoding + ", shown as �");
    return drawing;
  }

  void passed_over(std::string_view kind) {
    if (!one_of(kind, kAnnotations)) ++other_[std::string(kind)];
  }
  // Whether the LWPOLYLINE that dxflib completes next is to be left out.
  void reject_polyline(bool reject) { reject_ = reject; }

 private:
  // Whether the entity dxflib completes is one to keep: in the model or a
  // block, and within the limits.
  bool take() {
    finish_polyline();
    if (getAttributes().isInPaperSpace() && owner_ == 0) {
      ++paper_space_;
      return false;
    }
    return !too_large_;
  }

  // Whether the entity's plane is the drawing's, seen from above or from
  // below (AutoCAD mirrors arcs, circles and polylines so: extrusion 0,0,-1).
  bool in_plane(bool& mirrored) {
    const double* n = getExtrusion()->getDirection();
    constexpr double kFlat = 1e-9;
    if (std::abs(n[0]) <= kFlat && std::abs(n[1]) <= kFlat && std::abs(n[2]) > kFlat) {
      mirrored = n[2] < 0;
      return true;
    }
    ++not_in_plane_;
    return false;
  }

  bool count_entity() {
    if (content_.paths.size() + content_.inserts.size() >= limits_.entities ||
        content_.vertices.size() + 2 > limits_.vertices) {
      too_large_ = true;
      return false;
    }
    return true;
  }

  void add_path(DxfPath::Source source, bool closed, bool mirrored,
                std::initializer_list<DxfVertex> vertices) {
    if (!count_entity()) return;
    const auto first = static_cast<std::uint32_t>(content_.vertices.size());
    content_.vertices.insert(content_.vertices.end(), vertices);
    content_.paths.push_back(DxfPath{owner_, layer(), line_, first,
                                     static_cast<std::uint32_t>(vertices.size()), source, closed,
                                     mirrored});
  }

  void add_circle(double cx, double cy, double r, DxfPath::Source source, bool mirrored) {
    // Two half circles: bulge 1 is a half turn.
    add_path(source, true, mirrored, {{cx + r, cy, 1}, {cx - r, cy, 1}});
  }

  void finish_polyline() {
    if (!polyline_open_) return;
    polyline_open_ = false;
    const PendingPolyline& p = *polyline_;
    const auto count = static_cast<std::uint32_t>(content_.vertices.size() - p.first);
    if (p.three_d && !p.flat) {
      ++not_in_plane_;
      content_.vertices.resize(p.first);
      return;
    }
    if (count == 0) return;
    if (content_.paths.size() + content_.inserts.size() >= limits_.entities) {
      too_large_ = true;
      return;
    }
    content_.paths.push_back(DxfPath{p.owner, p.layer, p.line, p.first, count,
                                     DxfPath::Source::Polyline, p.closed, p.mirrored});
  }

  std::uint32_t layer() {
    const auto [it, added] = layer_names_.try_emplace(
        getAttributes().getLayer(), static_cast<std::uint32_t>(layer_names_.size()));
    return it->second;
  }

  // Block names are the same in any case, as in CAD.
  std::uint32_t block_index(const std::string& name) {
    const auto [it, added] =
        block_names_.try_emplace(upper(name), static_cast<std::uint32_t>(content_.blocks.size()));
    if (added) content_.blocks.push_back(DxfBlock{name});
    return it->second;
  }

  static std::string release_of(const std::string& version) {
    // The releases that introduced each version of the format.
    static const std::map<std::string, std::string, std::less<>> kReleases = {
        {"AC1006", "R10"},   {"AC1009", "R12"},   {"AC1012", "R13"},   {"AC1014", "R14"},
        {"AC1015", "R2000"}, {"AC1018", "R2004"}, {"AC1021", "R2007"}, {"AC1024", "R2010"},
        {"AC1027", "R2013"}, {"AC1032", "R2018"}};
    const auto it = kReleases.find(version);
    return it != kReleases.end() ? it->second : version;
  }

  static DxfUnits units_of(int code) {
    // $INSUNITS as AutoCAD's INSUNITS system variable lists its values;
    // millimetres per unit for the metric lengths a column is drawn in.
    struct Unit {
      const char* chinese;
      const char* english;
      double mm;  // 0: not converted
    };
    static constexpr Unit kUnits[] = {
        {"无单位", "unitless", 1},
        {"英寸", "inches", 0},
        {"英尺", "feet", 0},
        {"英里", "miles", 0},
        {"毫米", "millimetres", 1},
        {"厘米", "centimetres", 10},
        {"米", "metres", 1000},
        {"千米", "kilometres", 0},
        {"微英寸", "microinches", 0},
        {"密耳", "mils", 0},
        {"码", "yards", 0},
        {"埃", "ångströms", 0},
        {"纳米", "nanometres", 0},
        {"微米", "microns", 0},
        {"分米", "decimetres", 100},
        {"十米", "decametres", 0},
        {"百米", "hectometres", 0},
        {"吉米", "gigametres", 0},
        {"天文单位", "astronomical units", 0},
        {"光年", "light years", 0},
        {"秒差距", "parsecs", 0},
        {"美国测量英尺", "US survey feet", 0},
        {"美国测量英寸", "US survey inches", 0},
        {"美国测量码", "US survey yards", 0},
        {"美国测量英里", "US survey miles", 0},
    };
    DxfUnits units;
    units.code = code;
    if (code == -1) {
      units.mm_per_unit = 1;
      units.name = {"毫米", "millimetres"};
    } else if (code >= 0 && static_cast<std::size_t>(code) < std::size(kUnits)) {
      const Unit& u = kUnits[code];
      if (u.mm > 0) units.mm_per_unit = u.mm;
      units.name = {u.chinese, u.english};
    } else {
      units.name = {"未知单位 " + std::to_string(code), "unknown units " + std::to_string(code)};
    }
    return units;
  }

  const DxfLimits& limits_;
  DxfContent content_;
  std::unordered_map<std::string, std::uint32_t> layer_names_;
  std::unordered_map<std::string, std::uint32_t> block_names_;
  std::map<std::string, std::size_t> other_;
  std::string version_, code_page_;
  int insunits_ = -1;
  std::uint32_t owner_ = 0;
  std::uint32_t line_ = 0;
  std::optional<PendingPolyline> polyline_;
  bool polyline_open_ = false;
  bool skip_vertices_ = false;
  bool reject_ = false;
  bool too_large_ = false;
  std::size_t paper_space_ = 0, not_in_plane_ = 0, bad_vertices_ = 0, stray_vertices_ = 0;
};

// ---------------------------------------------------------------------------
// The groups handed to dxflib one at a time, through the stream reader it
// offers (its group handlers read the group from there).

class GroupFeed : public std::streambuf {
 public:
  void set(std::string& text) { setg(text.data(), text.data(), text.data() + text.size()); }
};

class Feeder {
 public:
  explicit Feeder(Collector& collector) : collector_(collector), stream_(&feed_) {
    // in() readies dxflib's reading state; the empty stream gives it nothing.
    std::istringstream empty;
    dxf_.in(empty, &collector_);
  }

  // One group. A 0 group starts an object and completes the one before,
  // which the callbacks then see as the object at `previous_line_`.
  void group(int code, std::string_view value, std::size_t line) {
    text_.clear();
    text_ += std::to_string(code);
    text_ += '\n';
    // dxflib's line buffer holds 1023 characters; no value it is shown is
    // longer but a name, which is cut.
    text_.append(value.substr(0, kLongestValue));
    text_ += '\n';
    if (code == 0) {
      collector_.set_line(previous_line_);
      previous_line_ = line;
    }
    feed_.set(text_);
    stream_.clear();
    dxf_.readDxfGroups(stream_, &collector_);
  }

 private:
  Collector& collector_;
  DL_Dxf dxf_;
  GroupFeed feed_;
  std::istream stream_;
  std::string text_;
  std::size_t previous_line_ = 0;
};

// dxflib sizes an LWPOLYLINE's vertex array by its group 90, overwrites the
// last vertex with any beyond that count, and writes a bulge that comes
// before the first vertex in front of the array. It is shown one group 90,
// before the first vertex, no larger than the rest of the file could fill,
// and no bulge before the first vertex; a polyline whose groups contradict
// each other so is not read.
class LwPolyline {
 public:
  void start() { *this = LwPolyline(); }

  // Whether to show dxflib the group; may show it a group 90 first.
  bool pass(Feeder& feeder, int code, std::string_view value, std::size_t line,
            std::uint64_t bytes_left) {
    if (code == 90) {
      const std::string_view text = trimmed(value);
      long long count = -1;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
      // Ten bytes at least for a vertex: "10\n0\n20\n0\n".
      if (fed_count_ || error != std::errc() || end != text.data() + text.size() || count < 0 ||
          static_cast<std::uint64_t>(count) > bytes_left / 10 ||
          static_cast<std::uint64_t>(count) > std::uint64_t{1} << 28) {
        bad_ = true;
        return false;
      }
      declared_ = count;
      fed_count_ = true;
      return true;
    }
    if (code == 10) {
      if (!fed_count_) {
        bad_ = true;
        fed_count_ = true;
        feeder.group(90, "1", line);
      }
      if (++seen_ > declared_) bad_ = true;
    } else if (seen_ == 0 && (code == 20 || code == 30 || code == 42)) {
      bad_ = bad_ || code == 42;
      return false;
    }
    return true;
  }

  // At its end: whether it holds together.
  bool good() const { return !bad_ && seen_ == declared_; }

 private:
  long long declared_ = 0;
  long long seen_ = 0;
  bool fed_count_ = false;
  bool bad_ = false;
};

std::optional<DxfProblem> binary_problem(std::string_view head) {
  if (head.starts_with("AutoCAD Binary DXF")) {
    return problem(Kind::NotDxf, "这是二进制 DXF 文件：请在 CAD 中另存为 ASCII（文本）格式的 DXF",
                   "a binary DXF file: save it as an ASCII (text) DXF in CAD");
  }
  if (head.size() >= 6 && head.starts_with("AC10") &&
      std::isdigit(static_cast<unsigned char>(head[4])) &&
      std::isdigit(static_cast<unsigned char>(head[5]))) {
    return problem(Kind::NotDxf, "这是 DWG 图形，不是 DXF：请在 CAD 中另存为 DXF",
                   "a DWG drawing, not DXF: save it as DXF in CAD");
  }
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    return problem(Kind::NotDxf, "文件是 UTF-16 文本，不是 DXF", "UTF-16 text, not DXF");
  }
  return std::nullopt;
}

DxfProblem not_dxf(std::size_t line, std::string_view text, std::string_view what_zh,
                   std::string_view what_en) {
  const std::string quoted = safe_text(text);
  return problem(
      Kind::NotDxf,
      "不是 DXF 文件：第 " + at_line(line) + " 行" + std::string(what_zh) + "（“" + quoted + "”）",
      "not a DXF file: line " + at_line(line) + " " + std::string(what_en) + " (\"" + quoted +
          "\")");
}

// The group codes whose values are numbers, by the ranges of the DXF format.
// Short: a 16-bit group, whose value dxflib reads into an int: beyond an
// int it would wrap (flags of 4294967297 read as 1, a closed polyline).
enum class Number { None, Real, Whole, Short };

Number number_kind(int code) {
  struct Range {
    int first, last;
    Number kind;
  };
  static constexpr Range kRanges[] = {
      {10, 59, Number::Real},      {60, 79, Number::Short},    {90, 99, Number::Whole},
      {110, 149, Number::Real},    {160, 169, Number::Whole},  {170, 179, Number::Short},
      {210, 239, Number::Real},    {270, 289, Number::Short},  {290, 299, Number::Whole},
      {370, 389, Number::Short},   {400, 409, Number::Short},  {420, 429, Number::Whole},
      {440, 459, Number::Whole},   {460, 469, Number::Real},   {1010, 1059, Number::Real},
      {1060, 1070, Number::Short}, {1071, 1071, Number::Whole}};
  for (const Range& r : kRanges) {
    if (code >= r.first && code <= r.last) return r.kind;
  }
  return Number::None;
}

// Whether a number group's value is wholly a finite number, blanks around
// allowed. dxflib reads the longest prefix that makes a number and 0 for
// none, so "6OO" would be a 6 and "nan" a 0 without a word.
bool is_number(Number kind, std::string_view value) {
  std::string_view text = trimmed(value);
  if (text.size() > kLongestValue) return false;  // dxflib would see it cut
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  const char* const end = text.data() + text.size();
  if (kind == Number::Whole || kind == Number::Short) {
    long long whole = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, whole);
    const bool in_an_int =
        whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max();
    return error == std::errc() && stop == end && (kind == Number::Whole || in_an_int);
  }
  double real = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, real);
  return error == std::errc() && stop == end && std::isfinite(real);
}

std::optional<DxfProblem> number_problem(int code, std::string_view value, std::size_t line) {
  const Number kind = number_kind(code);
  if (kind == Number::None || is_number(kind, value)) return std::nullopt;
  const std::string group = std::to_string(code);
  return kind != Number::Real
             ? not_dxf(line, value, "应是组码 " + group + " 的整数值",
                       "should be a whole number, the value of group code " + group)
             : not_dxf(line, value, "应是组码 " + group + " 的数值",
                       "should be a number, the value of group code " + group);
}

}  // namespace

std::variant<DxfDrawing, DxfProblem> read_dxf(std::istream& in, std::uint64_t size,
                                              const DxfProgress& progress,
                                              const DxfLimits& limits) {
  Lines lines(in, size, progress, limits.line_length);
  const std::string_view head = lines.head();
  if (head.empty()) {
    if (in.bad()) return problem(Kind::Unreadable, "文件读不出来", "the file could not be read");
    return problem(Kind::NotDxf, "文件是空的，不是 DXF", "the file is empty, no DXF");
  }
  if (auto p = binary_problem(head)) return *p;
  if (head.starts_with("\xEF\xBB\xBF")) lines.skip(3);

  Collector collector(limits);
  Feeder feeder(collector);
  LwPolyline lwpolyline;
  std::string section;
  bool feeding = false;  // the current object is shown to dxflib
  bool in_lwpolyline = false;
  bool expect_section_name = false;
  std::string_view code_text, value;

  // Why the lines stop, when they do before the end mark.
  auto stopped = [&](Lines::Status s, std::size_t code_line) -> DxfProblem {
    switch (s) {
      case Lines::Status::End:
        if (code_line == 0) break;
        return problem(Kind::Truncated,
                       "文件在第 " + at_line(code_line) + " 行的组码之后中断：文件不完整",
                       "the file ends after the group code at line " + at_line(code_line) +
                           ": it is incomplete");
      case Lines::Status::TooLong:
        return problem(Kind::NotDxf,
                       "不是 DXF 文本：第 " + at_line(lines.number()) + " 行超过 " +
                           std::to_string(limits.line_length) + " 个字节",
                       "not a DXF text: line " + at_line(lines.number()) + " is longer than " +
                           std::to_string(limits.line_length) + " bytes");
      case Lines::Status::Cancelled:
        return problem(Kind::Cancelled, "已取消读取", "reading cancelled");
      case Lines::Status::Failed:
        return problem(Kind::Unreadable, "读取文件时出错", "the file could not be read in full");
      case Lines::Status::Line:
        break;
    }
    return problem(Kind::Truncated,
                   "文件在第 " + at_line(lines.number()) +
                       " 行后中断，没有结束标记 EOF：文件不完整，请重新保存或传送",
                   "the file ends after line " + at_line(lines.number()) +
                       " without its end mark (EOF): it is incomplete; save or copy it again");
  };
  auto binary = [&](std::size_t at) {
    return problem(Kind::NotDxf, "不是 DXF 文本：第 " + at_line(at) + " 行起有二进制数据",
                   "not a DXF text: binary data from line " + at_line(at) + " on");
  };

  for (;;) {
    // The code is read before the value, whose reading may move the lines.
    if (const Lines::Status s = lines.next(code_text); s != Lines::Status::Line) {
      return stopped(s, 0);
    }
    const std::size_t code_line = lines.number();
    if (code_text.find('\0') != std::string_view::npos) return binary(code_line);
    const std::string_view code_trimmed = trimmed(code_text);
    int code = -1;
    const auto [end, error] =
        std::from_chars(code_trimmed.data(), code_trimmed.data() + code_trimmed.size(), code);
    if (error != std::errc() || end != code_trimmed.data() + code_trimmed.size() || code < 0 ||
        code > 1071) {
      return not_dxf(code_line, code_text, "应是组码（0 到 1071 的整数）",
                     "should be a group code (a whole number from 0 to 1071)");
    }
    if (const Lines::Status s = lines.next(value); s != Lines::Status::Line) {
      return stopped(s, code_line);
    }
    if (value.find('\0') != std::string_view::npos) return binary(code_line);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);

    if (code == 0) {
      if (in_lwpolyline) collector.reject_polyline(!lwpolyline.good());
      in_lwpolyline = false;
      const std::string_view kind = trimmed(value);
      if (kind == "EOF") {
        feeder.group(0, "EOF", code_line);  // completes the last object
        break;
      }
      expect_section_name = kind == "SECTION";
      if (kind == "ENDSEC") section.clear();
      const bool drawn = section == "ENTITIES" || section == "BLOCKS";
      feeding = drawn && one_of(kind, kRead);
      if (drawn && !feeding) collector.passed_over(kind);
      if (feeding && kind == "LWPOLYLINE") {
        in_lwpolyline = true;
        lwpolyline.start();
      }
      // Every object begins for dxflib, so that it completes the one before.
      feeder.group(0, feeding || kind == "ENDSEC" ? kind : "", code_line);
      collector.reject_polyline(false);
    } else if (code == 2 && expect_section_name) {
      section = trimmed(value);
      expect_section_name = false;
    } else if (code == 9 && section == "HEADER") {
      const std::string_view name = trimmed(value);
      feeding = name == "$ACADVER" || name == "$DWGCODEPAGE" || name == "$INSUNITS";
      feeder.group(9, feeding ? name : "$", code_line);
    } else if (feeding) {
      if (auto p = number_problem(code, value, lines.number())) return *p;
      if (!in_lwpolyline ||
          lwpolyline.pass(feeder, code, value, code_line, lines.left(10 * limits.vertices))) {
        feeder.group(code, value, code_line);
      }
    }
    if (collector.too_large()) {
      return problem(Kind::TooLarge,
                     "图纸过大：直线、圆弧和多段线超过 " + std::to_string(limits.entities) +
                         " 个或顶点超过 " + std::to_string(limits.vertices) + " 个（至第 " +
                         at_line(lines.number()) + " 行）；请把截面单独存成一个 DXF 文件",
                     "the drawing is too large: more than " + std::to_string(limits.entities) +
                         " lines, arcs and polylines or " + std::to_string(limits.vertices) +
                         " vertices (by line " + at_line(lines.number()) +
                         "); save the section in a DXF file of its own");
    }
  }
  return collector.finish();
}

std::variant<DxfDrawing, DxfProblem> read_dxf(const std::filesystem::path& file,
                                              const DxfProgress& progress,
                                              const DxfLimits& limits) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  const std::string name = safe_text(file.filename().string(), kQuotedPath);
  if (error) {
    return problem(Kind::Unreadable, "无法读取 " + name + "：" + chinese_reason(error),
                   "cannot read " + name + ": " + error.message());
  }
  // A device or a pipe would never end, or never begin.
  if (!std::filesystem::is_regular_file(status)) {
    return problem(Kind::Unreadable, "无法读取 " + name + "：不是普通文件",
                   "cannot read " + name + ": not a regular file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const std::error_code why(errno, std::generic_category());
    return problem(Kind::Unreadable, "无法读取 " + name + "：" + chinese_reason(why),
                   "cannot read " + name + ": " + why.message());
  }
  const std::uint64_t size = std::filesystem::file_size(file, error);
  return read_dxf(in, error ? 0 : size, progress, limits);
}

}  // namespace kolbrant::cad
