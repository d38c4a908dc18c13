/*
 * Keeps settings as text in an INI file, each key under one common section. Reading and writing
 * build the path the same way, so what store writes lookup finds.
 */
#include "ui/qsettings_profile.h"

namespace tumbits {
namespace {

QString keyPath(std::string_view key) {
  return QStringLiteral("%1/%2").arg(QString::fromLatin1(kProfileSection),
                                     QString::fromUtf8(key.data(), static_cast<int>(key.size())));
}

}  // namespace

QSettingsProfile::QSettingsProfile()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Tumbits"), QStringLiteral("tumbits"))) {
}

QSettingsProfile::QSettingsProfile(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

bool QSettingsProfile::lookup(std::string_view key, std::string& text) const {
  const QVariant v = settings_->value(keyPath(key));
  // A missing key leaves the caller's text untouched; a key stored with an empty value counts as
  // found.
  if (!v.isValid()) return false;
  text = v.toString().toStdString();
  return true;
}

bool QSettingsProfile::store(std::string_view key, std::string_view text) {
  const QString path = keyPath(key);
  const QString value = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  // A missing key reads as empty text, so contains is needed to tell it from a stored empty value,
  // which needs no writing.
  if (settings_->value(path).toString() == value && settings_->contains(path)) return true;
  settings_->setValue(path, value);
  // Written at once: a setting survives the program ending without saving.
  settings_->sync();
  // Asked after sync, so that a failed write to the file is reported too.
  return settings_->status() == QSettings::NoError;
}

}  // namespace tumbits
