#include "cad/dxf_file.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <span>
#include <system_error>
#include <unordered_map>

#include "cad/utf8.h"
#include "drawing/section_drawing.h"

namespace kolbrant::cad {

namespace {

constexpr int kByLayer = 256;
constexpr char kStyle[] = "Standard";

// Colour and line type of each layer, as structural drawings use them: the
// outline white, bars yellow, axes as red and magenta centre lines, the
// equivalent rectangle orange and dashed, dimensions green.
struct LayerLook {
  Layer layer;
  int colour;
  const char* linetype;
};
constexpr LayerLook kLooks[] = {
    {Layer::Section, 7, "CONTINUOUS"},          {Layer::Bars, 2, "CONTINUOUS"},
    {Layer::CentroidalAxes, 1, "CENTER"},       {Layer::PrincipalAxes, 6, "CENTER"},
    {Layer::EquivalentRectangle, 30, "DASHED"}, {Layer::Dimensions, 3, "CONTINUOUS"},
};
static_assert(std::size(kLooks) == std::size(drawing::kLayers));

DL_Attributes attributes(Layer layer) {
  return DL_Attributes(dxf_name(layer_name(layer)), kByLayer, -1, -1, "BYLAYER");
}

class Writer {
 public:
  Writer(const Drawing& drawing, DL_WriterA& dw, DL_Dxf& dxf)
      : drawing_(drawing), dw_(dw), dxf_(dxf) {
    for (const Block& b : drawing.blocks) named_[b.name].push_back(&b);
    for (const Entity& e : drawing.model) extent(e);
  }

  // The header's dimension settings, which programs that ignore a
  // dimension's own (LibreCAD) draw every dimension with.
  void dimension_header() {
    const double scale = drawing_.annotation_scale;
    dw_.dxfString(9, "$DIMSCALE");
    dw_.dxfReal(40, scale);
    dw_.dxfString(9, "$DIMTXT");
    dw_.dxfReal(40, kStyleTextHeight);
    dw_.dxfString(9, "$DIMASZ");
    dw_.dxfReal(40, kStyleTextHeight / 2);
    dw_.dxfString(9, "$DIMTSZ");
    dw_.dxfReal(40, kStyleTextHeight / 2);
    dw_.dxfString(9, "$DIMEXO");
    dw_.dxfReal(40, kStyleTextHeight / 2);
    dw_.dxfString(9, "$DIMEXE");
    dw_.dxfReal(40, kStyleTextHeight / 2);
    dw_.dxfString(9, "$DIMGAP");
    dw_.dxfReal(40, kStyleTextHeight / 4);
    dw_.dxfString(9, "$DIMTAD");
    dw_.dxfInt(70, 1);
    dw_.dxfString(9, "$DIMDEC");
    dw_.dxfInt(70, 2);
    dw_.dxfString(9, "$DIMZIN");
    dw_.dxfInt(70, 8);
    dw_.dxfString(9, "$DIMDSEP");
    dw_.dxfInt(70, '.');
    dw_.dxfString(9, "$LTSCALE");
    dw_.dxfReal(40, 1);
  }

