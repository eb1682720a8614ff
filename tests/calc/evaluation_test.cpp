#include "calc/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/evaluation_text.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;

TEST(Evaluation, FailureNamesTheUnreadableInputOrElseTheLastFieldWritten) {
  struct Case {
    std::initializer_list<std::pair<Field, const char*>> typed;
    const char* cell;
  };
  const Case cases[] = {
      {{{TT1, "abc"}}, "13 type mismatch TT1"},
      {{{TL2, "1e400"}}, "6 overflow TL2"},
      {{{TT1, "0"}, {TT2, "0"}}, "6 overflow A"},  // 0/0 at the centroid, after A = 0
  };
  for (const Case& c : cases) {
    FieldStore fields = fields_of(kLShape, c.typed);
    const Evaluation e = evaluate(kLShape, fields);
    EXPECT_EQ(failure_cell(e), c.cell);
    EXPECT_EQ(failure_line(e).find('\n'), std::string::npos);
    EXPECT_FALSE(e.properties);
  }
}

// A pasted text reaches the explanation, in the window's box and on the
// command line, only escaped and cut.
TEST(Evaluation, ExplanationQuotesTheTypedTextAsAMessageCanShowIt) {
  const std::string hostile = "\x1B]0;title\x07\xE2\x80\xAE" + std::string(10000, '9') + "x";
  struct Case {
    std::string typed;
    std::string quoted;  // the start of the quoted text
  };
  const Case cases[] = {
      {hostile, "\\x1B]0;title\\x07\\u202E999"},
      {"\x85"
       "1e999\n",
       "\\x851e999"},                // a mismatch
      {"\n1e999\r", "\\n1e999\\r"},  // read, but an overflow
  };
  for (const Case& c : cases) {
    FieldStore fields = fresh_fields(kLShape);
    fields.set_text(TT1, c.typed);
    const Evaluation e = evaluate(kLShape, fields);
    ASSERT_FALSE(e.ok());
    for (const std::string& text : {e.explanation.english, e.explanation.chinese}) {
      EXPECT_NE(text.find(c.quoted), std::string::npos) << text;
      EXPECT_EQ(std::ranges::count_if(text, [](char ch) { return ch >= 0 && ch < 0x20; }), 0)
          << text;
      EXPECT_LT(text.size(), 200u);
    }
  }
}

// A leg of no thickness is no leg: it adds no extreme fibre, and no drawing
// shows it. L TT1=0 is the 180 × 600 rectangle of the other leg, its moduli
// I over half its size on both sides.
struct ZeroThickness {
  const char* name;
  const Shape* shape;
  testing::Texts typed;
  double width, height;      // of the rectangle left, m
  std::vector<Field> drawn;  // the inputs its drawing still measures
};

TEST(Evaluation, AZeroThicknessAddsNoExtremeFibreAndNoLeg) {
  const ZeroThickness cases[] = {
      {"L TT1=0", &kLShape, {{TT1, "0"}}, 0.18, 0.6, {TL2, TT2}},
      {"L TT2=0", &kLShape, {{TT2, "0"}}, 0.6, 0.18, {TL1, TT1}},
      {"T TT1=0", &kTShape, {{TT1, "0"}}, 0.6, 0.18, {TL1, TL2, TT1, TT2}},
      {"cross TT1=0", &kCrossShape, {{TT1, "0"}}, 0.18, 0.6, {TL2, TT2}},
      {"cross TT2=0", &kCrossShape, {{TT2, "0"}}, 0.6, 0.18, {TL1, TT1}},
  };
  for (const ZeroThickness& c : cases) {
    SCOPED_TRACE(c.name);
    FieldStore fields = fields_of(*c.shape, c.typed);
    const Evaluation e = evaluate(*c.shape, fields);
    ASSERT_TRUE(e.ok() && e.properties);
    const SectionProperties& p = *e.properties;
    const double Ix = c.width * c.height * c.height * c.height / 12;
    const double Iy = c.height * c.width * c.width * c.width / 12;
    EXPECT_NEAR(p.W_top, Ix / (c.height / 2), 1e-12 * Ix);
    EXPECT_NEAR(p.W_bottom, Ix / (c.height / 2), 1e-12 * Ix);
    EXPECT_NEAR(p.W_left, Iy / (c.width / 2), 1e-12 * Iy);
    EXPECT_NEAR(p.W_right, Iy / (c.width / 2), 1e-12 * Iy);

    const Dimensions& mm = *e.outcome.millimetres;
    const SectionGeometry g = section_geometry(*c.shape, mm);
    ASSERT_EQ(g.polygons.size(), 1u);
    EXPECT_EQ(g.polygons[0].outer.size(), 4u);
    std::vector<Field> drawn;
    for (const DimensionLine& d : drawn_dimension_lines(*c.shape, in_metres(*c.shape, mm), g)) {
      drawn.push_back(d.input);
    }
    std::ranges::sort(drawn);
    EXPECT_EQ(drawn, c.drawn);
  }
}

