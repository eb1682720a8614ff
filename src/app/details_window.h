#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractTableModel>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QWidget>

#include "app/section_sheet.h"

class QPushButton;
class QTabWidget;
class QVBoxLayout;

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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const Section> section_;
};

// 截面详情: one section in full, its own window, not modal. Any evaluated
// section (calc/evaluated_section.h) shows in it:
//
//   auto* details = new DetailsWindow(QStringLiteral("自定义截面"), parent);
//   details->show_section(std::make_shared<const EvaluatedSection>(evaluated_geometry(…)));
//   details->show();
//
// A calculator window keeps one and shows each successful Compute in it. A
// front end that knows more of the section adds to it: a tab beside the
// properties (add_tab), a panel under the findings (add_panel), pages after
// the first of the sheet it prints and exports (add_sheet_pages); each reads
// section() when the window shows a new one (section_shown).
class DetailsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DetailsWindow(const QString& calculator_caption, QWidget* parent = nullptr);

  // Shows a computed section; null shows that there is none yet.
  void show_section(std::shared_ptr<const Section> section);
  const Section* section() const { return section_.get(); }
  std::shared_ptr<const Section> shared_section() const { return section_; }

  // A tab beside the properties table (the tab bar shows from the second tab on).
  void add_tab(QWidget* tab, const QString& title);
  // When a tab's contents are built: the window grows by the width they need
  // beyond the tabs' present width, as far as the screen allows.
  void make_room_for_tabs();
  // A panel under the findings.
  void add_panel(QWidget* panel);
  // Pages after the first of the calculation sheet, as `pages` makes them
  // when the sheet is printed or exported: none for inputs left empty, more
  // for a long table.
  void add_sheet_pages(std::function<std::vector<SheetPage>()> pages);
  // The pages after the first, as the sheet prints them now.
  std::vector<SheetPage> sheet_pages() const;

  // The 配筋与荷载 and 承载力 tabs.
  ReinforcementTabs* reinforcement() const { return rc_; }

 signals:
  // After every show_section(), for the tabs, panels and pages added.
  void section_shown();

 public:
  void 复制_Click();
  // The rows selected in the table and the findings selected, full values,
  // tab-separated: what Ctrl+Shift+C and the context menu copy.
  QString selected_text() const;
  void copy_selected();
  void 打印_Click();
  void 导出PDF_Click();
  void 导出DXF_Click();

  // Writes the section as a DXF drawing for CAD; why not, in Chinese, or
  // nothing when it was written.
  QString export_dxf(const QString& path) const;

 private:
  std::optional<QString> ask_project(const QString& title);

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
  QTabWidget* tabs_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<std::function<std::vector<SheetPage>()>> pages_;
  QString caption_;  // the calculator window's: the title names it
  ReinforcementTabs* rc_ = nullptr;
};

}  // namespace kolbrant::app
