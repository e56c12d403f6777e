#pragma once
// The settings store kept by QSettings: an INI file per user, application "Ruvanta",
// one group per section.
#include <QSettings>
#include <memory>

#include "shell/settings_store.h"

namespace ruvanta::ui {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    std::optional<std::string> read(const std::string& section, const std::string& key) const override;
    void write(const std::string& section, const std::string& key, const std::string& value) override;
    bool empty() const override;
    void sync();

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace ruvanta::ui
