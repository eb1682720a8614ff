#include "app/schedule_row_note.h"

#include <QStringList>
#include <cmath>
#include <string_view>

#include "app/qs.h"
#include "calc/evaluation_text.h"
#include "calc/jgj149.h"
#include "procedure/failure.h"
#include "procedure/number_text.h"
#include "rc/axial.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

// Why a row's loads do not hold: the governing load, its ratio, or the
// search that did not converge.
QString overload_note(const CapacityCheck& check) {
  const LoadVerdict& g = check.loads[check.governing];
  const QString load = QStringLiteral("第 %1 组荷载（N = %2 kN，Mx = %3 kN·m，My = %4 kN·m）")
                           .arg(check.governing + 1)
                           .arg(qs(write_number(g.load.N)), qs(write_number(g.load.Mx)),
                                qs(write_number(g.load.My)));
  if (g.capacity.status == SearchStatus::not_converged) {
    return QStringLiteral("承载力不满足：%1的承载力搜索未收敛，按不满足处理。").arg(load);
  }
  return QStringLiteral("承载力不满足：%1的比值 %2 大于 1。")
      .arg(load, std::isfinite(g.ratio) ? QString::number(g.ratio, 'f', 3) : QStringLiteral("∞"));
}

}  // namespace

QString row_note(const ScheduleColumns& columns, std::size_t cells, const ScheduleRow& computed) {
  const std::string_view error = computed.cell(kResultColumnCount - 1);
  if (cells > columns.count) {
    return QStringLiteral("本行的格数多于表头的列数，多出的格不属于任何一列。\n%1").arg(qs(error));
  }
  QStringList notes;
  if (const PolygonEvaluation* polygon = computed.polygon()) {
    if (!polygon->ok()) return qs(polygon->chinese);
    if (const Jgj149Checks* legs = computed.leg_checks()) {
      for (const Finding& f : legs->findings()) {
        if (!f.holds) notes << qs(chinese_text(f));
      }
    }
  } else if (computed.shape() == nullptr) {
    return QStringLiteral("无法识别的截面形状。可用的形状：%1\n%2")
        .arg(qs(shape_list()), qs(error));
  } else {
    const Evaluation& e = computed.evaluation();
    if (!e.ok()) {
      const FailureCode code = *e.outcome.failure;
      return QStringLiteral("运行时错误 %1：%2\n%3\n%4")
          .arg(number(code))
          .arg(qs(chinese_name(code)), qs(e.explanation.chinese), qs(failure_line(e)));
    }
    for (const Field field : computed.defaulted()) {
      notes << QStringLiteral("柱表中没有 %1 列：按默认值 %2 mm 计算。")
                   .arg(qs(name(field)), qs(default_text(*computed.shape(), field)));
    }
    for (const Field field : computed.unused()) {
      notes << QStringLiteral("%1没有 %2：柱表中 %2 列的值未用。")
                   .arg(qs(computed.shape()->chinese_name), qs(name(field)));
    }
    for (const Flaw& flaw : e.flaws) notes << qs(flaw.chinese);
    if (e.checks) {
      for (const Finding& f : e.checks->findings()) {
        if (!f.holds) notes << qs(chinese_text(f));
      }
    }
  }
  // A polygon's or a drawing's row as a template's: its bars and loads.
  if (!computed.reinforcement_problem().chinese.empty()) {
    notes << qs(computed.reinforcement_problem().chinese);
  }
  if (const ReinforcedSection* reinforced = computed.reinforced()) {
    for (const AxialFinding& f : reinforced->reinforcement.results.findings) {
      if (!f.holds) notes << qs(chinese_text(f));
    }
  }
  if (computed.overloaded()) notes << overload_note(*computed.capacity());
  return notes.join(QLatin1Char('\n'));
}

}  // namespace kolbrant::app
