#include "app/schedule_row_note.h"

#include <QStringList>
#include <string_view>

#include "app/qs.h"
#include "calc/evaluation_text.h"
#include "calc/jgj149.h"
#include "procedure/failure.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

QString row_note(const ScheduleColumns& columns, std::size_t cells, const ScheduleRow& computed) {
  const std::string_view error = computed.cell(kResultColumnCount - 1);
  if (cells > columns.count) {
    return QStringLiteral("本行的格数多于表头的列数，多出的格不属于任何一列。\n%1").arg(qs(error));
  }
  if (const PolygonEvaluation* polygon = computed.polygon()) return qs(polygon->chinese);
  if (computed.shape() == nullptr) {
    return QStringLiteral("无法识别的截面形状。可用的形状：%1\n%2")
        .arg(qs(shape_list()), qs(error));
  }
  const Evaluation& e = computed.evaluation();
  if (!e.ok()) {
    const FailureCode code = *e.outcome.failure;
    return QStringLiteral("运行时错误 %1：%2\n%3\n%4")
        .arg(number(code))
        .arg(qs(chinese_name(code)), qs(e.explanation.chinese), qs(failure_line(e)));
  }
  QStringList notes;
  for (const Flaw& flaw : e.flaws) notes << qs(flaw.chinese);
  if (e.checks) {
    for (const Finding& f : e.checks->findings()) {
      if (!f.holds) notes << qs(chinese_text(f));
    }
  }
  return notes.join(QLatin1Char('\n'));
}

}  // namespace kolbrant::app
