// A long pseudo-random run of user actions over the whole program, checked
// after every step against a model of what each window must be and show.
// KOLBRANT_STRESS_SEED picks another sequence; a failure names the seed and
// the step, which replays it.
#include <gtest/gtest.h>

#include <QPointer>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/quit_notice.h"
#include "app/window_design.h"
#include "gui_fixture.h"
#include "procedure/compute.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

constexpr int kSteps = 3000;
constexpr std::uint32_t kDefaultSeed = 20261212;

std::uint32_t stress_seed() {
  const char* text = std::getenv("KOLBRANT_STRESS_SEED");
  return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

// The texts of a window's fields, by field.
using Texts = std::map<Field, QString>;

Texts texts_of(const CalculatorWindow& window) {
  Texts texts;
  for (const FieldRow& row : window_design(window.shape()).fields) {
    texts[row.field] = window.field(row.field)->text();
  }
  return texts;
}

Texts default_texts(const Shape& shape) {
  Texts texts;
  for (const FieldRow& row : window_design(shape).fields) {
    const std::string_view text = is_input(row.field) ? default_text(shape, row.field) : row.text;
    texts[row.field] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  return texts;
}

// What a user may put into a field, sensible or not.
class Typist {
 public:
  explicit Typist(std::mt19937& random) : random_(random) {}

  QString text() {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
        return QString::number(pick(1200) - 100);  // mostly plausible millimetres
      case 3:
        return exponent_form();
      case 4:
        return pick(2) ? QString() : QStringLiteral(" ");
      case 5:
        return pick(2) ? QStringLiteral("abc") : QStringLiteral("对称");
      case 6:
        return full_width(QString::number(pick(1000)));
      case 7:
        return long_text();
      case 8:
        return with_control_characters();
      default:
        return pick(2) ? QStringLiteral("😀") : QStringLiteral("6😀0");
    }
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  QString exponent_form() {
    static const char* const kForms[] = {"1.5E3",  "6e2",    "1.8E+2", "2e-1",   "1e400",
                                         "-1e400", "1e-400", "1e200",  "1e-200", "-6E2"};
    return QString::fromLatin1(kForms[pick(std::size(kForms))]);
  }

  // Digits, point and minus as a Chinese input method types them.
  static QString full_width(const QString& ascii) {
    QString out;
    for (QChar c : ascii) out += QChar(c.unicode() - 0x21 + 0xFF01);
    return out;
  }

  // Ten thousand characters: a number beyond a double, one too small for it
  // or letters.
  QString long_text() {
    switch (pick(3)) {
      case 0:
        return QString(10000, QLatin1Char('9'));
      case 1:
        return QStringLiteral("0.") + QString(9997, QLatin1Char('0')) + QLatin1Char('1');
      default:
        return QString(10000, QLatin1Char('x'));
    }
  }

  QString with_control_characters() {
    static const char16_t kControls[] = {u'\0', u'\t', u'\n', u'\r', u'\x1b', u'\x7f'};
    // One draw after the other: compilers order a call's arguments
    // differently, and the sequence would differ with them.
    QString text = QString::number(pick(1000));
    const int at = pick(static_cast<int>(text.size()) + 1);
    const QChar control(kControls[pick(std::size(kControls))]);
    return text.insert(at, control);
  }

  std::mt19937& random_;
};

// What the program must be after each step: the windows that exist, which of
// them are shown, and the texts of each.
struct Model {
  std::array<std::optional<Texts>, 6> texts;
  std::array<bool, 6> shown{};
  bool notice = false;  // shown whenever it exists: nothing hides it
};

struct Stress : testing::Gui {
  std::mt19937 random{stress_seed()};
  Typist typist{random};
  Model model;
  int computes = 0, failures = 0;

  using Action = void (Stress::*)();

  static std::size_t slot(const Shape& shape) {
    const auto shapes = all_shapes();
    return static_cast<std::size_t>(std::ranges::find(shapes, &shape) - shapes.begin());
  }

  // A shown calculator window, or null when there is none.
  CalculatorWindow* some_shown_window() {
    std::vector<CalculatorWindow*> shown;
    for (const Shape* shape : all_shapes()) {
      if (model.shown[slot(*shape)]) shown.push_back(main.calculator(*shape));
    }
    return shown.empty() ? nullptr : shown[typist.pick(static_cast<int>(shown.size()))];
  }

  void press_shape_button() {
    static constexpr void (MainWindow::*kButtons[])() = {
        &MainWindow::L_Click,  &MainWindow::T_Click, &MainWindow::I_Click,
        &MainWindow::I1_Click, &MainWindow::Z_Click, &MainWindow::十_Click};
    static const Shape* const kShapes[] = {&kLShape,       &kTShape, &kIShape,
                                           &kChannelShape, &kZShape, &kCrossShape};
    const int button = typist.pick(6);
    (main.*kButtons[button])();
    const std::size_t s = slot(*kShapes[button]);
    if (!model.texts[s]) model.texts[s] = default_texts(*kShapes[button]);
    model.shown[s] = true;
  }

  void press_quit() {
    main.退出_Click();
    model.notice = true;
  }

  void close_notice() {
    if (!model.notice) return press_quit();
    main.quit_notice()->close();
    model.notice = false;
  }

  void type_into_a_field() {
    CalculatorWindow* window = some_shown_window();
    if (!window) return press_shape_button();
    const auto& rows = window_design(window->shape()).fields;
    const Field field = rows[typist.pick(static_cast<int>(rows.size()))].field;
    QLineEdit* edit = window->field(field);
    const QString text = typist.text();
    if (typist.pick(4) == 0 && typable(text)) {
      edit->selectAll();  // keys replace the selection, as after a triple click
      QTest::keyClicks(edit, text);
    } else {
      edit->setText(text);  // pasted
    }
    // Keys a field does not take are dropped; the field shows what it took.
    (*model.texts[slot(window->shape())])[field] = edit->text();
  }

  // QTest has keys for the printable ASCII characters only.
  static bool typable(const QString& text) {
    if (text.size() >= 20) return false;
    for (QChar c : text) {
      if (c.unicode() < 0x20 || c.unicode() >= 0x7f) return false;
    }
    return true;
  }

  void press_compute() {
    CalculatorWindow* window = some_shown_window();
    if (!window) return press_shape_button();
    const Shape& shape = window->shape();
    FieldStore core;
    for (const auto& [field, text] : texts_of(*window)) core.set_text(field, text.toStdString());
    const Outcome expected = compute(shape, core);
    const std::size_t reported = reports.size();
    window->计算_Click();
    ++computes;
    if (expected.ok()) {
      EXPECT_EQ(reports.size(), reported) << "a successful Compute reported a failure";
      for (auto& [field, text] : *model.texts[slot(shape)]) {
        text = QString::fromStdString(std::string(core.text(field)));
      }
    } else {
      ++failures;
      EXPECT_EQ(reports.size(), reported + 1) << "a failed Compute was not reported";
    }
  }

  void press_return() {
    CalculatorWindow* window = some_shown_window();
    if (!window) return press_shape_button();
    window->返回_Click();
    model.shown[slot(window->shape())] = false;
  }

  void close_a_window() {
    CalculatorWindow* window = some_shown_window();
    if (!window) return press_shape_button();
    const std::size_t s = slot(window->shape());
    window->close();
    model.texts[s].reset();
    model.shown[s] = false;
  }

  // The actions and how often a user takes each.
  struct Weighted {
    Action action;
    int weight;
  };
  static constexpr Weighted kActions[] = {
      {&Stress::press_shape_button, 6}, {&Stress::press_quit, 1},    {&Stress::close_notice, 1},
      {&Stress::type_into_a_field, 12}, {&Stress::press_compute, 8}, {&Stress::press_return, 2},
      {&Stress::close_a_window, 2},
  };

  void step() {
    std::vector<int> weights;
    for (const Weighted& w : kActions) weights.push_back(w.weight);
    const int chosen = std::discrete_distribution<int>(weights.begin(), weights.end())(random);
    (this->*kActions[chosen].action)();
    settle();  // as the event loop would before the user's next action
  }

  void check_invariants() {
    ASSERT_TRUE(main.isVisible()) << "the main window is never hidden";
    std::array<int, 6> instances{};
    int notices = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<CalculatorWindow*>(widget))
        ++instances[slot(window->shape())];
      if (dynamic_cast<QuitNotice*>(widget)) ++notices;
    }
    for (const Shape* shape : all_shapes()) {
      const std::size_t s = slot(*shape);
      SCOPED_TRACE(std::string(window_design(*shape).name));
      ASSERT_EQ(instances[s], model.texts[s] ? 1 : 0) << "one instance per window";
      CalculatorWindow* window = main.calculator(*shape);
      ASSERT_EQ(window != nullptr, model.texts[s].has_value());
      if (!window) continue;
      EXPECT_EQ(window->isVisible(), model.shown[s]);
      EXPECT_EQ(texts_of(*window), *model.texts[s]);
    }
    ASSERT_EQ(notices, model.notice ? 1 : 0) << "one quit notice at most";
    ASSERT_EQ(main.quit_notice() != nullptr, model.notice);
    if (model.notice) {
      EXPECT_TRUE(main.quit_notice()->isVisible());
    }
  }
};

TEST_F(Stress, ThousandsOfRandomActionsKeepEveryWindowConsistent) {
  const std::uint32_t seed = stress_seed();
  for (int i = 1; i <= kSteps && !HasFailure(); ++i) {
    SCOPED_TRACE("KOLBRANT_STRESS_SEED=" + std::to_string(seed) + ", step " + std::to_string(i));
    step();
    check_invariants();
  }
  // A run that never got a Compute through, or never failed one, proved little.
  EXPECT_GT(computes - failures, kSteps / 50);
  EXPECT_GT(failures, kSteps / 50);
  std::printf("stress: %d steps, %d computes, %d of them failed\n", kSteps, computes, failures);
}

}  // namespace
}  // namespace kolbrant::app