  // `seed` is the header's $HANDSEED, which must exceed every handle.
  void write(unsigned long seed) {
    // dxflib's own header gives every file the seed FFFF, fewer handles than
    // a large schedule takes; the same header otherwise.
    dw_.dxfString(999, "dxflib " DL_VERSION);
    dw_.sectionHeader();
    dw_.dxfString(9, "$ACADVER");
    dw_.dxfString(1, "AC1015");
    dw_.dxfString(9, "$HANDSEED");
    dw_.dxfHex(5, static_cast<int>(seed));
    dw_.dxfString(9, "$INSUNITS");
    dw_.dxfInt(70, 4);  // millimetres
    dw_.dxfString(9, "$MEASUREMENT");
    dw_.dxfInt(70, 1);  // metric
    dw_.dxfString(9, "$DWGCODEPAGE");
    dw_.dxfString(3, "ANSI_936");
    dw_.dxfString(9, "$TEXTSTYLE");
    dw_.dxfString(7, kStyle);
    dw_.dxfString(9, "$DIMSTYLE");
    dw_.dxfString(2, kStyle);
    dimension_header();
    if (!bounds_.empty) {
      dw_.dxfString(9, "$EXTMIN");
      dw_.coord(10, bounds_.min_u, bounds_.min_v);
      dw_.dxfString(9, "$EXTMAX");
      dw_.coord(10, bounds_.max_u, bounds_.max_v);
    }
    dw_.sectionEnd();

    dw_.sectionTables();
    viewport();
    linetypes();
    layers();
    text_style();
    dxf_.writeView(dw_);
    dxf_.writeUcs(dw_);
    dw_.tableAppid(1);
    dxf_.writeAppid(dw_, "ACAD");
    dw_.tableEnd();
    dimension_style();
    dxf_.writeBlockRecord(dw_);
    for (const Block& b : drawing_.blocks) dxf_.writeBlockRecord(dw_, dxf_name(b.name));
    dw_.tableEnd();
    dw_.sectionEnd();

    dw_.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      dxf_.writeBlock(dw_, DL_BlockData(name, 0, 0, 0, 0));
      dxf_.writeEndBlock(dw_, name);
    }
    for (const Block& b : drawing_.blocks) {
      const std::string name = dxf_name(b.name);
      dxf_.writeBlock(dw_, DL_BlockData(name, b.anonymous ? 1 : 0, 0, 0, 0));
      for (const Entity& e : b.entities) entity(e);
      dxf_.writeEndBlock(dw_, name);
    }
    dw_.sectionEnd();

    dw_.sectionEntities();
    for (const Entity& e : drawing_.model) entity(e);
    dw_.sectionEnd();
    dxf_.writeObjects(dw_);
    dxf_.writeObjectsEnd(dw_);
    dw_.dxfEOF();
  }

 private:
  std::span<const Block* const> blocks_named(const std::string& name) const {
    const auto found = named_.find(name);
    return found == named_.end() ? std::span<const Block* const>() : found->second;
  }

  // How far the model reaches, for the first view. Blocks are taken by their
  // insertion points and the extent of the blocks themselves.
  void extent(const Entity& e, SectionPoint at = {0, 0}) {
    auto add = [&](SectionPoint p) { bounds_.add({at.u + p.u, at.v + p.v}); };
    if (const auto* s = std::get_if<Segment>(&e)) {
      add(s->from);
      add(s->to);
    } else if (const auto* p = std::get_if<ClosedPolyline>(&e)) {
      for (const SectionPoint& c : p->corners) add(c);
    } else if (const auto* m = std::get_if<Mark>(&e)) {
      add(m->at);
    } else if (const auto* c = std::get_if<CircleEntity>(&e)) {
      add({c->centre.u - c->radius, c->centre.v - c->radius});
      add({c->centre.u + c->radius, c->centre.v + c->radius});
    } else if (const auto* a = std::get_if<ArcEntity>(&e)) {
      add({a->centre.u - a->radius, a->centre.v - a->radius});
      add({a->centre.u + a->radius, a->centre.v + a->radius});
    } else if (const auto* l = std::get_if<Label>(&e)) {
      // The text's box, as wide as the drawing measures it.
      const double w = drawing::text_width(l->text, l->height), h = l->height;
      const bool turned = l->angle != 0;
      const double du = (turned ? h : w) / 2, dv = (turned ? w : h) / 2;
      add({l->at.u - du, l->at.v - dv});
      add({l->at.u + du, l->at.v + dv});
    } else if (const auto* p = std::get_if<Paragraphs>(&e)) {
      double w = 0;
      for (const std::string& line : p->lines)
        w = std::max(w, drawing::text_width(line, p->height));
      add(p->top_left);
      add({p->top_left.u + w,
           p->top_left.v - static_cast<double>(p->lines.size()) * 5.0 / 3 * p->height});
    } else if (const auto* d = std::get_if<LinearDimension>(&e)) {
      add(d->first);
      add(d->second);
      for (const Block* b : blocks_named(d->block)) {
        for (const Entity& inner : b->entities) extent(inner, at);
      }
    } else if (const auto* i = std::get_if<BlockInsert>(&e)) {
      for (const Block* b : blocks_named(i->block)) {
        for (const Entity& inner : b->entities) extent(inner, {at.u + i->at.u, at.v + i->at.v});
      }
    }
  }

  void viewport() {
    // The table as dxflib writes it, but looking at the drawing.
    const double width = bounds_.empty ? 297 : bounds_.width() * 1.1;
    const double height = bounds_.empty ? 210 : bounds_.height() * 1.1;
    const SectionPoint centre = bounds_.empty ? SectionPoint{0, 0}
                                              : SectionPoint{(bounds_.min_u + bounds_.max_u) / 2,
                                                             (bounds_.min_v + bounds_.max_v) / 2};
    dw_.dxfString(0, "TABLE");
    dw_.dxfString(2, "VPORT");
    dw_.dxfHex(5, 0x8);
    dw_.dxfString(100, "AcDbSymbolTable");
    dw_.dxfInt(70, 1);
    dw_.dxfString(0, "VPORT");
    dw_.handle();
    dw_.dxfString(100, "AcDbSymbolTableRecord");
    dw_.dxfString(100, "AcDbViewportTableRecord");
    dw_.dxfString(2, "*Active");
    dw_.dxfInt(70, 0);
    dw_.coord(10, 0, 0);
    dw_.coord(11, 1, 1);
    dw_.coord(12, centre.u, centre.v);
    dw_.coord(13, 0, 0);
    dw_.coord(14, 10, 10);
    dw_.coord(15, 10, 10);
    dw_.coord(16, 0, 0, 1);
    dw_.coord(17, 0, 0, 0);
    dw_.dxfReal(40, std::max(height, width / 1.5));
    dw_.dxfReal(41, 1.5);
    dw_.dxfReal(42, 50);
    dw_.dxfReal(43, 0);
    dw_.dxfReal(44, 0);
    dw_.dxfReal(50, 0);
    dw_.dxfReal(51, 0);
    dw_.dxfInt(71, 0);
    dw_.dxfInt(72, 100);
    dw_.dxfInt(73, 1);
    dw_.dxfInt(74, 3);
    dw_.dxfInt(75, 0);
    dw_.dxfInt(76, 0);
    dw_.dxfInt(77, 0);
    dw_.dxfInt(78, 0);
    dw_.dxfString(0, "ENDTAB");
  }

