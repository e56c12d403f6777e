#pragma once
// The per-user settings store, organised as application -> section -> key -> text.
// The desktop program keeps it in QSettings; tests and the command-line tool use the
// in-memory store below.
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace ruvanta {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is missing.
    virtual std::optional<std::string> read(const std::string& section, const std::string& key) const = 0;
    virtual void write(const std::string& section, const std::string& key, const std::string& value) = 0;
    // True while nothing at all is stored (the user's very first start).
    virtual bool empty() const { return false; }

    // The stored text, or the empty text when the key is missing.
    std::string text(const std::string& section, const std::string& key) const {
        return read(section, key).value_or(std::string());
    }
};

class MemorySettings : public SettingsStore {
public:
    std::optional<std::string> read(const std::string& section, const std::string& key) const override {
        auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void write(const std::string& section, const std::string& key, const std::string& value) override {
        values[{section, key}] = value;
    }
    bool empty() const override { return values.empty(); }
    std::map<std::pair<std::string, std::string>, std::string> values;
};

}  // namespace ruvanta
