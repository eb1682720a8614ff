#include "calc/column_names.h"

#include <gtest/gtest.h>

namespace kolbrant {
namespace {

TEST(ColumnNames, AColumnIsTheSameUnderEveryNameTheReaderTakes) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"TL1", "L1", true},
      {"tl1", "L1(mm)", true},
      {"L1（mm）", " TL1 ", true},
      {"L1", "L2", false},
      {"T1", "TT1", true},
      {"shape", "截面形状", true},
      {"形状", "Shape", true},
      {"id", "编号", true},
      {"编号", "柱号", true},
      {"楼层", "storey", true},
      {"备注", "note", true},
      {"备注", "编号", false},
      {"note", "Note ", true},  // a name of no kind: the same text
      {"grid", "Grid", true},
      {"grid", "axis", false},
      {"L1", "shape", false},
      {"hole", "HOLE1", true},
      {"hole2", "hole", false},
      {"outline", " Outline", true},
      {"outline", "hole", false},
      // The reinforcement's and the loads' inputs under their names.
      {"轴力", "N(kN)", true},
      {"N", "轴力", true},
      {"计算长度", "l0(mm)", true},
      {"纵筋", "bars", true},
      {"混凝土", "concrete", true},
      {"弯矩Mx", "Mx(kN·m)", true},
      {"Mx", "My", false},
      {"Mx2", "弯矩Mx2", true},
      {"N2", "N(kN)", false},
      {"Mx1", "mx", true},
      {"钢筋", "混凝土", false},
      {"l0", "H", false},
      // 楼层 is the storey, not the kind of storey.
      {"楼层", "楼层类别", false},
      {"楼层", "storey_kind", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_column(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(same_column(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
  EXPECT_TRUE(names_known_column("L1(mm)"));
  EXPECT_TRUE(names_known_column(" 楼层"));
  EXPECT_TRUE(names_known_column("hole12"));
  EXPECT_TRUE(names_known_column("轴力"));
  EXPECT_TRUE(names_known_column("l0(mm)"));
  EXPECT_FALSE(names_known_column("KZ1"));
  EXPECT_FALSE(names_known_column("600"));
}

}  // namespace
}  // namespace kolbrant
