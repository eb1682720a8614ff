#include <gtest/gtest.h>

#include "procedure/compute.h"
#include "section/properties.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"
#include "support/outline_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;
using testing::flaw_names;
using testing::readable;
using testing::shown_as_in_window;
using testing::texts_like;

using testing::Texts;

constexpr std::pair<Field, const char*> kSecondSet[] = {{TL1, "500"}, {TL2, "700"}, {TL3, "800"},
                                                        {TT1, "200"}, {TT2, "150"}, {TT3, "250"}};

FieldStore second_set() {
  FieldStore f = fields_of(kZShape);
  for (const auto& [field, text] : kSecondSet) f.set_text(field, text);
  return f;
}

TEST(ZShape, BothInputSetsWriteTheFieldsInOrder) {
  struct Case {
    const char* what;
    FieldStore fields;
    Texts writes;
  };
  Case cases[] = {
      {"default inputs: equal flanges, centroid at the web's centre",
       fields_of(kZShape),
       {{A, "0.2592"},
        {x, "0.3"},
        {y, "0.51"},
        {Ix, "0.00364824"},
        {Ix, "0.01031616"},
        {Iy, "0.00251424"},
        {Iy, "0.01612224"},
        {h, "0.560965838763184"},
        {b, "0.701277768008297"},
        {b, "701"},
        {h, "561"},
        {x, "300"},
        {y, "510"},
        {Ix, "0.0103162"},
        {Iy, "0.0161222"}}},
      {"unequal flanges and web",
       second_set(),
       {{A, "0.3175"},
        {x, "0.378149606299213"},
        {y, "0.41003937007874"},
        {Ix, "0.0109598958333333"},
        {Ix, "0.0224379962270341"},
        {Iy, "0.00244114583333333"},
        {Iy, "0.0134450828412073"},
        {h, "0.767969376899854"},
        {b, "0.594475017852894"},
        {b, "594"},
        {h, "768"},
        {x, "378.15"},
        {y, "410.04"},
        {Ix, "0.022438"},
        {Iy, "0.0134451"}}},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(compute(kZShape, c.fields).ok()) << c.what;
    EXPECT_EQ(readable(c.fields.log()), readable(c.writes)) << c.what;
  }
}

TEST(ZShape, WithoutFlangesTheWebAloneIsComputed) {
  FieldStore f = fields_of(kZShape, {{TT1, "0"}, {TT2, "0"}});
  ASSERT_TRUE(compute(kZShape, f).ok());
  // A 180 × 600 rectangle, centred on the web.
  const Texts web = {{A, "0.108"},      {x, "300"}, {y, "510"}, {Ix, "0.00324"},
                     {Iy, "0.0002916"}, {b, "180"}, {h, "600"}};
  EXPECT_EQ(texts_like(f, web), readable(web));
}

TEST(ZShape, FlawsNameTheInputsThatDescribeNoRealSection) {
  struct Case {
    Dimensions mm;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{600, 600, 600, 180, 180, 180}, {}},
      {{600, 600, 600, 0, 0, 0}, {}},        // zero thicknesses: a degenerate, real section
      {{180, 180, 360, 180, 180, 180}, {}},  // web as wide as the flanges, no clear height
      {{100, 600, 600, 180, 180, 180}, {"T3 > L1"}},
      {{600, 100, 600, 180, 180, 180}, {"T3 > L2"}},
      {{600, 600, 300, 200, 150, 180}, {"T1 + T2 > L3"}},
      {{100, 100, 300, 200, 150, 180}, {"T3 > L1", "T3 > L2", "T1 + T2 > L3"}},
      {{600, 600, -600, 180, 180, 180}, {"L3 < 0", "T1 + T2 > L3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(flaw_names(kZShape, c.mm), c.expected);
  const auto flanges = flaws(kZShape, {600, 600, 300, 200, 150, 180});
  ASSERT_EQ(flanges.size(), 1u);
  EXPECT_EQ(flanges[0].fields, (std::vector<Field>{TT1, TT2, TL3}));
  EXPECT_EQ(flanges[0].chinese, "T1 + T2 大于 L3，不构成实际截面");
}

// Published values, independent of our formulas.
TEST(ZShape, GeometryMatchesPeery) {
  // Peery, Aircraft Structures, Ex. 7.2.1: flanges 600 × 200, web 200 × 1200.
  const SectionProperties p = section_properties(kZShape.geometry({0.6, 0.6, 1.2, 0.2, 0.2, 0.2}));
  EXPECT_NEAR(p.area, 0.4, 1e-15);
  EXPECT_NEAR(p.Ix, 0.0693333, 5e-8);
  EXPECT_NEAR(p.Iy, 0.0173333, 5e-8);
  EXPECT_NEAR(p.Ixy, -0.024, 1e-15);  // top flange to the left
  EXPECT_NEAR(p.I1, 0.0787169, 5e-8);
  EXPECT_NEAR(p.I2, 0.00794972, 5e-9);
  EXPECT_NEAR(p.theta, 21.3547, 5e-5);
}

TEST(ZShape, GeometryAgreesWithTheWindowToTheDigitsShown) {
  FieldStore window = second_set();
  ASSERT_TRUE(compute(kZShape, window).ok());
  const FieldStore outline =
      shown_as_in_window(section_properties(kZShape.geometry({0.5, 0.7, 0.8, 0.2, 0.15, 0.25})));
  for (Field r : {A, x, y, Ix, Iy}) EXPECT_EQ(outline.text(r), window.text(r)) << name(r);
}

}  // namespace
}  // namespace kolbrant