  void linetypes() {
    // Long dash, gap, short dash, gap, in millimetres at a linetype scale of 1.
    double centre[] = {20, -5, 5, -5};
    const double scale = text_height() / kStyleTextHeight / 4;
    for (double& d : centre) d *= scale;
    double dashed[] = {12, -6};
    for (double& d : dashed) d *= scale;
    dw_.tableLinetypes(5);
    dxf_.writeLinetype(dw_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf_.writeLinetype(dw_, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf_.writeLinetype(dw_, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dxf_.writeLinetype(dw_,
                       DL_LinetypeData("CENTER", "Center ____ _ ____ _", 0, 4, 35 * scale, centre));
    dxf_.writeLinetype(dw_, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 18 * scale, dashed));
    dw_.tableEnd();
  }

  void layers() {
    dw_.tableLayers(1 + static_cast<int>(std::size(kLooks)));
    dxf_.writeLayer(dw_, DL_LayerData("0", 0), DL_Attributes("", 7, -1, -1, "CONTINUOUS"));
    for (const LayerLook& look : kLooks) {
      dxf_.writeLayer(dw_, DL_LayerData(dxf_name(layer_name(look.layer)), 0),
                      DL_Attributes("", look.colour, -1, -1, look.linetype));
    }
    dw_.tableEnd();
  }

  // A TrueType style: SimSun shows Chinese in every CAD program on Windows.
  // dxflib leaves the font file empty in this format, so the record is
  // written here.
  void text_style() {
    dw_.tableStyle(1);
    dw_.dxfString(0, "STYLE");
    style_handle_ = dw_.handle();
    dw_.dxfString(100, "AcDbSymbolTableRecord");
    dw_.dxfString(100, "AcDbTextStyleTableRecord");
    dw_.dxfString(2, kStyle);
    dw_.dxfInt(70, 0);
    dw_.dxfReal(40, 0);
    dw_.dxfReal(41, 1);
    dw_.dxfReal(50, 0);
    dw_.dxfInt(71, 0);
    dw_.dxfReal(42, kStyleTextHeight);
    dw_.dxfString(3, "simsun.ttc");
    dw_.dxfString(4, "");
    dw_.dxfString(1001, "ACAD");
    dw_.dxfString(1000, "SimSun");
    dw_.dxfInt(1071, 0);
    dw_.tableEnd();
  }

  // One dimension style, written here since dxflib's separates decimals with
  // a comma: text above the line, oblique ticks, two decimals at most.
  void dimension_style() {
    dw_.dxfString(0, "TABLE");
    dw_.dxfString(2, "DIMSTYLE");
    dw_.dxfHex(5, 0xA);
    dw_.dxfString(100, "AcDbSymbolTable");
    dw_.dxfInt(70, 1);
    dw_.dxfString(100, "AcDbDimStyleTable");
    dw_.dxfInt(71, 0);
    dw_.dxfString(0, "DIMSTYLE");
    dw_.handle(105);
    dw_.dxfString(100, "AcDbSymbolTableRecord");
    dw_.dxfString(100, "AcDbDimStyleTableRecord");
    dw_.dxfString(2, kStyle);
    dw_.dxfInt(70, 0);
    dw_.dxfReal(40, 1);                                // DIMSCALE
    dw_.dxfReal(41, 1.25);                             // DIMASZ
    dw_.dxfReal(42, 1.25);                             // DIMEXO
    dw_.dxfReal(44, 1.25);                             // DIMEXE
    dw_.dxfReal(142, 1.25);                            // DIMTSZ: ticks instead of arrows
    dw_.dxfReal(140, kStyleTextHeight);                // DIMTXT
    dw_.dxfReal(147, 0.625);                           // DIMGAP
    dw_.dxfInt(73, 0);                                 // DIMTIH: text along the line
    dw_.dxfInt(74, 0);                                 // DIMTOH
    dw_.dxfInt(77, 1);                                 // DIMTAD: text above the line
    dw_.dxfInt(78, 8);                                 // DIMZIN: no trailing zeros
    dw_.dxfInt(271, 2);                                // DIMDEC
    dw_.dxfInt(277, 2);                                // DIMLUNIT: decimal
    dw_.dxfInt(278, '.');                              // DIMDSEP
    dw_.dxfHex(340, static_cast<int>(style_handle_));  // DIMTXSTY
    dw_.dxfString(0, "ENDTAB");
  }

  double text_height() const {
    for (const Block& b : drawing_.blocks) {
      for (const Entity& e : b.entities) {
        if (const auto* l = std::get_if<Label>(&e)) return l->height;
      }
    }
    return kStyleTextHeight;
  }

  void entity(const Entity& e) {
    std::visit([this](const auto& x) { write(x); }, e);
  }

  void write(const ClosedPolyline& p) {
    dxf_.writePolyline(dw_, DL_PolylineData(static_cast<int>(p.corners.size()), 0, 0, 1),
                       attributes(p.layer));
    for (const SectionPoint& c : p.corners) dxf_.writeVertex(dw_, DL_VertexData(c.u, c.v, 0, 0));
    dxf_.writePolylineEnd(dw_);
  }
  void write(const Mark& m) {
    dxf_.writePoint(dw_, DL_PointData(m.at.u, m.at.v, 0), attributes(m.layer));
  }
  void write(const Segment& s) {
    dxf_.writeLine(dw_, DL_LineData(s.from.u, s.from.v, 0, s.to.u, s.to.v, 0), attributes(s.layer));
  }
  void write(const CircleEntity& c) {
    dxf_.writeCircle(dw_, DL_CircleData(c.centre.u, c.centre.v, 0, c.radius), attributes(c.layer));
  }
  void write(const ArcEntity& a) {
    dxf_.writeArc(dw_, DL_ArcData(a.centre.u, a.centre.v, 0, a.radius, a.start, a.end),
                  attributes(a.layer));
  }
  void write(const Label& l) {
    // Centred on its point both ways (horizontal 1, vertical 2: the middle).
    dxf_.writeText(dw_,
                   DL_TextData(l.at.u, l.at.v, 0, l.at.u, l.at.v, 0, l.height, 1, 0, 1, 2,
                               dxf_text(l.text), kStyle, l.angle * std::numbers::pi / 180),
                   attributes(l.layer));
  }
  void write(const Paragraphs& p) {
    std::string text;
    for (const std::string& line : p.lines) {
      if (!text.empty()) text += "\\P";
      // The MTEXT codes start with a backslash, which dxf_text escapes.
      text += dxf_text(line);
    }
    dxf_.writeMText(dw_,
                    DL_MTextData(p.top_left.u, p.top_left.v, 0, 1, 0, 0, p.height, 0, 1, 1, 1, 1,
                                 text, kStyle, 0),
                    attributes(p.layer));
  }
  void write(const BlockInsert& i) {
    dxf_.writeInsert(dw_,
                     DL_InsertData(dxf_name(i.block), i.at.u, i.at.v, 0, 1, 1, 1, 0, 1, 1, 0, 0),
                     DL_Attributes("0", kByLayer, -1, -1, "BYLAYER"));
  }
  // dxflib's dimensions name no block for their picture, which readers then
  // drop; written here with the picture's block and the measured length.
  void write(const LinearDimension& d) {
    dw_.entity("DIMENSION");
    dw_.dxfString(100, "AcDbEntity");
    dw_.entityAttributes(attributes(d.layer));
    dw_.dxfString(100, "AcDbDimension");
    dw_.dxfString(2, dxf_name(d.block));
    dw_.coord(10, d.line_at.u, d.line_at.v);
    dw_.coord(11, d.text_at.u, d.text_at.v);
    dw_.dxfInt(70, 32);  // rotated, its picture its own
    dw_.dxfInt(71, 5);   // text centred on its middle
    dw_.dxfString(1, "");
    dw_.dxfReal(42, d.measured);
    dw_.dxfString(3, kStyle);
    dw_.dxfString(100, "AcDbAlignedDimension");
    dw_.coord(13, d.first.u, d.first.v);
    dw_.coord(14, d.second.u, d.second.v);
    dw_.dxfReal(50, d.angle);
    dw_.dxfString(100, "AcDbRotatedDimension");
    // The picture's scale, as CAD keeps a dimension's own style settings.
    dw_.dxfString(1001, "ACAD");
    dw_.dxfString(1000, "DSTYLE");
    dw_.dxfString(1002, "{");
    dw_.dxfInt(1070, 40);
    dw_.dxfReal(1040, d.scale);
    dw_.dxfString(1002, "}");
  }

  const Drawing& drawing_;
  // The blocks by name: a schedule inserts thousands, each looked up.
  std::unordered_map<std::string, std::vector<const Block*>> named_;
  DL_WriterA& dw_;
  DL_Dxf& dxf_;
  Bounds bounds_;
  unsigned long style_handle_ = 0;
};

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// dxflib's writer with its groups kept in memory: its own file stream flushes
// after every number, which makes a schedule slow, and keeps its errors to
// itself. The groups are formatted as dxflib formats them.
class MemoryWriter : public DL_WriterA {
 public:
  MemoryWriter() : DL_WriterA("", DL_Codes::AC1015) {}  // opens no file

  void dxfReal(int gc, double value) const override {
    // The fewest digits that read back as the same double, with a point
    // whatever the locale and at least one decimal (600.0). printf's %.16f
    // took half the time of a schedule's drawing, and wrote 0.0 for 1e-20.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text - 2, value, std::chars_format::fixed);
    std::string number(text, error == std::errc() ? end : text);
    if (number.find('.') == std::string::npos) number += ".0";
    dxfString(gc, number);
  }
  void dxfInt(int gc, int value) const override { dxfString(gc, std::to_string(value)); }
  void dxfHex(int gc, int value) const override {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    dxfString(gc, std::string(text));
  }
  void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
  void dxfString(int gc, const std::string& value) const override {
    if (gc < 10)
      text_ += "  ";
    else if (gc < 100)
      text_ += ' ';
    text_ += std::to_string(gc);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }

  const std::string& text() const { return text_; }

 private:
  mutable std::string text_;
};

// The whole file with this handle seed; `next` gets the handle after the last.
std::string render(const Drawing& drawing, unsigned long seed, unsigned long& next) {
  DL_Dxf dxf;
  MemoryWriter dw;
  Writer(drawing, dw, dxf).write(seed);
  next = dw.getNextHandle();
  return dw.text();
}

std::optional<std::string> save(const std::string& text, const std::filesystem::path& file) {
  errno = 0;
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (out == nullptr) return reason(errno != 0 ? errno : EIO);
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size())
    error = errno != 0 ? errno : EIO;
  if (std::fflush(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (std::fclose(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) return reason(error);
  return std::nullopt;
}

// dxflib writes the objects (dictionaries, layouts) without their owners,
// which strict readers refuse and CAD repairs on every open: each object
// gets a group 330 after its handle naming the dictionary that lists it (0
// for the root dictionary).
std::string with_owners(const std::string& text) {
  const std::size_t start = text.find("\nOBJECTS\n");
  if (start == std::string::npos) return text;
  std::vector<std::pair<std::string, std::string>> groups;  // code as written, value
  std::size_t rest = std::string::npos;                     // where the section's end mark ends
  for (std::size_t at = start + 9; at < text.size();) {
    const std::size_t code_end = text.find('\n', at);
    if (code_end == std::string::npos) break;
    const std::size_t value_end = text.find('\n', code_end + 1);
    if (value_end == std::string::npos) break;
    groups.emplace_back(text.substr(at, code_end - at),
                        text.substr(code_end + 1, value_end - code_end - 1));
    at = value_end + 1;
    if (groups.back().second == "ENDSEC") {
      rest = at;
      break;
    }
  }
  if (rest == std::string::npos) return text;
  auto code = [](const std::string& c) {
    return std::string_view(c).substr(std::min(c.find_first_not_of(' '), c.size()));
  };
  std::vector<std::pair<std::string, std::string>> owner;  // handle, its owner
  std::string current;
  bool dictionary = false;
  for (const auto& [c, value] : groups) {
    if (code(c) == "0") {
      dictionary = value == "DICTIONARY" || value == "ACDBDICTIONARYWDFLT";
      current.clear();
    } else if (code(c) == "5" && current.empty()) {
      current = value;
    } else if (dictionary && (code(c) == "350" || code(c) == "360")) {
      owner.emplace_back(value, current);
    }
  }
  std::string out = text.substr(0, start + 9);
  bool after_start = false;
  for (const auto& [c, value] : groups) {
    out += c + '\n' + value + '\n';
    if (code(c) == "0") {
      after_start = true;
    } else if (code(c) == "5" && after_start) {
      after_start = false;
      const auto found =
          std::ranges::find(owner, value, &std::pair<std::string, std::string>::first);
      out += "330\n" + (found == owner.end() ? std::string("0") : found->second) + '\n';
    }
  }
  return out + text.substr(rest);
}

}  // namespace

std::optional<std::string> write_dxf(const Drawing& drawing, const std::filesystem::path& file) {
  // Most drawings need fewer handles than dxflib's usual seed; a large
  // schedule is made again with a seed past its last handle.
  constexpr unsigned long kUsualSeed = 0xFFFF;
  unsigned long next = 0;
  std::string text = render(drawing, kUsualSeed, next);
  if (next > kUsualSeed) text = render(drawing, next, next);
  return save(with_owners(text), file);
}

}  // namespace kolbrant::cad