// A cross with equal bars has Ix = Iy but for rounding noise, which must not
// turn θ from 0 to 90 from one size to the next.
TEST(Evaluation, EqualPrincipalMomentsGiveThetaZeroAtEverySize) {
  int sections = 0;
  for (int length = 200; length <= 1500; length += 50) {
    for (int thickness = 100; thickness < length; thickness += 35) {
      const std::string l = std::to_string(length), t = std::to_string(thickness);
      FieldStore fields = fields_of(
          kCrossShape, {{TL1, l.c_str()}, {TL2, l.c_str()}, {TT1, t.c_str()}, {TT2, t.c_str()}});
      const Evaluation e = evaluate(kCrossShape, fields);
      ASSERT_TRUE(e.properties) << l << " " << t;
      EXPECT_EQ(e.properties->theta, 0) << l << " " << t;
      EXPECT_EQ(e.properties->I1, e.properties->I2) << l << " " << t;
      ++sections;
    }
  }
  EXPECT_GT(sections, 200);
}

// A bar of no thickness may be as long as a double allows; the properties
// still hold wherever the window's values do: those of the bar that is left.
// (cross TL1=277 TL2=1e160 TT1=786 TT2=0 once lost its centroid to cancellation.)
struct FarSection {
  const char* name;
  testing::Texts typed;
  double width, height;  // of the bar left, m
};

TEST(Evaluation, PropertiesHoldHoweverLongABarOfNoThickness) {
  const FarSection cases[] = {
      {"vertical bar 1E+157 m",
       {{TL1, "277"}, {TL2, "1e160"}, {TT1, "786"}, {TT2, "0"}},
       0.277,
       0.786},
      {"horizontal bar 1E+157 m",
       {{TL1, "1e160"}, {TL2, "600"}, {TT1, "0"}, {TT2, "180"}},
       0.18,
       0.6},
      {"vertical bar 1E+37 m", {{TL1, "700"}, {TL2, "1e40"}, {TT1, "190"}, {TT2, "0"}}, 0.7, 0.19},
  };
  for (const FarSection& c : cases) {
    FieldStore fields = fields_of(kCrossShape, c.typed);
    const Evaluation e = evaluate(kCrossShape, fields);
    ASSERT_TRUE(e.ok() && e.properties) << c.name;
    const double Ix = c.width * c.height * c.height * c.height / 12;
    const double Iy = c.height * c.width * c.width * c.width / 12;
    EXPECT_NEAR(e.properties->Ix, Ix, 1e-12 * Ix) << c.name;
    EXPECT_NEAR(e.properties->Iy, Iy, 1e-12 * Iy) << c.name;
    EXPECT_EQ(e.properties->Ixy, 0) << c.name;
    EXPECT_NEAR(e.properties->I1, std::max(Ix, Iy), 1e-12 * std::max(Ix, Iy)) << c.name;
    EXPECT_NEAR(e.properties->I2, std::min(Ix, Iy), 1e-12 * std::min(Ix, Iy)) << c.name;
    EXPECT_EQ(e.properties->theta, Ix >= Iy ? 0 : 90) << c.name;
    EXPECT_NEAR(e.properties->W_top, Ix / (c.height / 2), 1e-12 * Ix) << c.name;
  }
}

}  // namespace
}  // namespace kolbrant
