#include "calc/details.h"

#include <gtest/gtest.h>

#include <string>

#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant {
namespace {

using enum Field;
using testing::fields_of;

const DetailRow& row_of(const std::vector<DetailRow>& rows, Detail key) {
  for (const DetailRow& row : rows) {
    if (row.key == key) return row;
  }
  throw std::logic_error("no such row");
}

TEST(Details, WindowResultsFromTheFieldsTheRestFromTheOutlineInTheUnitsShown) {
  FieldStore fields = fields_of(kLShape);
  const Evaluation e = evaluate(kLShape, fields);
  const std::vector<DetailRow> rows = detail_rows(e, fields);
  EXPECT_EQ(row_of(rows, Detail::A).value, 0.1836);  // the window's text, read back
  EXPECT_EQ(row_of(rows, Detail::x).value, 213.53);
  EXPECT_EQ(row_of(rows, Detail::b).value, 505);
  EXPECT_EQ(row_of(rows, Detail::I2).value, e.properties->I2);
  EXPECT_EQ(row_of(rows, Detail::i_min).value, e.properties->i_min * 1000);  // mm
  EXPECT_EQ(row_of(rows, Detail::W_top).value, e.properties->W_top);
  EXPECT_TRUE(row_of(rows, Detail::theta).note.empty());
}

TEST(Details, SquareCrossShowsSymmetricCentroidAndThetaZeroWithItsNote) {
  FieldStore fields = fields_of(kCrossShape);  // 600 × 600, both bars 180: I1 = I2
  const Evaluation e = evaluate(kCrossShape, fields);
  const std::vector<DetailRow> rows = detail_rows(e, fields);
  EXPECT_FALSE(row_of(rows, Detail::x).value);
  EXPECT_EQ(row_of(rows, Detail::x).text, "对称");
  EXPECT_EQ(row_of(rows, Detail::theta).value, 0);
  EXPECT_NE(row_of(rows, Detail::theta).note.find("任一轴均为主轴"), std::string_view::npos);
}

TEST(Details, NoOutlinePropertyForInputsThatDescribeNoRealSection) {
  FieldStore fields = fields_of(kLShape, {{TL1, "100"}});  // T2 > L1
  const Evaluation e = evaluate(kLShape, fields);
  ASSERT_TRUE(e.ok());
  for (const DetailRow& row : detail_rows(e, fields)) {
    const bool from_window = row.key == Detail::A || row.key == Detail::x || row.key == Detail::y ||
                             row.key == Detail::Ix || row.key == Detail::Iy ||
                             row.key == Detail::b || row.key == Detail::h;
    EXPECT_EQ(row.value.has_value(), from_window) << row.symbol;
  }
}

}  // namespace
}  // namespace kolbrant
