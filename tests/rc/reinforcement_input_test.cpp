#include "rc/reinforcement_input.h"

#include <gtest/gtest.h>

#include <string>

namespace kolbrant {
namespace {

// Keys and column names as users write them.
struct NameCase {
  const char* typed;
  std::optional<RcKey> key;
  bool wrong_unit = false;
};
class KeyName : public testing::TestWithParam<NameCase> {};

TEST_P(KeyName, FindsTheKey) {
  const RcKeyLookup found = rc_key_named(GetParam().typed);
  EXPECT_EQ(found.key, GetParam().key);
  EXPECT_EQ(found.wrong_unit, GetParam().wrong_unit);
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyName,
    testing::Values(
        NameCase{"concrete", RcKey::Concrete}, NameCase{"Concrete", RcKey::Concrete},
        NameCase{"混凝土", RcKey::Concrete}, NameCase{" 钢筋 ", RcKey::Steel},
        NameCase{"STEEL", RcKey::Steel}, NameCase{"纵筋", RcKey::Bars},
        NameCase{"bars", RcKey::Bars}, NameCase{"as", RcKey::Cover},
        NameCase{"as(mm)", RcKey::Cover},
        NameCase{"as\xEF\xBC\x88mm\xEF\xBC\x89", RcKey::Cover},  // as（mm）
        NameCase{"As", std::nullopt}, NameCase{"N", RcKey::N}, NameCase{"N(kN)", RcKey::N},
        NameCase{"N(KN)", RcKey::N}, NameCase{"轴力", RcKey::N}, NameCase{"n", std::nullopt},
        NameCase{"n(kN)", RcKey::N},  // with its unit no count: the axial force
        NameCase{"n (kN)", RcKey::N}, NameCase{"as(mm2)", std::nullopt, true},
        NameCase{"STOREY_KIND", RcKey::Storey}, NameCase{"Storey_kind", RcKey::Storey},
        NameCase{"l0", RcKey::L0}, NameCase{"L0(mm)", RcKey::L0}, NameCase{"计算长度", RcKey::L0},
        NameCase{"H", RcKey::H}, NameCase{"H(mm)", RcKey::H}, NameCase{"层高", RcKey::H},
        NameCase{"h", std::nullopt}, NameCase{"storey", RcKey::Storey},
        NameCase{"楼层", RcKey::Storey}, NameCase{"抗震等级", RcKey::SeismicGrade},
        NameCase{"seismic_grade", RcKey::SeismicGrade}, NameCase{"结构体系", RcKey::System},
        NameCase{"μN 限值", RcKey::MuNLimit}, NameCase{"μN限值", RcKey::MuNLimit},
        NameCase{"\xC2\xB5N 限值", RcKey::MuNLimit},  // the micro sign
        NameCase{"muN_limit", RcKey::MuNLimit}, NameCase{"fyc", RcKey::FyC},
        NameCase{"fyc(MPa)", RcKey::FyC}, NameCase{"l0(m)", std::nullopt, true},
        NameCase{"N(N)", std::nullopt, true}, NameCase{"混凝土(MPa)", std::nullopt, true},
        NameCase{"TL1", std::nullopt}, NameCase{"shape", std::nullopt},
        NameCase{"b", std::nullopt}));

// Every way of writing a count and a diameter reads the same.
class RuleText : public testing::TestWithParam<const char*> {};

TEST_P(RuleText, TwelveBarsOfTwenty) {
  ReinforcementInput in;
  EXPECT_FALSE(read_value(RcKey::Bars, "bars", GetParam(), in)) << GetParam();
  ASSERT_TRUE(in.rule) << GetParam();
  EXPECT_EQ(in.rule->count, 12);
  EXPECT_EQ(in.rule->diameter, 20);
  EXPECT_TRUE(in.bar_list.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, RuleText,
    testing::Values("12C20", "12c20",
                    "12\xC3\x97"
                    "20",
                    "12x20", "12X20", "12*20",
                    "12\xCE\xA6"
                    "20",
                    "12\xCF\x86"
                    "20",
                    "12\xD1\x84"
                    "20",
                    "12\xC3\x98"
                    "20",
                    "12A20", "12D20", " 12 C 20 ", "12%%13220",
                    "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\xA3\xEF\xBC\x92\xEF\xBC\x90"));

TEST(BarList, CentresAndDiametersInMillimetres) {
  ReinforcementInput in;
  in.rule = BarCount{4, 20};
  EXPECT_FALSE(read_value(RcKey::Bars, "bars", "40,40,20; 560, 40, 25 ;", in));
  EXPECT_FALSE(in.rule);
  ASSERT_EQ(in.bar_list.size(), 2u);
  EXPECT_EQ(in.bar_list[1].u, 560);
  EXPECT_EQ(in.bar_list[1].v, 40);
  EXPECT_EQ(in.bar_list[1].diameter, 25);
  // As a Chinese input method types it: full-width digits, commas and semicolons.
  EXPECT_FALSE(read_value(RcKey::Bars, "纵筋",
                          "\xEF\xBC\x94\xEF\xBC\x90\xEF\xBC\x8C\xEF\xBC\x94\xEF\xBC\x90\xEF\xBC\x8C"
                          "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x9B",
                          in));
  ASSERT_EQ(in.bar_list.size(), 1u);
  EXPECT_EQ(in.bar_list[0].diameter, 20);
}

// A value that cannot be read is refused with the key as the user wrote it.
struct BadValue {
  const char* name;
  RcKey key;
  const char* written;
  const char* typed;
  const char* english;  // the message's end
};
class Refused : public testing::TestWithParam<BadValue> {};

TEST_P(Refused, NamesTheKeyAndWhatIsWrong) {
  const BadValue& c = GetParam();
  ReinforcementInput in;
  const auto problem = read_value(c.key, c.written, c.typed, in);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->key, c.key);
  EXPECT_TRUE(problem->english.starts_with(std::string(c.written) + ": \"")) << problem->english;
  EXPECT_TRUE(problem->english.ends_with(c.english)) << problem->english;
  EXPECT_TRUE(problem->chinese.starts_with(std::string(c.written) + " 中的“")) << problem->chinese;
}

INSTANTIATE_TEST_SUITE_P(
    Values, Refused,
    testing::Values(
        BadValue{"MixedDiameters", RcKey::Bars, "bars", "4C25+8C20",
                 "give the bars as a list (u,v,d;…)"},
        BadValue{"NoCount", RcKey::Bars, "纵筋", "C20", "or a list u,v,d;…"},
        BadValue{"NoSeparator", RcKey::Bars, "bars", "1220", "or a list u,v,d;…"},
        BadValue{"UnknownSeparator", RcKey::Bars, "bars", "12Q20", "or a list u,v,d;…"},
        BadValue{"NoDiameter", RcKey::Bars, "bars", "12C", "a finite number above 0"},
        BadValue{"NegativeDiameter", RcKey::Bars, "bars", "12C-20", "a finite number above 0"},
        BadValue{"ZeroBars", RcKey::Bars, "bars", "0C20", "a count of 1 to 1000 bars"},
        BadValue{"TooManyBars", RcKey::Bars, "bars", "1001C20", "a count of 1 to 1000 bars"},
        BadValue{"TwoNumbers", RcKey::Bars, "bars", "40,40,20;560,40", "separated by semicolons"},
        BadValue{"FourNumbers", RcKey::Bars, "bars", "40,40,20,1", "separated by semicolons"},
        BadValue{"NotANumber", RcKey::Bars, "bars", "40,40,x", "separated by semicolons"},
        BadValue{"ZeroDiameterInList", RcKey::Bars, "bars", "40,40,0",
                 "a diameter that is not above 0"},
        BadValue{"EmptyList", RcKey::Bars, "bars", ";;", "lists no bar"},
        BadValue{"UnknownConcrete", RcKey::Concrete, "混凝土", "C33", "in steps of 5)"},
        BadValue{"UnknownSteel", RcKey::Steel, "steel", "HRB400E", "HRB500, HRBF500)"},
        BadValue{"NegativeLoad", RcKey::N, "N(kN)", "-5", "must be a finite number above 0"},
        BadValue{"LoadNotANumber", RcKey::N, "N", "2500kN", "cannot be read as a number"},
        BadValue{"LoadTooLarge", RcKey::N, "N", "1e400", "cannot be read as a number"},
        BadValue{"ZeroLength", RcKey::L0, "l0", "0", "must be a finite number above 0"},
        BadValue{"ZeroCover", RcKey::Cover, "as", "0", "must be a finite number above 0"},
        BadValue{"UnknownStorey", RcKey::Storey, "楼层", "二层", "其余各层 (upper)"},
        BadValue{"UnknownGrade", RcKey::SeismicGrade, "抗震等级", "五级", "非抗震 (none)"},
        BadValue{"UnknownSystem", RcKey::System, "system", "剪力墙", "(frame-wall)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedText, BothLanguagesQuoteTheUsersText) {
  ReinforcementInput in;
  const auto p = read_value(RcKey::N, "N(kN)", "-5", in);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->chinese, "N(kN) 中的“-5”应为大于 0 的有限数。");
  EXPECT_EQ(p->english, "N(kN): \"-5\" must be a finite number above 0");
  const auto control = read_value(RcKey::Concrete, "concrete", "C3\x1B", in);
  EXPECT_EQ(control->english.substr(0, 20), "concrete: \"C3\\x1B\" i");
}

TEST(EmptyValue, LeavesTheKeyNotGiven) {
  ReinforcementInput in;
  for (RcKey key : {RcKey::N, RcKey::Bars, RcKey::Concrete, RcKey::Storey}) {
    EXPECT_FALSE(read_value(key, "x", " \t", in));
  }
  EXPECT_FALSE(in.N);
  EXPECT_FALSE(in.rule);
  EXPECT_EQ(in.concrete, nullptr);
}

TEST(ReadAll, TheCommandLineOfTheIssue) {
  const RcPair pairs[] = {{"concrete", "C30"}, {"steel", "HRB400"}, {"bars", "12C20"},
                          {"as", "40"},        {"N", "2500"},       {"l0", "3600"}};
  const ReadReinforcement r = read_reinforcement(pairs);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(r.input.concrete->name, "C30");
  EXPECT_EQ(r.input.steel->name, "HRB400");
  EXPECT_EQ(r.input.rule->count, 12);
  EXPECT_TRUE(r.input.cover_given);
  EXPECT_EQ(r.input.cover, 40);
  EXPECT_EQ(*r.input.N, 2500);
  EXPECT_EQ(*r.input.l0, 3600);
}

TEST(ReadAll, TheColumnsAnEngineerWrites) {
  const RcPair pairs[] = {{"混凝土", "C35"},    {"钢筋", "HRB500"},   {"纵筋", "16Φ22"},
                          {"N(kN)", "3100"},    {"H(mm)", "3600"},    {"楼层", "其余各层"},
                          {"抗震等级", "二级"}, {"结构体系", "框架"}, {"μN 限值", "0.5"}};
  const ReadReinforcement r = read_reinforcement(pairs);
  ASSERT_TRUE(r.problems.empty()) << r.problems.front().english;
  EXPECT_FALSE(r.input.cover_given);
  EXPECT_EQ(r.input.cover, 40);
  EXPECT_EQ(*r.input.storey, StoreyKind::Upper);
  EXPECT_EQ(*r.input.seismic_grade, SeismicGrade::Two);
  EXPECT_EQ(*r.input.system, StructuralSystem::Frame);
  EXPECT_EQ(*r.input.muN_limit, 0.5);
}

TEST(ReadAll, EveryProblemInOrder) {
  const RcPair pairs[] = {{"TL1", "600"}, {"N", "abc"}, {"N(kN)", "5"}, {"steel", "HRB400"}};
  const ReadReinforcement r = read_reinforcement(pairs);
  ASSERT_EQ(r.problems.size(), 3u);
  EXPECT_FALSE(r.problems[0].key);
  EXPECT_EQ(r.problems[0].english, "\"TL1\" is no reinforcement or load input");
  EXPECT_EQ(r.problems[1].key, RcKey::N);
  EXPECT_EQ(r.problems[2].english, "N(kN) is given twice");
  EXPECT_EQ(r.input.steel->name, "HRB400");
}

// Keys that only mean something together.
struct Together {
  const char* name;
  std::vector<RcPair> pairs;
  std::optional<RcKey> key;
};
class KeysTogether : public testing::TestWithParam<Together> {};

TEST_P(KeysTogether, OneLengthAndAHeightWithItsStorey) {
  const ReadReinforcement r = read_reinforcement(GetParam().pairs);
  if (!GetParam().key) {
    EXPECT_TRUE(r.problems.empty());
    return;
  }
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, KeysTogether,
    testing::Values(
        Together{"LengthAndHeight", {{"l0", "3600"}, {"H", "3000"}, {"storey", "底层"}}, RcKey::H},
        Together{"HeightWithoutStorey", {{"H", "3000"}}, RcKey::Storey},
        Together{"StoreyWithoutHeight", {{"storey", "ground"}}, RcKey::H},
        Together{"HeightAndStorey", {{"H", "3000"}, {"storey", "upper"}}, std::nullopt},
        Together{"LengthAlone", {{"l0", "3000"}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolbrant
