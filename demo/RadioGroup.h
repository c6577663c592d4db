// A captioned group of radio buttons with one item chosen, as the pages
// declare them: items by index, the chosen one as ItemIndex.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace orb {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int itemIndex,
              QWidget* parent = nullptr)
      : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
      auto* b = new QRadioButton(items[i], this);
      buttons_->addButton(b, i);
      layout->addWidget(b);
    }
    SetItemIndex(itemIndex);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
      if (checked) emit Click();
    });
  }

  int ItemIndex() const { return buttons_->checkedId(); }
  // Chooses item I without emitting Click.
  void SetItemIndex(int i) {
    const QSignalBlocker block(buttons_);
    if (QAbstractButton* b = buttons_->button(i)) b->setChecked(true);
  }
  QRadioButton* Item(int i) const { return qobject_cast<QRadioButton*>(buttons_->button(i)); }
  int Count() const { return static_cast<int>(buttons_->buttons().size()); }

 signals:
  // The user chose another item.
  void Click();

 private:
  QButtonGroup* buttons_;
};

}  // namespace orb
