#pragma once
// Help, Colours: what each colour on the world means, made from the colour
// table the run uses now (the background and head swap with the White
// Background; the mixed trail colours come from the colonies' own rule).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QGridLayout;

namespace tumbits {

struct Model;

struct ColourKeyEntry {
  QString name;
  uint32_t rgb = 0;  // 0x00RRGGBB
  QString meaning;
};

// Every entry, in the order the key shows them.
std::vector<ColourKeyEntry> colourKeyEntries(const Model& m);

class ColourKey : public QDialog {
  Q_OBJECT
 public:
  ColourKey(const Model& m, QWidget* parent);
  // Rebuilds the key from the table as it is now.
  void refill();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  const Model& m_;
  QGridLayout* grid_;
};

}  // namespace tumbits
