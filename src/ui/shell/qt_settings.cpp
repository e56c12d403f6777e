/*
 * Keeps settings in a per-user INI file through QSettings, with the application title as both
 * organisation and application name; each section and key pair becomes the key "section/key", so a
 * section acts as an INI group.
 */
#include "ui/shell/qt_settings.h"

#include "shell/messages.h"

namespace ruvanta::ui {
namespace {
QString keyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromUtf8(kAppTitle), QString::fromUtf8(kAppTitle))) {}

std::optional<std::string> QtSettingsStore::read(const std::string& section, const std::string& key) const {
    const QVariant v = settings_->value(keyOf(section, key));
    // A key that is absent gives nullopt; any stored value is read back as a string.
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::write(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(keyOf(section, key), QString::fromStdString(value));
}

// True only when the file holds no key in any section.
bool QtSettingsStore::empty() const { return settings_->allKeys().isEmpty(); }

void QtSettingsStore::sync() { settings_->sync(); }

}  // namespace ruvanta::ui
