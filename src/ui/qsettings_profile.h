#pragma once
// The profile the desktop program uses: Qt's settings store as an INI file
// in the user's configuration directory, section "Tumbits".

#include <QSettings>
#include <QString>

#include <memory>

#include "persist/profile.h"

namespace tumbits {

class QSettingsProfile : public Profile {
 public:
  // ~/.config/Tumbits/tumbits.ini (the platform's user configuration place).
  QSettingsProfile();
  // A given INI file (tests, a portable setup).
  explicit QSettingsProfile(const QString& iniPath);

  bool lookup(std::string_view key, std::string& text) const override;
  bool store(std::string_view key, std::string_view text) override;

  QString fileName() const { return settings_->fileName(); }

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace tumbits
