#pragma once

#include <memory>

#include <QWidget>

#include "app/capacity_pictures.h"
#include "app/load_table_model.h"
#include "app/reinforcement_panel.h"

class QLabel;
class QTableView;

namespace kolbrant::app {

// A capacity picture on the screen: painted by the same code as the sheet's,
// naming the value under the pointer.
class CapacityPlot : public QWidget {
 public:
  using Painter = Plot (*)(QPainter&, const QRectF&, const CapacityFigures&);
  CapacityPlot(Painter painter, QWidget* parent);
  void set_figures(std::shared_ptr<const CapacityFigures> figures);
  const Plot& plot() const { return plot_; }
  // What hovering at `at` shows: the nearest mark within a few pixels, or nothing.
  QString text_at(QPointF at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  Painter painter_;
  std::shared_ptr<const CapacityFigures> figures_;
  Plot plot_;
};

// 承载力: the loads in a table the user edits, each load's Mu, α and ratio
// from the core's check with the governing one marked, and the two pictures.
// Everything is computed at once on every change: a verdict takes well under
// a millisecond, the pictures a few.
class CapacityTab : public QWidget {
  Q_OBJECT

 public:
  explicit CapacityTab(QWidget* parent = nullptr);

  // The reinforced section the loads act on; null when there is none,
  // `why_none` then saying why when something given is wrong (the
  // reinforcement panel's first problem), empty when nothing is given.
  void set_section(std::shared_ptr<const Reinforced> section, QString why_none = {});

  LoadTableModel* model() const { return model_; }
  QTableView* table() const { return table_; }
  CapacityPlot* contour() const { return contour_; }
  CapacityPlot* meridian() const { return meridian_; }
  // The verdicts and pictures of the loads as they stand; null without a
  // capacity, without loads, or with a wrong entry.
  std::shared_ptr<const CapacityFigures> figures() const { return figures_; }
  // Why there is nothing to show, or what is wrong with the loads, in Chinese.
  QString message() const;
  // The line above the pictures: the section's capacities, or why there are none.
  QString summary() const;

  void 添加_Click();
  void 删除_Click();
  void copy();
  void paste();

 protected:
  // Ctrl+C and Ctrl+V in the load table are the table's: the window's 复制
  // (the properties) would otherwise claim the same keys, and neither act.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void recompute();

  std::shared_ptr<const Reinforced> section_;
  QString why_none_;
  std::shared_ptr<const CapacityFigures> figures_;
  LoadTableModel* model_;
  QTableView* table_;
  QLabel* summary_;
  QLabel* message_;
  CapacityPlot* contour_;
  CapacityPlot* meridian_;
};

}  // namespace kolbrant::app
