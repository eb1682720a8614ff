#pragma once

#include <QString>
#include <optional>

#include "app/schedule_model.h"

namespace kolbrant::app {

// Writes the schedule as an Excel workbook: one sheet, the header row bold
// and frozen, numbers as numbers and texts as texts, failed rows pale red and
// flagged rows pale yellow. The file is written beside its place under
// another name and then put in place. Returns why it failed, or nothing.
std::optional<QString> export_xlsx(const ScheduleModel& model, const QString& path);

}  // namespace kolbrant::app
