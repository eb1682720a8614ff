#include "calc/evaluation_text.h"

namespace kolbrant {

std::string failure_cell(const Evaluation& e) {
  if (e.ok()) return "";
  std::string cell = std::to_string(number(*e.outcome.failure));
  cell += ' ';
  cell += english_name(*e.outcome.failure);
  if (e.at_fault) {
    cell += ' ';
    cell += name(*e.at_fault);
  }
  return cell;
}

std::string failure_line(const Evaluation& e) {
  if (e.ok()) return "";
  return failure_cell(e) + ": " + e.explanation.english;
}

std::string warning_text(const std::vector<Flaw>& flaws) {
  std::string text;
  for (const Flaw& flaw : flaws) {
    if (!text.empty()) text += "; ";
    text += flaw.english;
  }
  return text;
}

}  // namespace kolbrant
