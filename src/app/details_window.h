#pragma once

#include <memory>

#include <QAbstractTableModel>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QWidget>

#include "app/section_sheet.h"

class QPushButton;

namespace kolbrant::app {

class ReinforcementTabs;

// The properties of a section, one row each: 特性, 符号, 数值 (five
// significant digits; the full value as its tooltip), 单位.
class PropertiesModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void set_section(std::shared_ptr<const Section> section);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const Section> section_;
};

// The section to scale, drawn by the same code as the sheet.
class SectionView : public QWidget {
 public:
  using QWidget::QWidget;
  void set_section(std::shared_ptr<const Section> section);
  void set_bars(std::vector<Bar> bars);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const Section> section_;
  std::vector<Bar> bars_;
};

// 截面详情: one calculator's section in full, following its successful
// Computes; its own window, not modal.
class DetailsWindow : public QWidget {
  Q_OBJECT

 public:
  DetailsWindow(const QString& calculator_caption, QWidget* parent);

  // Shows a computed section; null shows that there is none yet.
  void show_section(std::shared_ptr<const Section> section);
  const Section* section() const { return section_.get(); }

  void 复制_Click();
  void 打印_Click();
  void 导出PDF_Click();
  void 导出DXF_Click();

  // Writes the section as a DXF drawing for CAD; why not, in Chinese, or
  // nothing when it was written.
  QString export_dxf(const QString& path) const;

  // The 配筋与荷载 and 承载力 tabs.
  ReinforcementTabs* reinforcement() const { return rc_; }

 private:
  std::shared_ptr<const Section> section_;
  SectionView* view_;
  PropertiesModel* model_;
  QTableView* table_;
  QLabel* message_;
  QListWidget* findings_;
  QLabel* notes_;
  QLabel* inputs_;
  QList<QWidget*> buttons_;  // 复制, 打印…, 导出 PDF…, 导出 DXF…: only with a section
  QPushButton* dxf_ = nullptr;  // and 导出 DXF… only with a real one
  ReinforcementTabs* rc_ = nullptr;
};

}  // namespace kolbrant::app
